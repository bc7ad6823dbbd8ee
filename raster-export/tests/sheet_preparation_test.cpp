// Sheet preparation over a scripted renderer: planning, what is rendered, and the
// error texts of every failure.
#include <gtest/gtest.h>

#include "request_builders.hpp"
#include "raster_export/sheet_preparation.hpp"
#include "sheet_rendering.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

// Plans and then renders as two steps, so a test can pass in its own FakeRenderer and read its
// call log afterwards. A planner error is returned unchanged and rendering never starts.
std::expected<PreparedRasterSheets, std::string> prepare(const RasterExportRequest& request,
                                                         FakeRenderer& renderer) {
  auto plan = plan_raster_export(request);
  if (!plan) return std::unexpected(plan.error());
  // The plan is moved into rendering and cannot be used again after this call.
  return render_raster_sheets(std::move(*plan), renderer);
}

TEST(SheetPreparation, PlannerRefusalComesBeforeAnyRender) {
  RasterExportRequest request = request_for(1, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  // Empty bytes would fail the first render; the planner speaks first.
  auto prepared = prepare_raster_sheets({}, request);
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error(), "pagora-needs-at-least-two-pages: Pagora requires at least two selected pages.");

  // Three pages pass the page-count check, so the oversized margin is the refusal that surfaces.
  // The limit named in the message is 50 mm, so 51 is the smallest value refused.
  request = request_for(3, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  request.binding_edge = PagoraBindingEdge::Left;
  request.binding_margin_mm = 51;
  prepared = prepare_raster_sheets({}, request);
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error(), "pagora-binding-margin-too-large: Binding margin must be 50 mm or less.");
}

// Three pages two-up give one full sheet and a second sheet holding a single cell. The second
// sheet keeps the full two-column grid.
TEST(SheetPreparation, TwoUpLandscapeKeepsTheShortLastSide) {
  FakeRenderer renderer;
  auto prepared = prepare(request_for(3, PagoraLayout::TwoUp, PagoraOrientation::Landscape), renderer);
  ASSERT_TRUE(prepared) << prepared.error();
  ASSERT_EQ(prepared->sheets.size(), 2u);
  EXPECT_EQ(prepared->sheets[0].cells.size(), 2u);
  EXPECT_EQ(prepared->sheets[1].cells.size(), 1u);
  for (const RasterSheet& sheet : prepared->sheets) {
    EXPECT_EQ(sheet.cols, 2u);
    EXPECT_EQ(sheet.rows, 1u);
    // 842 by 595 points is A4 landscape. Every sheet, including the short one, uses it.
    EXPECT_EQ(sheet.page_width_pt, 842.0f);
    EXPECT_EQ(sheet.page_height_pt, 595.0f);
    // No binding edge was set, so the margin is zero.
    EXPECT_EQ(sheet.binding_margin_pt, 0.0f);
  }
  const RasterCell& third = prepared->sheets[1].cells[0];
  EXPECT_EQ(third.source_page_index, 2u);
  EXPECT_EQ(third.width_px, renderer.width);
  EXPECT_EQ(third.height_px, renderer.height);
  // With no script entry, the fake renderer paints page index 2 as the colour {2, 0x40, 0x80}.
  // Decoding must give back exactly those pixels.
  EXPECT_EQ(third.rgb, solid_rgb(renderer.width, renderer.height, {2, 0x40, 0x80}));
  // Each page is rendered once, in source order.
  EXPECT_EQ(renderer.calls, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(SheetPreparation, PortraitOriginalUsesA4Portrait) {
  FakeRenderer renderer;
  auto prepared = prepare(request_for(2, PagoraLayout::Original, PagoraOrientation::Portrait), renderer);
  ASSERT_TRUE(prepared) << prepared.error();
  EXPECT_EQ(prepared->sheets[0].page_width_pt, 595.0f);
  EXPECT_EQ(prepared->sheets[0].page_height_pt, 842.0f);
  EXPECT_EQ(prepared->sheets[0].cols, 1u);
}

// Six pages in saddle-stitch order fill eight slots, four sheets of two cells. The two padding
// slots stay empty.
TEST(SheetPreparation, SaddleStitchBlanksAreNotRendered) {
  FakeRenderer renderer;
  auto prepared = prepare(
      request_for(6, PagoraLayout::Auto, PagoraOrientation::Portrait, PagoraPageOrder::SaddleStitch), renderer);
  ASSERT_TRUE(prepared) << prepared.error();
  // Slots: _, 0, 1, _, 5, 2, 3, 4.
  ASSERT_EQ(prepared->sheets.size(), 4u);
  // The first slot of the first sheet is a blank, and the second slot holds a page.
  EXPECT_FALSE(prepared->sheets[0].cells[0].placed());
  EXPECT_TRUE(prepared->sheets[0].cells[1].placed());
  EXPECT_FALSE(prepared->sheets[1].cells[1].placed());
  // Renders follow slot order and skip both blanks, so page 5 is rendered before pages 2 to 4.
  EXPECT_EQ(renderer.calls, (std::vector<std::uint32_t>{0, 1, 5, 2, 3, 4}));
}

TEST(SheetPreparation, BindingMarginInPointsOnlyWithAnEdge) {
  FakeRenderer renderer;
  RasterExportRequest request = request_for(2, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  request.binding_margin_mm = 10;
  request.binding_edge = PagoraBindingEdge::Left;
  auto with_edge = prepare(request, renderer);
  ASSERT_TRUE(with_edge);
  // 10 mm becomes 10 × 72 / 25.4, about 28.35 pt. The test compares it exactly against the same
  // float expression.
  EXPECT_EQ(with_edge->sheets[0].binding_margin_pt, 10.0f * 72.0f / 25.4f);
  EXPECT_EQ(with_edge->sheets[0].binding_edge, PagoraBindingEdge::Left);

  // With the edge removed, the 10 mm still in the request has no effect and the margin becomes
  // zero.
  request.binding_edge = PagoraBindingEdge::None;
  auto without = prepare(request, renderer);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->sheets[0].binding_margin_pt, 0.0f);
}

TEST(SheetPreparation, QualityPicksTheExportPurpose) {
  EXPECT_EQ(export_render_purpose(ExportQuality::Standard), pdf_render::RenderPurpose::ExportStandard);
  EXPECT_EQ(export_render_purpose(ExportQuality::High), pdf_render::RenderPurpose::ExportHigh);
}

// One render failure: name labels the test and its printed form, result is scripted for page index
// 4, and expected is the whole error text unless it ends in ": ".
struct FailureCase {
  const char* name;
  pdf_render::RenderPageResult result;
  std::string expected;  // a prefix when it ends in ": "
};

// Lets gtest print a case by its name instead of dumping the result bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The failure is scripted for page index 4 and every message names page-5, so pages are numbered
// from one in error texts. In the decode case only the prefix is fixed, because the decoder's own
// text follows it.
const FailureCase kFailureCases[] = {
    {"BlockedWithMessage", blocked_result("PDFium could not render."),
     "pagora-render-failed-page-5: PDFium could not render."},
    {"BlockedWithoutMessage", blocked_result(std::nullopt),
     "pagora-render-failed-page-5: Render session did not produce an image."},
    {"NoImageBytes", rendered_result(std::nullopt),
     "pagora-render-failed-page-5: Render session returned no image bytes."},
    {"UndecodablePng", rendered_result(std::vector<std::uint8_t>{'G', 'I', 'F', '8'}),
     "pagora-rendered-png-decode-failed: "},
};

class SheetPreparationFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SheetPreparationFailure, NamesThePageAndStops) {
  FakeRenderer renderer;
  // Only page index 4 is scripted; every other page renders normally.
  renderer.script[4] = GetParam().result;
  auto prepared = prepare(request_for(8, PagoraLayout::TwoUp, PagoraOrientation::Landscape), renderer);
  ASSERT_FALSE(prepared);
  const std::string& expected = GetParam().expected;
  if (expected.ends_with(": ")) {
    // A prefix match also needs some text after the prefix, so the decode case cannot pass with a
    // bare prefix.
    EXPECT_TRUE(prepared.error().starts_with(expected) && prepared.error().size() > expected.size())
        << prepared.error();
  } else {
    EXPECT_EQ(prepared.error(), expected);
  }
  // Rendering stops at the failing page: pages 0 to 4 are rendered and pages 5 to 7 never are.
  EXPECT_EQ(renderer.calls, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

// Each instantiated test is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Render, SheetPreparationFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagora::raster
