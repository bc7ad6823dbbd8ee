/*
 * Produces the two build-time encodings of a front-end file: a Brotli stream at maximum quality in
 * text mode, and a quoted 'sha256-' token of the file's digest.
 */
#include "asset_encoding.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace pagora::assetgen {

std::expected<std::vector<std::uint8_t>, std::string> brotli_compress(std::span<const std::uint8_t> bytes) {
  // The buffer starts at Brotli's worst-case bound, and size is updated to the bytes written
  // before the shrink. A zero bound is treated as failure.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
  std::size_t size = out.size();
  if (out.empty() || !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                                            bytes.size(), bytes.data(), &size, out.data())) {
    return std::unexpected("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string sha256_source_hash(std::span<const std::uint8_t> bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), digest);
  // Base64 of a 32-byte digest takes 4 * 11 = 44 characters, plus the NUL that EVP_EncodeBlock
  // writes. With the quotes and the "sha256-" prefix that gives the 53 characters the header
  // states.
  unsigned char base64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  const int n = EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(n)) + "'";
}

}  // namespace pagora::assetgen
