// Cell geometry of a sheet side, checked as the exact operator text it produces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "side_operators.hpp"

namespace pagora::raster {
namespace {

// Ten millimetres in points, 28.3465, by the same conversion sheet_frame applies to the binding
// margin.
constexpr float kTenMm = 10.0f * 72.0f / 25.4f;

// Pixel size and zero-based source page of one picture.
struct Pic {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t page;
};

struct OperatorCase {
  const char* name;
  float width_pt;
  float height_pt;
  std::uint64_t cols;
  std::uint64_t rows;
  float margin_pt;
  PagoraBindingEdge edge;
  std::vector<std::optional<Pic>> cells;
  std::string expected;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.name; }

// A nullopt entry becomes a default cell, which is not placed and draws nothing but still takes
// its slot.
RasterSheet make_sheet(const OperatorCase& c) {
  RasterSheet sheet{.cells = {}, .cols = c.cols, .rows = c.rows, .page_width_pt = c.width_pt,
                    .page_height_pt = c.height_pt, .binding_margin_pt = c.margin_pt, .binding_edge = c.edge};
  for (const auto& pic : c.cells) {
    RasterCell cell;
    if (pic) {
      // The geometry reads only the size; one pixel stands in for the picture.
      cell = RasterCell{.rgb = std::vector<std::uint8_t>(3), .width_px = pic->width, .height_px = pic->height,
                        .source_page_index = pic->page};
    }
    sheet.cells.push_back(cell);
  }
  return sheet;
}

// Pixel counts equal to A4 in points, so the picture's ratio matches a portrait page.
Pic a4(std::uint32_t page) { return {595, 842, page}; }

using E = PagoraBindingEdge;

// The expected numbers fit a 24 pt edge and a 12 pt gap: two-up on 842 by 595 gives cells (842 −
// 48 − 12) / 2 = 391 wide and 547 high, and an A4 picture scaled to 547 high is 386.538 wide and
// centred, so x = 24 + 2.231. A 10 mm binding takes 28.3465 from the bound side of each cell,
// leaving 362.6535. A margin wider than the cell leaves a 1 pt strip at its far edge, x = 24 + 391
// − 1 = 414. Rows run downward, so slot 1 of a 1 by 2 grid sits at y = 427.
const OperatorCase kOperatorCases[] = {
    {"TwoUpLandscape", 842, 595, 2, 1, 0, E::None, {a4(0), a4(1)},
     "q 386.5380 0 0 547.0000 26.2310 24.0000 cm /Im1 Do Q\n"
     "q 386.5380 0 0 547.0000 429.2310 24.0000 cm /Im2 Do Q\n"},
    {"LeftBinding", 842, 595, 2, 1, kTenMm, E::Left, {a4(0), a4(1)},
     "q 362.6535 0 0 513.2004 52.3465 40.8998 cm /Im1 Do Q\n"
     "q 362.6535 0 0 513.2004 455.3465 40.8998 cm /Im2 Do Q\n"},
    {"RightBinding", 842, 595, 2, 1, kTenMm, E::Right, {a4(0), a4(1)},
     "q 362.6535 0 0 513.2004 24.0000 40.8998 cm /Im1 Do Q\n"
     "q 362.6535 0 0 513.2004 427.0000 40.8998 cm /Im2 Do Q\n"},
    {"TopBindingInsetsOnlyTheTop", 842, 595, 2, 1, kTenMm, E::Top, {a4(0), a4(1)},
     "q 366.5070 0 0 518.6536 36.2465 24.0000 cm /Im1 Do Q\n"
     "q 366.5070 0 0 518.6536 439.2465 24.0000 cm /Im2 Do Q\n"},
    {"MirroredEvenIndexBindsLeft", 842, 595, 2, 1, kTenMm, E::Mirrored, {a4(0), a4(1)},
     "q 362.6535 0 0 513.2004 52.3465 40.8998 cm /Im1 Do Q\n"
     "q 362.6535 0 0 513.2004 427.0000 40.8998 cm /Im2 Do Q\n"},
    {"MirroredFollowsSourceParityNotPosition", 842, 595, 2, 1, kTenMm, E::Mirrored, {a4(3), a4(4)},
     "q 362.6535 0 0 513.2004 24.0000 40.8998 cm /Im1 Do Q\n"
     "q 362.6535 0 0 513.2004 455.3465 40.8998 cm /Im2 Do Q\n"},
    {"MarginWiderThanCellKeepsOnePoint", 842, 595, 2, 1, 1000, E::Left, {a4(0)},
     "q 1.0000 0 0 1.4151 414.0000 296.7924 cm /Im1 Do Q\n"},
    {"MarginTallerThanCellKeepsOnePoint", 842, 595, 2, 1, 1000, E::Top, {a4(0)},
     "q 0.7067 0 0 1.0000 219.1467 24.0000 cm /Im1 Do Q\n"},
    {"OneByOnePortrait", 595, 842, 1, 1, 0, E::None, {a4(0)},
     "q 547.0000 0 0 774.0740 24.0000 33.9630 cm /Im1 Do Q\n"},
    {"OneByOneWidePictureIsCentredVertically", 595, 842, 1, 1, 0, E::None, {Pic{842, 595, 0}},
     "q 547.0000 0 0 386.5380 24.0000 227.7310 cm /Im1 Do Q\n"},
    {"OneByTwoRowsRunDown", 595, 842, 1, 2, 0, E::None, {a4(0), a4(1)},
     "q 276.3005 0 0 391.0000 159.3498 427.0000 cm /Im1 Do Q\n"
     "q 276.3005 0 0 391.0000 159.3498 24.0000 cm /Im2 Do Q\n"},
    {"TwoByTwoMixedSizes", 595, 842, 2, 2, 0, E::None, {a4(0), Pic{600, 800, 1}, a4(2), Pic{793, 1189, 3}},
     "q 267.5000 0 0 378.5462 24.0000 433.2269 cm /Im1 Do Q\n"
     "q 267.5000 0 0 356.6667 303.5000 444.1667 cm /Im2 Do Q\n"
     "q 267.5000 0 0 378.5462 24.0000 30.2269 cm /Im3 Do Q\n"
     "q 260.7763 0 0 391.0000 306.8619 24.0000 cm /Im4 Do Q\n"},
    {"ShortLastSideDrawsOnlyItsCells", 595, 842, 2, 2, 0, E::None, {a4(4)},
     "q 267.5000 0 0 378.5462 24.0000 433.2269 cm /Im1 Do Q\n"},
    {"BlankSlotsCountInImageNames", 842, 595, 2, 1, 0, E::None, {std::nullopt, a4(0)},
     "q 386.5380 0 0 547.0000 429.2310 24.0000 cm /Im2 Do Q\n"},
    {"FourUpWithBlankAndBinding", 595, 842, 2, 2, kTenMm, E::Left, {a4(0), std::nullopt, a4(2)},
     "q 239.1535 0 0 338.4324 52.3465 453.2838 cm /Im1 Do Q\n"
     "q 239.1535 0 0 338.4324 52.3465 50.2838 cm /Im3 Do Q\n"},
    {"AllBlankSideHasNoOperators", 595, 842, 2, 2, 0, E::None, {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
     ""},
};

class SideOperators : public testing::TestWithParam<OperatorCase> {};

// A null stamp means no numbers, so the text is only the drawing operators, compared byte for
// byte.
TEST_P(SideOperators, MatchExactText) {
  EXPECT_EQ(side_operators(make_sheet(GetParam()), nullptr), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Geometry, SideOperators, testing::ValuesIn(kOperatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SideOperators, NumberFollowsEachDrawingOperator) {
  // Slot 2 is blank, so one number follows the one drawing, with source page 0 printed as 1.
  const OperatorCase c{"", 842, 595, 2, 1, kTenMm, E::Left, {a4(0), std::nullopt}, ""};
  PagoraPageNumberOptions options;
  options.enabled = true;
  options.position = PageNumberPosition::BottomOutside;
  // page_number_stamp can refuse options, so the test stops unless it returned a stamp.
  const auto stamp = page_number_stamp(options);
  ASSERT_TRUE(stamp);
  // The binding inset moves the picture, not the number.
  EXPECT_EQ(side_operators(make_sheet(c), &*stamp),
            "q 362.6535 0 0 513.2004 52.3465 40.8998 cm /Im1 Do Q\n"
            "BT /F1 10.00 Tf 410.0000 52.3465 Td (1) Tj ET\n");
}

}  // namespace
}  // namespace pagora::raster
