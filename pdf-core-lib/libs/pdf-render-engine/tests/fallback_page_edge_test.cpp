/*
 * Checks a page whose crop rectangle lies past its 600 by 800 size. The first test keeps the real
 * PDFium binding, swaps in a fake fallback renderer, and checks that the page reaches it once and
 * that the fake's refusal becomes the page result. The second renders with the default backends
 * for each purpose and checks the size, PNG header and dpi against purpose_limits. Each test skips
 * itself when the tool it needs is absent.
 */
#include <gtest/gtest.h>

#include <pdf_render/session.hpp>

#include "engine/engine.hpp"
#include "session/render_session_private.hpp"
#include "test_pdf.hpp"

// A page that PDFium gives no size goes to the external renderers, whose images keep to the
// same edge as PDFium's would.
namespace pdf_render {
namespace {

std::vector<std::uint8_t> crop_outside_media() {
  return testing_support::make_pdf_with_crop_box({600, 800}, {1000, 1000, 1200, 1300});
}

TEST(FallbackPageEdge, PdfiumHandsTheUnsizedPageToTheFallback) {
  // bind is called here only to learn whether PDFium is present.
  if (!default_engine_backends().bind()) GTEST_SKIP() << "no PDFium to bind";
  int fallback_calls = 0;
  const EngineBackends backends{default_engine_backends().bind,
                                [&](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t,
                                    std::uint64_t) {
                                  ++fallback_calls;
                                  // A fixed refusal message lets the test see that the fallback's
                                  // result, not PDFium's, reached the caller.
                                  return EngineOutcome(std::unexpected(engine_blocked_result(
                                      request, RenderBlocker::PixelEngineFailed, "fake", "fallback reached")));
                                }};
  RenderSession session;
  session.bytes = crop_outside_media();
  session.page_count = 1;
  const auto result = render_session_page_with(session, 0, RenderPurpose::Thumbnail, backends);
  EXPECT_EQ(fallback_calls, 1);
  EXPECT_EQ(result.message, "fallback reached");
}

TEST(FallbackPageEdge, EveryPurposeKeepsToItsEdge) {
  RenderSession session;
  session.bytes = crop_outside_media();
  session.page_count = 1;
  for (const auto purpose : {RenderPurpose::Thumbnail, RenderPurpose::ReadingPage, RenderPurpose::ExportStandard,
                             RenderPurpose::ExportHigh}) {
    const auto limits = purpose_limits(purpose);
    SCOPED_TRACE(limits.max_edge_px);
    const auto result = render_session_page(session, 0, purpose);
    // Only a launch failure skips; any other refusal fails at the assertion below.
    if (result.blocked && result.message && result.message->starts_with("Failed to launch")) {
      GTEST_SKIP() << "no external renderer: " << *result.message;
    }
    ASSERT_FALSE(result.blocked) << result.message.value_or("");
    ASSERT_TRUE(result.width_px && result.height_px && result.png);
    EXPECT_LE(*result.width_px, limits.max_edge_px);
    EXPECT_LE(*result.height_px, limits.max_edge_px);
    // The encoded PNG must really have the reported dimensions, not just claim them.
    const auto header = testing_support::png_header(*result.png);
    EXPECT_EQ(header.width, *result.width_px);
    EXPECT_EQ(header.height, *result.height_px);
    EXPECT_EQ(result.dpi, limits.dpi);
  }
}

}  // namespace
}  // namespace pdf_render
