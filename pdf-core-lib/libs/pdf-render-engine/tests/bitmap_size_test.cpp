/*
 * Checks bitmap_size_for_page, which turns a page size in points into whole pixels. It scales each
 * side by dpi / 72. If the longer side then exceeds the edge limit, both sides shrink by the same
 * factor so that side equals the limit. Results round half away from zero. Each SizeCase runs as
 * one parameterised test named by its label.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/bitmap_size.hpp"
#include "printable.hpp"
#include "test_pdf.hpp"

namespace pdf_render {
namespace {

// Expected sides are signed 32-bit. E.g. "a4 reading": 841.89 pt at 144 dpi is 1683.78 px, above
// 1600, so the width becomes 595.28 × 1600 / 841.89 ≈ 1131.3, rounded to 1131.
struct SizeCase {
  const char* label;
  float width_pt, height_pt;
  std::uint32_t max_edge, dpi;
  std::int32_t width_px, height_px;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  using pagora::testing_text::shortest;
  *os << shortest(c.width_pt) << " x " << shortest(c.height_pt) << " pt, " << c.dpi << " dpi, longer edge at most "
      << c.max_edge << " px";
}

class BitmapSizeRule : public testing::TestWithParam<SizeCase> {};

// Both sides come from one call; a failure prints the label and, through PrintTo, the inputs.
TEST_P(BitmapSizeRule, ScalesByResolutionThenBoundsTheLongerEdge) {
  const SizeCase& c = GetParam();
  const BitmapSize size = bitmap_size_for_page(c.width_pt, c.height_pt, c.max_edge, c.dpi);
  EXPECT_EQ(size.width, c.width_px) << c.label;
  EXPECT_EQ(size.height, c.height_px) << c.label;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The limit only ever shrinks a page: 100 × 50 pt at 72 dpi stays 100 × 50 px rather than growing
// toward 260, while at 216 dpi it triples to 300 × 150. A zero or NaN width gives 0 px and leaves
// the height at 100.
INSTANTIATE_TEST_SUITE_P(
    Pages, BitmapSizeRule,
    testing::Values(SizeCase{"a4 thumbnail", 595.28f, 841.89f, 260, 72, 184, 260},
                    SizeCase{"a4 reading", 595.28f, 841.89f, 1600, 144, 1131, 1600},
                    SizeCase{"a4 export standard", 595.28f, 841.89f, 1200, 144, 848, 1200},
                    SizeCase{"a4 export high", 595.28f, 841.89f, 1800, 216, 1273, 1800},
                    SizeCase{"a4 landscape thumbnail", 841.89f, 595.28f, 260, 72, 260, 184},
                    SizeCase{"a4 landscape high", 841.89f, 595.28f, 1800, 216, 1800, 1273},
                    SizeCase{"wide page bounded by width", 2000.0f, 1000.0f, 1200, 72, 1200, 600},
                    SizeCase{"small page never enlarged past resolution", 100.0f, 50.0f, 260, 72, 100, 50},
                    SizeCase{"small page at 216 dpi", 100.0f, 50.0f, 1800, 216, 300, 150},
                    SizeCase{"half pixel rounds away from zero", 0.5f, 0.5f, 260, 72, 1, 1},
                    SizeCase{"zero width", 0.0f, 100.0f, 260, 72, 0, 100},
                    SizeCase{"not a number", kNaN, 100.0f, 260, 72, 0, 100}),
    testing_support::LabelName());

}  // namespace
}  // namespace pdf_render
