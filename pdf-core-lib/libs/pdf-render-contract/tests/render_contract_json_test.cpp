/*
 * Checks the JSON text of envelopes, requests and viewports byte for byte. It covers every blocker
 * word, string escaping, the 32-bit page index limit, appending after existing text, and how float
 * scales are written, including null for NaN and the infinities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <pdf_render/render_contract.hpp>

#include "printable.hpp"

namespace pdf_render {
namespace {

// Records a failed write as a test failure but still returns whatever text was appended, so the
// comparison that follows shows it.
std::string envelope_text(const RenderEnvelope& envelope) {
  std::string out;
  EXPECT_TRUE(write_render_envelope_json(out, envelope).has_value());
  return out;
}

std::string viewport_text(const RenderViewport& viewport) {
  std::string out;
  EXPECT_TRUE(write_render_viewport_json(out, viewport).has_value());
  return out;
}

// Only status, target kind and edge are set; the expected text shows the defaults: schema version
// 1, the owner path, desktop platform, scale 1.0, white background and a null blocker.
TEST(RenderEnvelopeJson, RenderedThumbnailByteForByte) {
  RenderEnvelope envelope;
  envelope.status = RenderStatus::Rendered;
  envelope.request.platform = RenderPlatform::Desktop;
  envelope.request.target_kind = RenderTargetKind::Thumbnail;
  envelope.request.page_index = 0;
  envelope.request.viewport = viewport_for_max_edge(260);
  EXPECT_EQ(envelope_text(envelope),
            R"({"schema_version":1,"owner":"pdf-core-lib/libs/pdf-render-contract","status":"rendered",)"
            R"("request":{"schema_version":1,"owner":"pdf-core-lib/libs/pdf-render-contract","platform":"desktop",)"
            R"("target_kind":"thumbnail","page_index":0,"viewport":{"max_edge_px":260,"scale":1.0,)"
            R"("rotation_degrees":0,"background_rgba":[255,255,255,255]},"pixel_format":"rgba8"},"blocker":null})");
}

TEST(RenderEnvelopeJson, BlockerWordsAndStatus) {
  RenderEnvelope envelope;
  envelope.status = RenderStatus::Blocked;
  envelope.blocker = RenderBlocker::PageUnavailable;
  const std::string text = envelope_text(envelope);
  EXPECT_NE(text.find(R"("status":"blocked")"), std::string::npos);
  EXPECT_TRUE(text.ends_with(R"("blocker":"page_unavailable"})")) << text;

  // One row per blocker word, so every case of json_word for blockers is checked; the envelope is
  // reused and only its blocker changes.
  const std::pair<RenderBlocker, const char*> words[] = {
      {RenderBlocker::PixelEngineMissing, "pixel_engine_missing"},
      {RenderBlocker::PixelEngineUnavailable, "pixel_engine_unavailable"},
      {RenderBlocker::PixelEngineFailed, "pixel_engine_failed"},
      {RenderBlocker::DocumentNotOpen, "document_not_open"},
      {RenderBlocker::PageUnavailable, "page_unavailable"},
      {RenderBlocker::OutputInvalid, "output_invalid"},
      {RenderBlocker::MemoryBudgetExceeded, "memory_budget_exceeded"},
  };
  for (const auto& [blocker, word] : words) {
    envelope.blocker = blocker;
    EXPECT_TRUE(envelope_text(envelope).ends_with(std::string("\"blocker\":\"") + word + "\"}")) << word;
  }
}

TEST(RenderRequestJson, EnumerationWordsAndOwnerEscapes) {
  RenderRequest request;
  request.platform = RenderPlatform::Validation;
  request.target_kind = RenderTargetKind::ValidationSnapshot;
  // The largest 32-bit index, which must be written out in full without sign or exponent.
  request.page_index = 4294967295u;
  // A quote, a backslash and a newline, each of which must come out escaped.
  request.owner = "a\"b\\c\n";
  // The writer appends, so the prefix must survive in front of the object.
  std::string out = "prefix:";
  ASSERT_TRUE(write_render_request_json(out, request).has_value());
  EXPECT_EQ(out,
            R"(prefix:{"schema_version":1,"owner":"a\"b\\c\n","platform":"validation",)"
            R"("target_kind":"validation_snapshot","page_index":4294967295,"viewport":{"max_edge_px":1,)"
            R"("scale":1.0,"rotation_degrees":0,"background_rgba":[255,255,255,255]},"pixel_format":"rgba8"})");

  request.platform = RenderPlatform::Android;
  request.target_kind = RenderTargetKind::PageViewport;
  // Cleared so the second check sees only the new object.
  out.clear();
  ASSERT_TRUE(write_render_request_json(out, request).has_value());
  EXPECT_NE(out.find(R"("platform":"android","target_kind":"page_viewport")"), std::string::npos) << out;
}

struct ScaleCase {
  float scale;
  const char* text;
};

// Prints a case as its scale in gtest messages.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << pagora::testing_text::shortest(c.scale); }

class ViewportScaleJson : public testing::TestWithParam<ScaleCase> {};

// Only the scale varies; edge 10 and the other defaults fix the rest of the expected text.
TEST_P(ViewportScaleJson, ShortestRoundTripOrNull) {
  RenderViewport viewport = viewport_for_max_edge(10);
  viewport.scale = GetParam().scale;
  EXPECT_EQ(viewport_text(viewport), std::string(R"({"max_edge_px":10,"scale":)") + GetParam().text +
                                         R"(,"rotation_degrees":0,"background_rgba":[255,255,255,255]})");
}

// 0.33333334 is the shortest text that reads back as the same float as 1/3; -0.0 keeps its sign;
// the three non-finite values all write null.
INSTANTIATE_TEST_SUITE_P(
    Scales, ViewportScaleJson,
    testing::Values(ScaleCase{1.0f, "1.0"}, ScaleCase{0.5f, "0.5"}, ScaleCase{2.0f, "2.0"},
                    ScaleCase{-3.0f, "-3.0"}, ScaleCase{0.1f, "0.1"}, ScaleCase{1.0f / 3.0f, "0.33333334"},
                    ScaleCase{0.0f, "0.0"}, ScaleCase{-0.0f, "-0.0"},
                    // Whole values keep ".0" however large; fractions are written out without an exponent.
                    ScaleCase{1e5f, "100000.0"}, ScaleCase{1e6f, "1000000.0"}, ScaleCase{1e10f, "10000000000.0"},
                    ScaleCase{120000.0f, "120000.0"}, ScaleCase{1e20f, "100000000000000000000.0"},
                    ScaleCase{1.5e-7f, "0.00000015"},
                    ScaleCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                    ScaleCase{std::numeric_limits<float>::infinity(), "null"},
                    ScaleCase{-std::numeric_limits<float>::infinity(), "null"}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return "case" + std::to_string(info.index); });

// Edge 0 is raised to 1 by viewport_for_max_edge; rotation is written signed and each channel as
// its own number.
TEST(ViewportJson, NegativeRotationAndBackground) {
  RenderViewport viewport = viewport_for_max_edge(0);
  viewport.rotation_degrees = -90;
  viewport.background_rgba = {0, 12, 255, 128};
  EXPECT_EQ(viewport_text(viewport),
            R"({"max_edge_px":1,"scale":1.0,"rotation_degrees":-90,"background_rgba":[0,12,255,128]})");
}

}  // namespace
}  // namespace pdf_render
