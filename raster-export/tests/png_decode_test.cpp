// Decoding rendered PNGs to RGB, and refusing what cannot or should not be decoded.
#include <gtest/gtest.h>

#include <spng.h>
#include <zlib.h>

#include "png_decode.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

// A 2 x 1 RGB image survives an encode and decode round trip with its dimensions and every sample
// unchanged.
TEST(PngDecode, KeepsRgbSamples) {
  const std::vector<std::uint8_t> rgb{1, 2, 3, 250, 251, 252};
  auto image = decode_png_rgb(encode_png_rgb(rgb, 2, 1));
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 1u);
  EXPECT_EQ(image->rgb, rgb);
}

// A 1 x 1 image in a given PNG colour type and bit depth, with the raw samples of its pixel and
// the 8-bit RGB that the decoder must return.
struct ConversionCase {
  const char* name;
  std::uint8_t colour_type;
  std::uint8_t bit_depth;
  std::vector<std::uint8_t> samples;  // one pixel
  std::vector<std::uint8_t> rgb;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

// 16-bit samples are two big-endian bytes each, so 0xFFFF, 0x0000, 0xFFFF reduce to 255, 0, 255; a
// grey value is copied to all three channels, and alpha is dropped.
const ConversionCase kConversionCases[] = {
    // A transparent pixel keeps its colour: the alpha channel is dropped, not composited.
    {"AlphaDropped", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, {200, 10, 20, 0}, {200, 10, 20}},
    {"GreyExpanded", SPNG_COLOR_TYPE_GRAYSCALE, 8, {77}, {77, 77, 77}},
    {"GreyAlphaExpanded", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {90, 0}, {90, 90, 90}},
    {"SixteenBitReduced", SPNG_COLOR_TYPE_TRUECOLOR, 16, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}, {255, 0, 255}},
};

class PngConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(PngConversion, GivesEightBitRgb) {
  const ConversionCase& c = GetParam();
  auto image = decode_png_rgb(encode_png(c.samples, 1, 1, c.colour_type, c.bit_depth));
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->rgb, c.rgb);
}

INSTANTIATE_TEST_SUITE_P(Decoder, PngConversion, testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG signature and a valid header chunk, without image data.
std::vector<std::uint8_t> header_only_png(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type) {
  // The 8-byte PNG signature, then the IHDR chunk's length 13 and its type.
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // Bit depth 8, the colour type, then compression, filter and interlace methods 0.
  png.insert(png.end(), {8, colour_type, 0, 0, 0});
  // The CRC covers the chunk type and data, 4 + 13 = 17 bytes from offset 12, after the signature
  // and the length.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(crc >> shift));
  return png;
}

// 16384 x 8193 x 4 = 536936448 bytes, one 65536-byte row more than 512 MiB (536870912), so the
// refusal comes from the header alone, before any image data is needed.
TEST(PngDecode, RefusesImagesOverTheMemoryLimitFromTheHeader) {
  // 16384 x 8193 RGBA samples need just over 512 MiB.
  auto image = decode_png_rgb(header_only_png(16384, 8193, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA));
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error(), "image of 16384 x 8193 pixels needs more than the 512 MiB decoding limit");
}

// Plain text, an empty buffer and a PNG missing its last 20 bytes must all fail; for the truncated
// one only a non-empty message is required.
TEST(PngDecode, ReportsBrokenInput) {
  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_FALSE(decode_png_rgb(text));
  EXPECT_FALSE(decode_png_rgb({}));
  auto png = encode_png_rgb(solid_rgb(16, 16, {1, 2, 3}), 16, 16);
  png.resize(png.size() - 20);
  auto truncated = decode_png_rgb(png);
  ASSERT_FALSE(truncated);
  EXPECT_FALSE(truncated.error().empty());
}

}  // namespace
}  // namespace pagora::raster
