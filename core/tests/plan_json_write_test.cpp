/*
 * Checks that write_plan_json turns a PagoraPlan into one compact JSON object. The keys come in a
 * fixed order, enum values are camelCase words, empty optionals are null and integers are written
 * in full decimal. Two helpers build the repeated parts of the saddle-stitch example. A further
 * test shows write_prepress_json appending its object to a json::Writer the caller already has
 * open, so the prepress block can sit inside larger output.
 */
#include <gtest/gtest.h>

#include "pagora/plan_json.hpp"

namespace pagora {
namespace {

// Builds a sheet of two columns and one row. An empty slot is written as null in that sheet's
// items array.
PagoraSheet two_up(PagoraSlot left, PagoraSlot right) { return PagoraSheet{{2, 1}, {left, right}}; }

// Every diagnostic in the example shares the plan's counts, 6 source pages and 2 blanks, so only
// the code differs between them.
PagoraDiagnostic info(PagoraDiagnosticCode code) {
  return PagoraDiagnostic{code, PagoraDiagnosticSeverity::Info, 6, 2};
}

// Pages 0 to 5 in saddle stitch, layout auto, portrait, bound left with 5 mm, no signature.
TEST(PlanJson, WritesTheSaddleStitchExampleByteForByte) {
  PagoraPlan plan;
  plan.intent = PagoraIntent::SaddleStitch;
  plan.requested_layout = PagoraLayout::Auto;
  plan.effective_layout = PagoraLayout::TwoUp;
  plan.requested_orientation = PagoraOrientation::Portrait;
  plan.effective_orientation = PagoraOrientation::Landscape;
  plan.page_order = PagoraPageOrder::SaddleStitch;
  plan.binding_edge = PagoraBindingEdge::Left;
  plan.binding_margin_mm = 5;
  plan.source_page_count = 6;
  plan.placed_source_page_count = 6;
  plan.blank_page_count = 2;
  // The 6 pages are padded to 8. The slots that pages 6 and 7 would take stay empty, so the first
  // sheet is [null,0] and the second is [1,null].
  plan.sheets = {two_up(std::nullopt, 0), two_up(1, std::nullopt), two_up(5, 2), two_up(3, 4)};
  plan.diagnostics = {info(PagoraDiagnosticCode::LayoutAutoResolved),
                      info(PagoraDiagnosticCode::OrientationForcedForBinding),
                      info(PagoraDiagnosticCode::BlankPagesInserted),
                      info(PagoraDiagnosticCode::BindingMarginApplied)};

  // prepress keeps its default, which is written as zero bleed, every mark false and zero creep.
  // signature_page_count is never set, so it comes out as null.
  EXPECT_EQ(write_plan_json(plan),
            R"({"intent":"saddleStitch","requestedLayout":"auto","effectiveLayout":"twoUp",)"
            R"("requestedOrientation":"portrait","effectiveOrientation":"landscape","pageOrder":"saddleStitch",)"
            R"("signaturePageCount":null,"bindingEdge":"left","bindingMarginMm":5,)"
            R"("prepress":{"bleedMm":0,"cropMarks":false,"registrationMarks":false,"colorBars":false,)"
            R"("foldMarks":false,"creepCompensationMaxMicrons":0},)"
            R"("sourcePageCount":6,"placedSourcePageCount":6,"blankPageCount":2,)"
            R"("sheets":[{"grid":{"cols":2,"rows":1},"items":[null,0]},{"grid":{"cols":2,"rows":1},"items":[1,null]},)"
            R"({"grid":{"cols":2,"rows":1},"items":[5,2]},{"grid":{"cols":2,"rows":1},"items":[3,4]}],)"
            R"("diagnostics":[{"code":"layoutAutoResolved","severity":"info","sourcePageCount":6,"blankPageCount":2},)"
            R"({"code":"orientationForcedForBinding","severity":"info","sourcePageCount":6,"blankPageCount":2},)"
            R"({"code":"blankPagesInserted","severity":"info","sourcePageCount":6,"blankPageCount":2},)"
            R"({"code":"bindingMarginApplied","severity":"info","sourcePageCount":6,"blankPageCount":2}]})");
}

// Values the planner never produces are still part of the vocabulary the writer knows.
TEST(PlanJson, WritesWordsAndNumbersBeyondThePlannersOwn) {
  // Fields left unset keep their defaults. The expected text shows these as original layouts,
  // portrait, normal order, no binding edge and zero counts.
  PagoraPlan plan;
  plan.intent = PagoraIntent::PrepressImposition;
  // UINT64_MAX must appear as 18446744073709551615, digit for digit, so 64-bit counts are written
  // exactly.
  plan.signature_page_count = UINT64_MAX;
  plan.binding_margin_mm = 65535;
  // The positional fields follow the JSON order: bleed, crop marks, registration marks, color
  // bars, fold marks, creep microns.
  plan.prepress = {65535, true, false, true, false, 4294967295u};
  // A sheet with no items still writes its grid and an empty items array.
  plan.sheets = {PagoraSheet{{4, 2}, {}}};
  plan.diagnostics = {PagoraDiagnostic{PagoraDiagnosticCode::FutureCapabilityPlaceholder,
                                       PagoraDiagnosticSeverity::Blocker, 0, UINT64_MAX}};
  EXPECT_EQ(write_plan_json(plan),
            R"({"intent":"prepressImposition","requestedLayout":"original","effectiveLayout":"original",)"
            R"("requestedOrientation":"portrait","effectiveOrientation":"portrait","pageOrder":"normal",)"
            R"("signaturePageCount":18446744073709551615,"bindingEdge":"none","bindingMarginMm":65535,)"
            R"("prepress":{"bleedMm":65535,"cropMarks":true,"registrationMarks":false,"colorBars":true,)"
            R"("foldMarks":false,"creepCompensationMaxMicrons":4294967295},)"
            R"("sourcePageCount":0,"placedSourcePageCount":0,"blankPageCount":0,)"
            R"("sheets":[{"grid":{"cols":4,"rows":2},"items":[]}],)"
            R"("diagnostics":[{"code":"futureCapabilityPlaceholder","severity":"blocker","sourcePageCount":0,)"
            R"("blankPageCount":18446744073709551615}]})");
}

TEST(PlanJson, WritesPrepressInsideAnotherWriter) {
  json::Writer out;
  out.begin_array();
  // The writer puts the comma between the prepress object and the following null itself, so the
  // caller only issues values in sequence.
  write_prepress_json(out, PagoraPrepressOptions{});
  out.null();
  out.end_array();
  EXPECT_EQ(out.text(),
            R"([{"bleedMm":0,"cropMarks":false,"registrationMarks":false,"colorBars":false,"foldMarks":false,)"
            R"("creepCompensationMaxMicrons":0},null])");
}

}  // namespace
}  // namespace pagora
