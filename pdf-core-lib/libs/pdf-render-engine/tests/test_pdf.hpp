// Small PDF files written on the spot, with pages of exact sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pdf_render::testing_support {

struct PageBox {
  double width_pt;
  double height_pt;
};

// A valid PDF whose pages are empty and of the given sizes (none: a document of zero pages).
std::vector<std::uint8_t> make_pdf(const std::vector<PageBox>& pages);

// `count` pages of one size sharing one page object list.
std::vector<std::uint8_t> make_pdf_with_page_count(std::uint32_t count, PageBox box);

// One page of the media box `media` whose crop box (x0, y0, x1, y1 in points) is given apart.
std::vector<std::uint8_t> make_pdf_with_crop_box(PageBox media, const std::array<double, 4>& crop_box);

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bit_depth = 0;
  std::uint8_t color_type = 0;
};

// The IHDR fields, after checking the signature; zeros when it is not a PNG.
PngHeader png_header(const std::vector<std::uint8_t>& png);

// Decoded 8-bit RGBA pixels of a PNG, empty on failure.
std::vector<std::uint8_t> decode_png_rgba(const std::vector<std::uint8_t>& png);

// A test-name form of a case label: letters and digits kept, everything else '_'.
std::string test_name(const char* label);

// Names parameterised cases by their `label` member.
struct LabelName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return test_name(info.param.label);
  }
};

}  // namespace pdf_render::testing_support
