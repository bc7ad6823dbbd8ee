/*
 * Computes SHA-256 as lowercase hex through an OpenSSL EVP context, either for a byte span in one
 * call or for a whole file read through its descriptor. `Sha256` is fed with `update` any number
 * of times and finished with one `hex` call.
 */
#include "provisioner/sha256.hpp"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cerrno>

#include "pagora/support/os_error.hpp"

namespace pdf_render {

using pagora::support::os_error_text;

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  // Only allocation can fail here; there is no sensible way on without a digest.
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) std::abort();
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

std::string Sha256::hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // Finalisation ends the digest; the object is not reinitialised afterwards.
  EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte becomes two digits, high nibble first; for example 0xA7 gives "a7".
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0x0f]);
  }
  return text;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  Sha256 digest;
  digest.update(bytes);
  return digest.hex();
}

std::expected<std::string, std::string> sha256_fd_hex(int fd) {
  Sha256 digest;
  std::array<std::uint8_t, 1 << 16> block;
  for (off_t offset = 0;;) {
    // `pread` at an explicit offset reads the file from its start in 64 KiB blocks without moving
    // the descriptor's own offset.
    const ssize_t n = ::pread(fd, block.data(), block.size(), offset);
    if (n < 0) {
      // An interrupted read is retried at the same offset.
      if (errno == EINTR) continue;
      return std::unexpected(os_error_text(errno));
    }
    if (n == 0) break;
    digest.update(std::span(block.data(), static_cast<std::size_t>(n)));
    offset += n;
  }
  return digest.hex();
}

}  // namespace pdf_render
