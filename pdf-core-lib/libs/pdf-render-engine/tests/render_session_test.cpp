/*
 * Tests the render session layer apart from PDFium. fake_backends supplies a binder that always
 * fails and a fallback renderer that counts its calls and returns a fixed rendered result, and
 * render_session_page_with is driven through them. Parameterised cases check that empty bytes and
 * out-of-range indices are refused before any backend runs, with the exact blocked result. Other
 * tests cover a rendered page's fields and JSON, a blocker passed through from the backend, the
 * request built for each purpose, page counting in open_render_session, and the JSON of a bare
 * envelope.
 */
#include <gtest/gtest.h>

#include <pdf_render/session.hpp>

#include "session/render_session_private.hpp"
#include "test_pdf.hpp"

namespace pdf_render {
namespace {

// Backends that never reach PDFium: binding fails and the fallback answers with a fixed PNG, so
// the session logic is seen alone. `calls` counts fallback renders.
EngineBackends fake_backends(int& calls) {
  return EngineBackends{
      [] { return std::expected<BoundPdfium, std::string>(std::unexpected(std::string("no PDFium here"))); },
      [&calls](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t dpi, std::uint64_t) {
        // Counts renders, so tests can tell whether the session reached a backend at all.
        ++calls;
        // Returns a 3 x 2 result at whatever dpi the session asked for, so the dpi checks below
        // see the session's own choice.
        return EngineOutcome(engine_rendered_result(request, std::vector<std::uint8_t>(24, 7), 3, 2, dpi));
      }};
}

RenderSession session_of(std::vector<std::uint8_t> bytes, std::uint32_t page_count,
                         std::optional<std::string> name = "book.pdf") {
  return RenderSession{std::move(bytes), std::move(name), page_count, RenderPlatform::Desktop};
}

void expect_blocked_shape(const RenderPageResult& result, std::uint32_t index, RenderBlocker blocker,
                          const std::string& message) {
  EXPECT_TRUE(result.blocked);
  EXPECT_EQ(result.page_index, index);
  EXPECT_EQ(result.blocker, blocker);
  EXPECT_EQ(result.message, message);
  EXPECT_EQ(result.document_name, "book.pdf");
  // A blocked result carries none of the image fields.
  EXPECT_FALSE(result.png || result.width_px || result.height_px || result.dpi || result.mime_type || result.byte_len);
  EXPECT_NE(result.envelope_json.find(R"("status":"blocked")"), std::string::npos) << result.envelope_json;
  // The envelope must end with the blocker's JSON word, the same word json_word gives.
  EXPECT_TRUE(result.envelope_json.ends_with(std::string("\"blocker\":\"") + std::string(json_word(blocker)) + "\"}"))
      << result.envelope_json;
}

struct RefusalCase {
  const char* label;
  bool empty_bytes;
  std::uint32_t page_count;
  std::uint32_t index;
  RenderBlocker blocker;
  const char* message;
};

// Lets googletest show a failing case by its inputs instead of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << (c.empty_bytes ? "no bytes, " : "1 byte, ") << c.page_count << " pages, index " << c.index;
}

class SessionRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(SessionRefusals, BlockedWithoutTheEngine) {
  const RefusalCase& c = GetParam();
  int calls = 0;
  // A single '%' byte is enough here, because a refused request is never parsed.
  const auto session = session_of(c.empty_bytes ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{'%'},
                                  c.page_count);
  const auto result = render_session_page_with(session, c.index, RenderPurpose::ReadingPage, fake_backends(calls));
  expect_blocked_shape(result, c.index, c.blocker, c.message);
  // Refusals must happen before any backend call.
  EXPECT_EQ(calls, 0);
}

// Empty bytes are checked before the range: index 4294967295 with empty bytes still gives
// DocumentNotOpen. The last case shows that the one-based page number is formed without 32-bit
// wraparound, since 4294967295 + 1 appears as 4294967296 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionRefusals,
    testing::Values(
        RefusalCase{"empty, first", true, 5, 0, RenderBlocker::DocumentNotOpen,
                    "PDF bytes are empty for this render session."},
        RefusalCase{"empty, last index", true, 5, 4294967295u, RenderBlocker::DocumentNotOpen,
                    "PDF bytes are empty for this render session."},
        RefusalCase{"zero pages", false, 0, 0, RenderBlocker::PageUnavailable, "Page 1 is outside the document range."},
        RefusalCase{"one past the end", false, 5, 5, RenderBlocker::PageUnavailable,
                    "Page 6 is outside the document range."},
        RefusalCase{"largest index does not wrap", false, 5, 4294967295u, RenderBlocker::PageUnavailable,
                    "Page 4294967296 is outside the document range."}),
    testing_support::LabelName());

TEST(RenderSessionPage, LastPageGoesToTheEngineAndComesBackRendered) {
  int calls = 0;
  // Index 4 is the last of five pages, the upper edge of the accepted range.
  const auto session = session_of({'%', 'P'}, 5);
  const auto result = render_session_page_with(session, 4, RenderPurpose::ExportHigh, fake_backends(calls));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result.blocked);
  EXPECT_EQ(result.page_index, 4u);
  EXPECT_FALSE(result.blocker || result.message);
  EXPECT_EQ(result.document_name, "book.pdf");
  EXPECT_EQ(result.mime_type, "image/png");
  ASSERT_TRUE(result.png);
  EXPECT_EQ(result.byte_len, result.png->size());
  EXPECT_EQ(result.width_px, 3u);
  EXPECT_EQ(result.height_px, 2u);
  // This is ExportHigh's dpi, passed through unchanged by the fake.
  EXPECT_EQ(result.dpi, 216u);
  // The embedded request follows the ExportHigh row: page_preview with an 1800 px longest edge.
  // The blocker is null when the page is rendered.
  EXPECT_EQ(result.envelope_json,
            R"({"schema_version":1,"owner":"pdf-core-lib/libs/pdf-render-contract","status":"rendered",)"
            R"("request":{"schema_version":1,"owner":"pdf-core-lib/libs/pdf-render-contract","platform":"desktop",)"
            R"("target_kind":"page_preview","page_index":4,"viewport":{"max_edge_px":1800,"scale":1.0,)"
            R"("rotation_degrees":0,"background_rgba":[255,255,255,255]},"pixel_format":"rgba8"},"blocker":null})");
}

TEST(RenderSessionPage, EngineBlockPassesThroughAndNamelessSessionHasNoName) {
  const EngineBackends backends{
      [] { return std::expected<BoundPdfium, std::string>(std::unexpected(std::string("no PDFium"))); },
      [](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t, std::uint64_t) {
        // The fallback's blocked result must keep its message and blocker unchanged through the
        // session.
        return EngineOutcome(std::unexpected(engine_blocked_result(request, RenderBlocker::PixelEngineFailed,
                                                                   "mutool (mutool)", "mutool failed: boom")));
      }};
  // A session with no name gives a result with no document_name.
  const auto session = session_of({'%'}, 1, std::nullopt);
  const auto result = render_session_page_with(session, 0, RenderPurpose::Thumbnail, backends);
  EXPECT_TRUE(result.blocked);
  EXPECT_EQ(result.message, "mutool failed: boom");
  EXPECT_EQ(result.blocker, RenderBlocker::PixelEngineFailed);
  EXPECT_FALSE(result.document_name.has_value());
  EXPECT_NE(result.envelope_json.find(R"("target_kind":"thumbnail")"), std::string::npos);
}

TEST(SessionRenderRequest, FollowsThePurposeRow) {
  const auto session = session_of({'%'}, 1);
  const RenderRequest request = session_render_request(session, 3, RenderPurpose::ExportStandard);
  EXPECT_EQ(request.target_kind, RenderTargetKind::PagePreview);
  // ExportStandard's row caps the longest edge at 1200 px, against 1800 for ExportHigh.
  EXPECT_EQ(request.viewport.max_edge_px, 1200u);
  EXPECT_EQ(request.page_index, 3u);
  EXPECT_EQ(request.platform, RenderPlatform::Desktop);
  EXPECT_EQ(session_render_request(session, 0, RenderPurpose::Thumbnail).target_kind, RenderTargetKind::Thumbnail);
}

TEST(OpenRenderSession, EmptyBytesFailWithTheCountsText) {
  auto session = open_render_session({}, "a.pdf", RenderPlatform::Desktop);
  ASSERT_FALSE(session.has_value());
  // Opening reports a shorter message than the session-level refusal for empty bytes.
  EXPECT_EQ(session.error().message, "PDF bytes are empty.");
  EXPECT_EQ(session.error().blocker, RenderBlocker::DocumentNotOpen);
}

TEST(OpenRenderSession, CountsPagesAndKeepsBytesAndName) {
  const auto pdf = testing_support::make_pdf({{595.28, 841.89}, {841.89, 595.28}, {100, 50}});
  auto session = open_render_session(pdf, "three.pdf", RenderPlatform::Desktop);
  ASSERT_TRUE(session.has_value()) << session.error().message;
  EXPECT_EQ(session->page_count, 3u);
  EXPECT_EQ(session->bytes, pdf);
  EXPECT_EQ(session->name, "three.pdf");
  EXPECT_EQ(session->platform, RenderPlatform::Desktop);
}

TEST(OpenRenderSession, ZeroPageDocumentOpens) {
  auto session = open_render_session(testing_support::make_pdf({}), std::nullopt, RenderPlatform::Desktop);
  ASSERT_TRUE(session.has_value()) << session.error().message;
  // A zero-page document opens; rendering from it is refused later as PageUnavailable, as in the
  // "zero pages" case above.
  EXPECT_EQ(session->page_count, 0u);
}

TEST(RenderEnvelopeJsonText, BlockedEnvelope) {
  // Only status and blocker are set; every other field keeps its default.
  RenderEnvelope envelope;
  envelope.status = RenderStatus::Blocked;
  envelope.blocker = RenderBlocker::MemoryBudgetExceeded;
  const std::string text = render_envelope_json(envelope);
  EXPECT_TRUE(text.starts_with(R"({"schema_version":1,"owner":"pdf-core-lib/libs/pdf-render-contract","status":"blocked")"));
  EXPECT_TRUE(text.ends_with(R"("blocker":"memory_budget_exceeded"})"));
}

}  // namespace
}  // namespace pdf_render
