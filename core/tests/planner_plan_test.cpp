/*
 * Exercises plan_imposition through parameterized suites, covering four areas. The first is the
 * order in which request errors are reported and their fixed texts. The second is where each page
 * lands on each sheet side for worked examples. The third is how requested layout and orientation
 * resolve into effective values, intent and diagnostics. The last is which request fields the plan
 * keeps or drops. Requests are built with make_request and pages_from_to, whose range includes
 * both ends. spell renders sheets as bracketed groups with an underscore for a blank slot. Each
 * case struct carries a name that PrintTo and the suite's name generator both use, so failures and
 * test ids read as that name.
 */
#include <gtest/gtest.h>

#include "pagora/imposition.hpp"
#include "planner_test_support.hpp"

namespace pagora {
namespace {

using testing::make_request;
using testing::pages_from_to;
using testing::spell;
using L = PagoraLayout;
using O = PagoraPageOrder;
using Or = PagoraOrientation;
using D = PagoraDiagnosticCode;

// Keeps the codes in emission order, so comparing against an expected vector also checks the order
// in which the planner adds them.
std::vector<D> codes(const PagoraPlan& plan) {
  std::vector<D> out;
  for (const auto& d : plan.diagnostics) out.push_back(d.code);
  return out;
}

// --- errors, in the order they are tested ---

struct ErrorCase {
  const char* name;
  PagoraPlanRequest request;
  std::string_view code;
};

// Makes gtest print the case by its name instead of dumping the request's bytes in failure
// messages.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Takes the request by value, so a shared base such as kEverythingWrong stays untouched while each
// case applies its one change.
PagoraPlanRequest with(PagoraPlanRequest r, auto&& change) {
  change(r);
  return r;
}

class PlannerErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each case is wrong in several ways at once. Only the error the planner checks first may be
// reported.
TEST_P(PlannerErrors, FirstApplicableErrorWins) {
  auto plan = plan_imposition(GetParam().request);
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error().code, GetParam().code);
}

// Breaks every rule checked after the page count. Pages 5,2 are out of order, the margin of 51
// exceeds 50 mm with an edge set, bleed is nonzero and a signature of 6 is given. The cases below
// repair these one at a time from the front to expose the next check in line.
const PagoraPlanRequest kEverythingWrong = [] {
  PagoraPlanRequest r = make_request({5, 2}, O::SaddleStitch);
  r.binding_edge = PagoraBindingEdge::Left;
  r.binding_margin_mm = 51;
  r.prepress.bleed_mm = 3;
  r.signature_page_count = 6;
  return r;
}();

// The check order is: page count, then sorted and unique, then binding margin, then prepress
// options, then signature count. "single" shows that one page beats every other fault.
// "unsortedLate" places the disorder at 9 then 4, so the whole list must be scanned.
// "prepressBeforeSignature" lowers the margin to 50, the largest accepted, which leaves bleed 3 to
// report. Setting any single prepress field away from its default is enough to trigger the same
// error.
INSTANTIATE_TEST_SUITE_P(
    Order, PlannerErrors,
    ::testing::Values(
        ErrorCase{"empty", make_request({}, O::Normal), "pagora-needs-at-least-two-pages"},
        ErrorCase{"single", with(kEverythingWrong, [](auto& r) { r.page_indices = {7}; }),
                  "pagora-needs-at-least-two-pages"},
        ErrorCase{"repeated", make_request({3, 3}, O::Normal), "pagora-page-selection-must-be-sorted-unique"},
        ErrorCase{"unsorted", kEverythingWrong, "pagora-page-selection-must-be-sorted-unique"},
        ErrorCase{"unsortedLate", make_request({1, 2, 3, 9, 4}, O::Normal),
                  "pagora-page-selection-must-be-sorted-unique"},
        ErrorCase{"marginBeforePrepress", with(kEverythingWrong, [](auto& r) { r.page_indices = {2, 5}; }),
                  "pagora-binding-margin-too-large"},
        ErrorCase{"prepressBeforeSignature",
                  with(kEverythingWrong, [](auto& r) { r.page_indices = {2, 5}, r.binding_margin_mm = 50; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"cropMarks", with(make_request({0, 1}, O::Normal), [](auto& r) { r.prepress.crop_marks = true; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"registrationMarks",
                  with(make_request({0, 1}, O::Normal), [](auto& r) { r.prepress.registration_marks = true; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"colorBars", with(make_request({0, 1}, O::Normal), [](auto& r) { r.prepress.color_bars = true; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"foldMarks", with(make_request({0, 1}, O::Normal), [](auto& r) { r.prepress.fold_marks = true; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"creep",
                  with(make_request({0, 1}, O::Normal),
                       [](auto& r) { r.prepress.creep_compensation_max_microns = 1; }),
                  "pagora-prepress-options-not-implemented"},
        ErrorCase{"signature",
                  with(make_request(pages_from_to(0, 9), O::SaddleStitch), [](auto& r) { r.signature_page_count = 6; }),
                  "pagora-invalid-signature-page-count"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each code has one fixed message. kEverythingWrong confirms that the message follows the first
// error, not a later one. The margin case sets an edge because with no edge an oversized margin is
// accepted.
TEST(PlannerErrorTexts, CarryTheFixedMessages) {
  EXPECT_EQ(plan_imposition(make_request({1}, O::Normal)).error().message,
            "Pagora requires at least two selected pages.");
  EXPECT_EQ(plan_imposition(make_request({2, 1}, O::Normal)).error().message,
            "Selected pages must be sorted and unique before imposition planning.");
  EXPECT_EQ(plan_imposition(kEverythingWrong).error().message,
            "Selected pages must be sorted and unique before imposition planning.");
  auto margin = make_request({1, 2}, O::Normal);
  margin.binding_edge = PagoraBindingEdge::Top;
  margin.binding_margin_mm = 51;
  EXPECT_EQ(plan_imposition(margin).error().message, "Binding margin must be 50 mm or less.");
  auto prepress = make_request({1, 2}, O::Normal);
  prepress.prepress.fold_marks = true;
  EXPECT_EQ(plan_imposition(prepress).error().message, "Prepress options are modeled but not implemented yet.");
}

TEST(PlannerErrorTexts, FormatAsCodeAndMessage) {
  // format_plan_error joins the code and the message with a colon and a space.
  EXPECT_EQ(format_plan_error(plan_imposition(make_request({1}, O::Normal)).error()),
            "pagora-needs-at-least-two-pages: Pagora requires at least two selected pages.");
}

// --- sheet sides ---

struct SheetCase {
  const char* name;
  PagoraPlanRequest request;
  const char* sheets;
  PagoraGrid grid;
  std::uint64_t blanks;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class PlannerSheetSides : public ::testing::TestWithParam<SheetCase> {};

TEST_P(PlannerSheetSides, MatchWorkedExample) {
  const auto& c = GetParam();
  auto plan = plan_imposition(c.request);
  // Streams the error code on failure, so a rejected request shows why before the sheet checks are
  // skipped.
  ASSERT_TRUE(plan) << plan.error().code;
  EXPECT_EQ(spell(plan->sheets), c.sheets);
  for (const auto& sheet : plan->sheets) {
    EXPECT_EQ(sheet.grid, c.grid);
    // Capacity equal to size means each sheet's items vector was sized exactly, with no spare
    // reserved room.
    EXPECT_EQ(sheet.items.capacity(), sheet.items.size());
  }
  // Every selected page is placed. Blanks are counted apart from the source pages, never in place
  // of them.
  EXPECT_EQ(plan->blank_page_count, c.blanks);
  EXPECT_EQ(plan->source_page_count, c.request.page_indices.size());
  EXPECT_EQ(plan->placed_source_page_count, c.request.page_indices.size());
}

// fourUp places 5 pages on a 2x2 grid, leaving a last sheet with one item and no padding.
// saddlePadded pads 6 pages to 8: the outer sheet pairs 7 with 0 and the next pairs 1 with 6, and
// those missing pages become 2 blanks. sideStitch pairs 5 pages on a 2x1 grid even though Original
// was asked for, and adds one blank at the end. oddEven places 0,2,4 before 1,3 and does not pad.
// Portrait two-up stacks one column over two rows, while landscape puts the pages side by side.
INSTANTIATE_TEST_SUITE_P(
    Worked, PlannerSheetSides,
    ::testing::Values(
        SheetCase{"fourUp", make_request(pages_from_to(0, 4), O::Normal, L::FourUp), "[0,1,2,3][4]", {2, 2}, 0},
        SheetCase{"twoUpPortrait", make_request(pages_from_to(0, 2), O::Normal, L::TwoUp, Or::Portrait),
                  "[0,1][2]", {1, 2}, 0},
        SheetCase{"autoLandscape", make_request(pages_from_to(0, 2), O::Normal, L::Auto, Or::Landscape),
                  "[0,1][2]", {2, 1}, 0},
        SheetCase{"original", make_request({3, 8}, O::Normal, L::Original), "[3][8]", {1, 1}, 0},
        SheetCase{"saddleAnyLayout", make_request(pages_from_to(0, 7), O::SaddleStitch, L::FourUp, Or::Portrait),
                  "[7,0][1,6][5,2][3,4]", {2, 1}, 0},
        SheetCase{"saddlePadded", make_request(pages_from_to(0, 5), O::SaddleStitch, L::Auto),
                  "[_,0][1,_][5,2][3,4]", {2, 1}, 2},
        SheetCase{"sideStitch", make_request(pages_from_to(0, 4), O::SideStitch, L::Original), "[0,1][2,3][4,_]",
                  {2, 1}, 1},
        SheetCase{"oddEvenTwoUp", make_request(pages_from_to(0, 4), O::OddEven, L::TwoUp, Or::Landscape),
                  "[0,2][4,1][3]", {2, 1}, 0},
        SheetCase{"oddEvenAutoFour", make_request(pages_from_to(0, 3), O::OddEven, L::Auto), "[0,2,1,3]", {2, 2},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- layout, orientation, intent and diagnostics ---

struct ResolutionCase {
  const char* name;
  PagoraPlanRequest request;
  L layout;
  Or orientation;
  PagoraIntent intent;
  std::vector<D> diagnostics;
};

void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class PlannerResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(PlannerResolution, SettlesLayoutIntentAndDiagnostics) {
  const auto& c = GetParam();
  auto plan = plan_imposition(c.request);
  ASSERT_TRUE(plan) << plan.error().code;
  EXPECT_EQ(plan->requested_layout, c.request.layout);
  EXPECT_EQ(plan->effective_layout, c.layout);
  EXPECT_EQ(plan->requested_orientation, c.request.orientation);
  EXPECT_EQ(plan->effective_orientation, c.orientation);
  EXPECT_EQ(plan->intent, c.intent);
  EXPECT_EQ(codes(*plan), c.diagnostics);
  // Every diagnostic here is Info and repeats the plan's own source and blank counts.
  for (const auto& d : plan->diagnostics) {
    EXPECT_EQ(d.severity, PagoraDiagnosticSeverity::Info);
    EXPECT_EQ(d.source_page_count, plan->source_page_count);
    EXPECT_EQ(d.blank_page_count, plan->blank_page_count);
  }
}

// Returns a copy of the request with a binding edge and margin set.
PagoraPlanRequest bound(PagoraPlanRequest r, PagoraBindingEdge edge, std::uint16_t margin) {
  r.binding_edge = edge;
  r.binding_margin_mm = margin;
  return r;
}

// Saddle stitch forces two-up landscape. It reports LayoutForcedForBinding when another layout was
// asked for, LayoutAutoResolved when Auto was asked for, and nothing when two-up landscape was
// already requested. Auto picks TwoUp for 2 or 3 pages and FourUp for 4. Intent follows the page
// order first, and only Normal order splits into OriginalPages or MultiUp by layout. A zero margin
// with an edge still yields BindingMarginApplied. allFour shows the fixed emission order: layout,
// orientation, blanks, margin.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerResolution,
    ::testing::Values(
        ResolutionCase{"saddleForced", make_request(pages_from_to(0, 7), O::SaddleStitch, L::FourUp, Or::Portrait),
                       L::TwoUp, Or::Landscape, PagoraIntent::SaddleStitch,
                       {D::LayoutForcedForBinding, D::OrientationForcedForBinding}},
        ResolutionCase{"saddleAuto", make_request(pages_from_to(0, 7), O::SaddleStitch, L::Auto, Or::Portrait),
                       L::TwoUp, Or::Landscape, PagoraIntent::SaddleStitch,
                       {D::LayoutAutoResolved, D::OrientationForcedForBinding}},
        ResolutionCase{"saddleAlreadyTwoUpLandscape",
                       make_request(pages_from_to(0, 7), O::SaddleStitch, L::TwoUp, Or::Landscape), L::TwoUp,
                       Or::Landscape, PagoraIntent::SaddleStitch, {}},
        ResolutionCase{"sideStitchBlank", make_request(pages_from_to(0, 4), O::SideStitch, L::TwoUp, Or::Landscape),
                       L::TwoUp, Or::Landscape, PagoraIntent::SideStitch, {D::BlankPagesInserted}},
        ResolutionCase{"autoThree", make_request(pages_from_to(0, 2), O::Normal, L::Auto, Or::Portrait), L::TwoUp,
                       Or::Portrait, PagoraIntent::MultiUp, {D::LayoutAutoResolved}},
        ResolutionCase{"autoTwo", make_request({0, 1}, O::OddEven, L::Auto, Or::Landscape), L::TwoUp,
                       Or::Landscape, PagoraIntent::OddEvenOrder, {D::LayoutAutoResolved}},
        ResolutionCase{"autoFour", make_request(pages_from_to(0, 3), O::OddEven, L::Auto, Or::Landscape), L::FourUp,
                       Or::Landscape, PagoraIntent::OddEvenOrder, {D::LayoutAutoResolved}},
        ResolutionCase{"originalPages", make_request({0, 1}, O::Normal, L::Original), L::Original, Or::Portrait,
                       PagoraIntent::OriginalPages, {}},
        ResolutionCase{"multiUp", make_request({0, 1}, O::Normal, L::TwoUp), L::TwoUp, Or::Portrait,
                       PagoraIntent::MultiUp, {}},
        ResolutionCase{"oddEvenOriginal", make_request(pages_from_to(0, 4), O::OddEven, L::Original), L::Original,
                       Or::Portrait, PagoraIntent::OddEvenOrder, {}},
        ResolutionCase{"marginZeroStillApplied",
                       bound(make_request({0, 1}, O::Normal, L::TwoUp), PagoraBindingEdge::Left, 0), L::TwoUp,
                       Or::Portrait, PagoraIntent::MultiUp, {D::BindingMarginApplied}},
        ResolutionCase{"allFour",
                       bound(make_request(pages_from_to(0, 5), O::SaddleStitch, L::Auto, Or::Portrait),
                             PagoraBindingEdge::Mirrored, 50),
                       L::TwoUp, Or::Landscape, PagoraIntent::SaddleStitch,
                       {D::LayoutAutoResolved, D::OrientationForcedForBinding, D::BlankPagesInserted,
                        D::BindingMarginApplied}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- fields copied or dropped ---

TEST(PlannerPlanFields, BindingMarginInForceOnlyWithAnEdge) {
  // With no edge, a margin of 80, above the 50 mm limit, is accepted, dropped to 0 and produces no
  // diagnostic.
  auto none = plan_imposition(bound(make_request({0, 1}, O::Normal), PagoraBindingEdge::None, 80));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->binding_margin_mm, 0);
  EXPECT_EQ(none->binding_edge, PagoraBindingEdge::None);
  EXPECT_TRUE(none->diagnostics.empty());

  // 50 mm is the largest margin accepted, and it is kept as given.
  auto left = plan_imposition(bound(make_request({0, 1}, O::Normal), PagoraBindingEdge::Left, 50));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->binding_margin_mm, 50);
  EXPECT_EQ(codes(*left), std::vector<D>{D::BindingMarginApplied});
}

TEST(PlannerPlanFields, SignatureReachesThePlanOnlyForSaddleStitch) {
  // Records a failure if planning fails but still returns an empty optional, so the comparisons
  // below keep running.
  const auto signature_of = [](O order, std::optional<std::uint64_t> s) {
    auto r = make_request(pages_from_to(0, 9), order);
    r.signature_page_count = s;
    auto plan = plan_imposition(r);
    EXPECT_TRUE(plan);
    return plan ? plan->signature_page_count : std::optional<std::uint64_t>{};
  };
  // Over 10 pages, the signature is kept only for saddle stitch, and 0 there is treated as no
  // signature. A count of 6, which saddle stitch rejects, passes under Normal order because it is
  // dropped unchecked.
  EXPECT_EQ(signature_of(O::SaddleStitch, 8), 8u);
  EXPECT_EQ(signature_of(O::SaddleStitch, 0), std::nullopt);
  EXPECT_EQ(signature_of(O::SaddleStitch, std::nullopt), std::nullopt);
  EXPECT_EQ(signature_of(O::Normal, 6), std::nullopt);
  EXPECT_EQ(signature_of(O::SideStitch, 8), std::nullopt);
}

TEST(PlannerPlanFields, WorkedPlanOfSixPagesSaddleStitch) {
  // Same inputs as the JSON writer's byte-for-byte example, so the fields asserted here match the
  // plan that test serializes.
  auto r = bound(make_request(pages_from_to(0, 5), O::SaddleStitch, L::Auto, Or::Portrait), PagoraBindingEdge::Left,
                 5);
  auto plan = plan_imposition(r);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->page_order, O::SaddleStitch);
  EXPECT_EQ(plan->binding_margin_mm, 5);
  // Prepress options pass through unchanged at their defaults.
  EXPECT_EQ(plan->prepress, PagoraPrepressOptions{});
  EXPECT_EQ(plan->source_page_count, 6u);
  EXPECT_EQ(plan->placed_source_page_count, 6u);
  EXPECT_EQ(plan->blank_page_count, 2u);
  EXPECT_EQ(spell(plan->sheets), "[_,0][1,_][5,2][3,4]");
}

}  // namespace
}  // namespace pagora
