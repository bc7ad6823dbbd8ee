// Decoding a rendered PNG to 8-bit RGB.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace pagora::raster {

// Images whose decoding would need more memory than this are refused from the header.
inline constexpr std::uint64_t kPngDecodeLimitBytes = 512ull * 1024 * 1024;

struct RgbImage {
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows from the top
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Grey is expanded, 16-bit samples reduced to 8 bits, and an alpha channel dropped
// (the renderer draws on opaque white). The error describes the decoder's failure.
std::expected<RgbImage, std::string> decode_png_rgb(std::span<const std::uint8_t> png);

}  // namespace pagora::raster
