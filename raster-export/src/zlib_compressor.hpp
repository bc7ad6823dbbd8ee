// One-pass zlib (RFC 1950) compression of whole buffers, reusing one output buffer.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace pagora::raster {

inline constexpr int kImageCompressionLevel = 6;

class ZlibCompressor {
 public:
  static std::expected<ZlibCompressor, std::string> make(int level);

  // The zlib stream of `data`, valid until the next call.
  std::expected<std::span<const std::uint8_t>, std::string> compress(std::span<const std::uint8_t> data);

 private:
  struct Deleter {
    void operator()(libdeflate_compressor* compressor) const noexcept;
  };
  explicit ZlibCompressor(libdeflate_compressor* compressor) : compressor_(compressor) {}

  std::unique_ptr<libdeflate_compressor, Deleter> compressor_;
  std::vector<std::uint8_t> output_;
};

}  // namespace pagora::raster
