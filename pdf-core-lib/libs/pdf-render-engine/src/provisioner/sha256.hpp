// SHA-256 digests as lowercase hex, for pinned archive and library checks.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

namespace pdf_render {

// Feeds bytes in chunks; hex() ends the digest.
class Sha256 {
 public:
  Sha256();
  void update(std::span<const std::uint8_t> bytes);
  std::string hex();

 private:
  struct Free {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> context_;
};

std::string sha256_hex(std::span<const std::uint8_t> bytes);

// The digest of the whole file open as `fd`, read in blocks from its start whatever the
// descriptor's offset; the error is an os error text.
std::expected<std::string, std::string> sha256_fd_hex(int fd);

}  // namespace pdf_render
