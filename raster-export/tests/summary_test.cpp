// Export summaries: where each field comes from.
#include <gtest/gtest.h>

#include "raster_export/summary.hpp"
#include "request_builders.hpp"
#include "sheet_rendering.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

// Passes a fixed 7 output pages and 1234 bytes, so tests can see that the summary copies these
// counts instead of computing them.
RasterExportSummary summarize(const RasterExportRequest& request, const std::filesystem::path& path = "/out.pdf") {
  auto plan = plan_raster_export(request);
  EXPECT_TRUE(plan);
  return summarize_raster_export(request, *plan, path, 7, 1234);
}

TEST(Summary, CopiesCountsAndTheWrittenFile) {
  // Five indices give source_page_count 5, while the output count and byte length come from the
  // helper's arguments.
  const auto summary = summarize(request_for(5, PagoraLayout::Auto, PagoraOrientation::Portrait));
  EXPECT_EQ(summary.output_page_count, 7u);
  EXPECT_EQ(summary.source_page_count, 5u);
  EXPECT_TRUE(summary.rasterized);
  EXPECT_EQ(summary.layout, "four_up");  // effective, not requested
  EXPECT_EQ(summary.orientation, "portrait");
  EXPECT_EQ(summary.page_order, "normal");
  EXPECT_EQ(summary.quality, "standard");
  EXPECT_EQ(summary.path, "/out.pdf");
  EXPECT_EQ(summary.byte_len, 1234u);
}

// In normal order the planned export keeps neither the binding edge nor the signature, so the
// requested 20 mm margin and 8-page signature do not reach the summary.
TEST(Summary, TakesBindingAndSignatureFromThePlan) {
  auto request = request_for(6, PagoraLayout::FourUp, PagoraOrientation::Portrait);
  request.binding_margin_mm = 20;
  request.signature_page_count = 8;
  auto summary = summarize(request);
  EXPECT_EQ(summary.binding_edge, "none");
  EXPECT_EQ(summary.binding_margin_mm, 0u);
  EXPECT_EQ(summary.signature_page_count, std::nullopt);

  // Saddle stitch turns the FourUp portrait request into two-up landscape. Six pages padded to the
  // 8-page signature give 2 blanks.
  request.page_order = PagoraPageOrder::SaddleStitch;
  request.binding_edge = PagoraBindingEdge::Mirrored;
  request.quality = ExportQuality::High;
  summary = summarize(request);
  EXPECT_EQ(summary.signature_page_count, 8u);
  EXPECT_EQ(summary.layout, "two_up");
  EXPECT_EQ(summary.orientation, "landscape");
  EXPECT_EQ(summary.page_order, "saddle_stitch");
  EXPECT_EQ(summary.binding_edge, "mirrored");
  EXPECT_EQ(summary.binding_margin_mm, 20u);
  EXPECT_EQ(summary.blank_page_count, 2u);
  EXPECT_EQ(summary.quality, "high");
}

TEST(Summary, PageOrderWordsAreSnakeCase) {
  auto request = request_for(4, PagoraLayout::TwoUp, PagoraOrientation::Portrait, PagoraPageOrder::OddEven);
  EXPECT_EQ(summarize(request).page_order, "odd_even");
  request.page_order = PagoraPageOrder::SideStitch;
  EXPECT_EQ(summarize(request).page_order, "side_stitch");
}

// Path bytes that are not valid UTF-8 come out as U+FFFD, whose UTF-8 bytes are EF BF BD.
TEST(Summary, PathBytesThatAreNotUtf8BecomeReplacementCharacters) {
  const auto request = request_for(2, PagoraLayout::TwoUp, PagoraOrientation::Portrait);
  // The valid two-byte sequence C3 A9 is kept, while the lone E9 byte is replaced.
  EXPECT_EQ(summarize(request, "/tmp/\xC3\xA9t\xE9.pdf").path, "/tmp/\xC3\xA9t\xEF\xBF\xBD.pdf");
  // A four-byte sequence cut short after three bytes becomes a single replacement character.
  EXPECT_EQ(summarize(request, "/a\xF0\x9F\x98.pdf").path, "/a\xEF\xBF\xBD.pdf");
  // ED A0 80 would encode a UTF-16 surrogate, which UTF-8 forbids, so each of its three bytes is
  // replaced separately.
  EXPECT_EQ(summarize(request, "/a\xED\xA0\x80").path, "/a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pagora::raster
