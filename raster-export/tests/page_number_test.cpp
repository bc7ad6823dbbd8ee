// Page-number operators: text, placement and the clamps of the settings.
#include <gtest/gtest.h>

#include <string>

#include "page_number_stamp.hpp"

namespace pagora::raster {
namespace {

using Pos = PageNumberPosition;
using Fmt = PageNumberFormat;

// One parameterised case: the stamp settings, the cell to stamp, the zero-based source page index
// and the exact operator text expected; an empty expected string means nothing is drawn.
struct NumberCase {
  const char* name;
  Fmt format;
  Pos position;
  std::optional<std::uint32_t> total;
  std::uint16_t font_size_pt;
  std::uint16_t bottom_margin_mm;
  bool show_first_page;
  CellBox cell;
  std::uint32_t page;
  std::string expected;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// The first cell of a 2-up landscape side.
constexpr CellBox kCell{24, 391, 571, 547};

// Reading a cell as left 24, width 391, top 571 and height 547, the expected texts share one
// pattern. The baseline is the cell's bottom (571 - 547 = 24) plus the bottom margin, so 10 mm =
// 28.3465 pt gives 52.3465. The x values match a text width of half the font size per character,
// so "3 / 8" at 10 pt is 25 pt wide and centres at 24 + 195.5 - 12.5 = 207. The printed number is
// the index plus one.
const NumberCase kNumberCases[] = {
    {"NumberOfTotalCentred", Fmt::NumberOfTotal, Pos::BottomCenter, 8, 10, 10, true, kCell, 2,
     "BT /F1 10.00 Tf 207.0000 52.3465 Td (3 / 8) Tj ET\n"},
    {"OutsideEvenIndexGoesRight", Fmt::Number, Pos::BottomOutside, {}, 10, 10, true, kCell, 0,
     "BT /F1 10.00 Tf 410.0000 52.3465 Td (1) Tj ET\n"},
    {"OutsideOddIndexGoesLeft", Fmt::Number, Pos::BottomOutside, {}, 10, 10, true, kCell, 1,
     "BT /F1 10.00 Tf 24.0000 52.3465 Td (2) Tj ET\n"},
    {"InsideEvenIndexGoesLeft", Fmt::Number, Pos::BottomInside, {}, 10, 10, true, kCell, 0,
     "BT /F1 10.00 Tf 24.0000 52.3465 Td (1) Tj ET\n"},
    {"InsideOddIndexGoesRight", Fmt::Number, Pos::BottomInside, {}, 10, 10, true, kCell, 1,
     "BT /F1 10.00 Tf 410.0000 52.3465 Td (2) Tj ET\n"},
    {"Left", Fmt::Number, Pos::BottomLeft, {}, 10, 10, true, kCell, 2,
     "BT /F1 10.00 Tf 24.0000 52.3465 Td (3) Tj ET\n"},
    {"RightPageNumber", Fmt::PageNumber, Pos::BottomRight, {}, 10, 10, true, kCell, 2,
     "BT /F1 10.00 Tf 385.0000 52.3465 Td (Page 3) Tj ET\n"},
    {"TotalAbsentIsThePageNumber", Fmt::NumberOfTotal, Pos::BottomCenter, {}, 10, 10, true, kCell, 2,
     "BT /F1 10.00 Tf 207.0000 52.3465 Td (3 / 3) Tj ET\n"},
    {"TotalNeverBelowThePageNumber", Fmt::NumberOfTotal, Pos::BottomCenter, 2, 10, 10, true, kCell, 2,
     "BT /F1 10.00 Tf 207.0000 52.3465 Td (3 / 3) Tj ET\n"},
    {"PageNumberOfTotal", Fmt::PageNumberOfTotal, Pos::BottomCenter, 120, 10, 10, true, kCell, 99,
     "BT /F1 10.00 Tf 184.5000 52.3465 Td (Page 100 / 120) Tj ET\n"},
    {"FontSizeRaisedTo6", Fmt::Number, Pos::BottomLeft, {}, 0, 10, true, kCell, 2,
     "BT /F1 6.00 Tf 24.0000 52.3465 Td (3) Tj ET\n"},
    {"FontSizeLoweredTo36", Fmt::Number, Pos::BottomLeft, {}, 100, 10, true, kCell, 2,
     "BT /F1 36.00 Tf 24.0000 52.3465 Td (3) Tj ET\n"},
    {"BottomMarginRaisedTo3Mm", Fmt::Number, Pos::BottomLeft, {}, 10, 0, true, kCell, 2,
     "BT /F1 10.00 Tf 24.0000 32.5039 Td (3) Tj ET\n"},
    {"BottomMarginLoweredTo50Mm", Fmt::Number, Pos::BottomLeft, {}, 10, 200, true, kCell, 2,
     "BT /F1 10.00 Tf 24.0000 165.7323 Td (3) Tj ET\n"},
    {"FirstPageHidden", Fmt::Number, Pos::BottomLeft, {}, 10, 10, false, kCell, 0, ""},
    {"OnlyTheFirstPageIsHidden", Fmt::Number, Pos::BottomLeft, {}, 10, 10, false, kCell, 1,
     "BT /F1 10.00 Tf 24.0000 52.3465 Td (2) Tj ET\n"},
    {"CellLowerThanFontSitsTwoPointsUp", Fmt::Number, Pos::BottomLeft, {}, 10, 10, true, {24, 391, 100, 5}, 2,
     "BT /F1 10.00 Tf 24.0000 97.0000 Td (3) Tj ET\n"},
    {"BaselineAtMostFontSizeBelowTop", Fmt::Number, Pos::BottomLeft, {}, 10, 50, true, {24, 391, 100, 60}, 2,
     "BT /F1 10.00 Tf 24.0000 90.0000 Td (3) Tj ET\n"},
    {"TextWiderThanCellStartsAtItsLeft", Fmt::PageNumberOfTotal, Pos::BottomRight, 1000, 12, 10, true,
     {24, 30, 571, 547}, 2, "BT /F1 12.00 Tf 24.0000 52.3465 Td (Page 3 / 1000) Tj ET\n"},
    {"LargestIndexDoesNotWrap", Fmt::Number, Pos::BottomCenter, {}, 10, 10, true, kCell, 4294967295u,
     "BT /F1 10.00 Tf 194.5000 52.3465 Td (4294967295) Tj ET\n"},
};

class PageNumberOperator : public testing::TestWithParam<NumberCase> {};

// A cell shorter than the font puts the baseline 2 pt above its bottom (95 + 2 = 97). Otherwise
// the baseline is capped at one font size below the top, so 40 + 141.73 becomes 100 - 10 = 90.
// Text wider than its cell, 78 pt in 30 pt, starts at the cell's left.
TEST_P(PageNumberOperator, MatchesExactText) {
  const NumberCase& c = GetParam();
  // Settings not listed keep their defaults; enabled must be true or page_number_stamp yields
  // nothing.
  PagoraPageNumberOptions options{.enabled = true, .position = c.position, .format = c.format, .start_number = 5,
                                  .source_total_page_count = c.total, .font_size_pt = c.font_size_pt,
                                  .bottom_margin_mm = c.bottom_margin_mm, .show_first_page = c.show_first_page};
  const auto stamp = page_number_stamp(options);
  // Stops the case before the stamp is dereferenced when none is produced.
  ASSERT_TRUE(stamp);
  std::string ops;
  // The exact comparison also proves that nothing else is appended, and that nothing at all is
  // appended when the first page is hidden.
  append_page_number(ops, *stamp, c.cell, c.page);
  EXPECT_EQ(ops, c.expected);
}

// Each case's name becomes the test name, so names must stay unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Stamping, PageNumberOperator, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No settings and default settings both give no stamp; setting only enabled is enough to get one.
TEST(PageNumberStamp, OffWithoutSettingsOrWhenDisabled) {
  EXPECT_FALSE(page_number_stamp(std::nullopt));
  PagoraPageNumberOptions options;
  EXPECT_FALSE(page_number_stamp(options));
  options.enabled = true;
  EXPECT_TRUE(page_number_stamp(options));
}

}  // namespace
}  // namespace pagora::raster
