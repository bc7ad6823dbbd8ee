/*
 * Checks the contract helpers: viewport defaults and the 0-to-1 edge rule, the per-purpose limit
 * table, and what the two engine result builders copy and set.
 */
#include <gtest/gtest.h>

#include <pdf_render/render_contract.hpp>

namespace pdf_render {
namespace {

TEST(ViewportForMaxEdge, ZeroBecomesOneOthersPassThrough) {
  EXPECT_EQ(viewport_for_max_edge(0).max_edge_px, 1u);
  EXPECT_EQ(viewport_for_max_edge(1).max_edge_px, 1u);
  EXPECT_EQ(viewport_for_max_edge(260).max_edge_px, 260u);
  // The largest edge passes through unchanged; only 0 is adjusted.
  EXPECT_EQ(viewport_for_max_edge(4294967295u).max_edge_px, 4294967295u);
  const RenderViewport viewport = viewport_for_max_edge(1800);
  EXPECT_EQ(viewport.scale, 1.0f);
  EXPECT_EQ(viewport.rotation_degrees, 0);
  EXPECT_EQ(viewport.background_rgba, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

struct PurposeRow {
  RenderPurpose purpose;
  RenderPurposeLimits limits;
};

// Indexes by the enum's integer value, so the names must follow the enumerators' order starting at
// 0.
const char* purpose_word(RenderPurpose purpose) {
  static const char* const kNames[] = {"Thumbnail", "ReadingPage", "ExportStandard", "ExportHigh"};
  return kNames[static_cast<int>(purpose)];
}

std::string purpose_name(const testing::TestParamInfo<PurposeRow>& info) { return purpose_word(info.param.purpose); }

void PrintTo(const PurposeRow& row, std::ostream* os) { *os << purpose_word(row.purpose); }

class PurposeTable : public testing::TestWithParam<PurposeRow> {};

TEST_P(PurposeTable, YieldsItsRow) { EXPECT_EQ(purpose_limits(GetParam().purpose), GetParam().limits); }

// Byte counts are written out: 1048576 is 1 MiB, 100663296 is 96 MiB, 201326592 is 192 MiB.
INSTANTIATE_TEST_SUITE_P(
    AllPurposes, PurposeTable,
    testing::Values(PurposeRow{RenderPurpose::Thumbnail, {RenderTargetKind::Thumbnail, 72, 260, 1048576}},
                    PurposeRow{RenderPurpose::ReadingPage, {RenderTargetKind::PagePreview, 144, 1600, 16777216}},
                    PurposeRow{RenderPurpose::ExportStandard, {RenderTargetKind::PagePreview, 144, 1200, 100663296}},
                    PurposeRow{RenderPurpose::ExportHigh, {RenderTargetKind::PagePreview, 216, 1800, 201326592}}),
    purpose_name);

TEST(EngineBlockedResult, CopiesRequestAndMessageAndSetsConstants) {
  RenderRequest request;
  request.page_index = 7;
  std::string message = "PDFium could not load page 8: Unknown";
  const EngineBlocked blocked = engine_blocked_result(request, RenderBlocker::PageUnavailable, "pdfium", message);
  // Cleared after the call to show the result holds its own copy of the message.
  message.clear();
  EXPECT_EQ(blocked.message, "PDFium could not load page 8: Unknown");
  EXPECT_EQ(blocked.engine, "pdfium");
  EXPECT_EQ(blocked.request, request);
  // Owner and schema version are never passed in; they come from EngineBlocked's defaults.
  EXPECT_EQ(blocked.owner, "pdf-core-lib/libs/pdf-render-contract");
  EXPECT_EQ(blocked.schema_version, 1u);
  EXPECT_EQ(blocked.blocker, RenderBlocker::PageUnavailable);
}

TEST(EngineRenderedResult, TakesLengthFromPng) {
  // A 42-byte vector of zeros; byte_len must equal its size, and the mime type comes from the
  // type's default.
  const EngineRendered rendered = engine_rendered_result(RenderRequest{}, std::vector<std::uint8_t>(42), 3, 4, 144);
  EXPECT_EQ(rendered.byte_len, 42u);
  EXPECT_EQ(rendered.mime_type, "image/png");
  EXPECT_EQ(rendered.width_px, 3u);
  EXPECT_EQ(rendered.height_px, 4u);
  EXPECT_EQ(rendered.dpi, 144u);
}

}  // namespace
}  // namespace pdf_render
