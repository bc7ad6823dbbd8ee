/*
 * Checks build_slot_order against hand-worked slot sequences for each page order, spelled as
 * comma-separated page values with "_" for a blank. It also checks that saddle-stitch signatures
 * that are not a multiple of four are rejected, and it calls saddle_stitch_order and
 * odd_even_order directly. Each SlotCase holds the pages, the order, an optional signature and the
 * expected spelling. PrintTo and the name lambda make gtest label each case by its name field.
 */
#include <gtest/gtest.h>

#include "pagora/imposition.hpp"
#include "planner_test_support.hpp"

namespace pagora {
namespace {

using testing::pages_from_to;
using testing::spell;

struct SlotCase {
  const char* name;
  std::vector<std::uint32_t> pages;
  PagoraPageOrder order;
  std::optional<std::uint64_t> signature;
  const char* slots;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class PlannerSlotOrder : public ::testing::TestWithParam<SlotCase> {};

TEST_P(PlannerSlotOrder, MatchesWorkedSequence) {
  const auto& c = GetParam();
  auto slots = build_slot_order(c.pages, c.order, c.signature);
  // Streaming the error code makes a rejected case say why it failed instead of only failing the
  // assertion.
  ASSERT_TRUE(slots) << slots.error().code;
  EXPECT_EQ(spell(*slots), c.slots);
}

using O = PagoraPageOrder;
// Six pages pad to eight in saddle6, and the two blanks take slots 0 and 3 of the outer sheet,
// which become the last two pages once the block is folded. With signature 8 of 10 pages, the
// first eight form one block and the last two pad to a second block of four, "_,8,9,_". A
// signature of zero acts as no signature. UINT64_MAX - 3 is a multiple of four, so it passes the
// check and covers the whole selection. The largest uint32 values show no overflow in the output.
INSTANTIATE_TEST_SUITE_P(
    Worked, PlannerSlotOrder,
    ::testing::Values(
        SlotCase{"normal", {2, 5, 9}, O::Normal, {}, "2,5,9"},
        SlotCase{"oddEven", pages_from_to(10, 14), O::OddEven, {}, "10,12,14,11,13"},
        SlotCase{"oddEvenTwo", {3, 4}, O::OddEven, {}, "3,4"},
        SlotCase{"sideStitchOdd", pages_from_to(0, 4), O::SideStitch, {}, "0,1,2,3,4,_"},
        SlotCase{"sideStitchEven", pages_from_to(0, 3), O::SideStitch, {}, "0,1,2,3"},
        SlotCase{"saddle8", pages_from_to(0, 7), O::SaddleStitch, {}, "7,0,1,6,5,2,3,4"},
        SlotCase{"saddle6", pages_from_to(0, 5), O::SaddleStitch, {}, "_,0,1,_,5,2,3,4"},
        SlotCase{"saddleSparse", {4, 7, 9}, O::SaddleStitch, {}, "_,4,7,9"},
        SlotCase{"signature8Of10", pages_from_to(0, 9), O::SaddleStitch, 8, "7,0,1,6,5,2,3,4,_,8,9,_"},
        SlotCase{"signature4Of6", pages_from_to(0, 5), O::SaddleStitch, 4, "3,0,1,2,_,4,5,_"},
        SlotCase{"signatureLongerThanSelection", pages_from_to(0, 7), O::SaddleStitch, 12, "7,0,1,6,5,2,3,4"},
        SlotCase{"signatureZeroIsNone", pages_from_to(0, 5), O::SaddleStitch, 0, "_,0,1,_,5,2,3,4"},
        SlotCase{"signatureHuge", pages_from_to(0, 3), O::SaddleStitch, UINT64_MAX - 3, "3,0,1,2"},
        SlotCase{"signatureIgnoredOffSaddle", {1, 2, 3}, O::Normal, 6, "1,2,3"},
        SlotCase{"largestIndex", {UINT32_MAX - 1, UINT32_MAX}, O::SaddleStitch, {}, "_,4294967294,4294967295,_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlannerSlotOrderErrors, SaddleSignatureMustBeMultipleOfFour) {
  // None of 1, 2, 6 or 10 divides by four, and every one must give the same code and exact
  // message.
  for (std::uint64_t s : {1u, 2u, 6u, 10u}) {
    auto slots = build_slot_order(pages_from_to(0, 9), O::SaddleStitch, s);
    ASSERT_FALSE(slots) << s;
    EXPECT_EQ(slots.error().code, "pagora-invalid-signature-page-count");
    EXPECT_EQ(slots.error().message, "Saddle-stitch signature page count must be a multiple of 4.");
  }
}

TEST(PlannerSaddleStitchOrder, LaysOutOneBlockOfAnySlots) {
  // Blanks already in the block move with their positions rather than sinking to the end: output
  // slot 0 takes input slot 7 and slot 1 takes input slot 0. An empty block gives an empty order.
  const std::vector<PagoraSlot> block{10, {}, 12, 13, 14, 15, {}, 17};
  EXPECT_EQ(spell(saddle_stitch_order(block)), "17,10,_,_,15,12,13,14");
  EXPECT_TRUE(saddle_stitch_order({}).empty());
}

TEST(PlannerOddEvenOrder, PositionsNotValuesDecideParity) {
  // Slots at positions 0 and 2 (values 1 and 4) come first even though 4 is even, which shows that
  // parity is taken from the position and not the value.
  EXPECT_EQ(spell(odd_even_order(std::vector<std::uint32_t>{1, 3, 4, 8})), "1,4,3,8");
}

}  // namespace
}  // namespace pagora
