// PNG encoding of 8-bit RGBA pixels into memory.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace pdf_render {

// Colour type 6, depth 8, not interlaced, no ancillary chunks. Compression level 1 with no row
// filter: several times faster than the defaults for a PNG that is decoded soon after.
// `rgba` holds height rows of width * 4 bytes. The error is the encoder's text.
std::expected<std::vector<std::uint8_t>, std::string> encode_png_rgba(std::span<const std::uint8_t> rgba,
                                                                      std::uint32_t width, std::uint32_t height);

}  // namespace pdf_render
