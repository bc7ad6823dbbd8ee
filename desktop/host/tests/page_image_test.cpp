/*
 * Checks how a renderer result becomes a rendered page: the bytes go into a base64 data URL, a
 * missing mime type or length falls back, and blocked or incomplete results become error codes.
 * rendered builds a complete result for page 3 at 200 by 260 pixels, which each test then alters.
 * error_of turns either outcome into text so tests can compare it.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <memory>
#include <string>

#include "page_image_commands.hpp"

namespace pagora::desktop {
namespace {

pdf_render::RenderPageResult rendered(std::vector<std::uint8_t> png) {
  pdf_render::RenderPageResult result;
  result.page_index = 3;
  result.png = std::move(png);
  result.width_px = 200;
  result.height_px = 260;
  result.mime_type = "image/png";
  // byte_len follows the bytes given, so each altered result stays consistent.
  result.byte_len = result.png->size();
  return result;
}

std::string error_of(pdf_render::RenderPageResult result, std::string_view word) {
  auto page = rendered_page_from_result(std::move(result), 3, word);
  return page ? std::string("<rendered>") : page.error();
}

TEST(RenderedPage, CarriesTheImageAsABase64DataUrl) {
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x10};
  auto page = rendered_page_from_result(rendered(png), 3, "reading");
  ASSERT_TRUE(page.has_value()) << page.error();
  EXPECT_EQ(page->page_index, 3u);
  EXPECT_EQ(page->width_px, 200u);
  EXPECT_EQ(page->height_px, 260u);
  EXPECT_EQ(page->mime_type, "image/png");
  EXPECT_EQ(page->byte_len, png.size());
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(page->image_data_url.starts_with(prefix));
  // The expected text is the padded base64 of the seven bytes above.
  EXPECT_EQ(page->image_data_url.substr(prefix.size()), "iVBORwD/EA==");
}

TEST(RenderedPage, DataUrlRoundTripsEveryLength) {
  // Lengths 0 to 69 cover every remainder modulo 3, so each padding case is decoded back with GLib
  // and compared. The output must be a multiple of four characters and contain no line breaks.
  for (std::size_t length = 0; length < 70; ++length) {
    std::vector<std::uint8_t> bytes(length);
    // A simple formula gives bytes that vary across positions.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::string url = data_url("image/png", bytes);
    const std::string encoded = url.substr(std::string("data:image/png;base64,").size());
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    gsize decoded_size = 0;
    const std::unique_ptr<guchar, decltype(&g_free)> decoded(g_base64_decode(encoded.c_str(), &decoded_size), g_free);
    ASSERT_EQ(decoded_size, length);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), decoded.get()));
  }
}

TEST(RenderedPage, MissingMimeTypeAndLengthFallBack) {
  auto result = rendered({1, 2, 3, 4, 5});
  result.mime_type.reset();
  result.byte_len.reset();
  auto page = rendered_page_from_result(std::move(result), 3, "thumbnail");
  ASSERT_TRUE(page.has_value());
  // Without a mime type, image/png is used, and without byte_len the byte count (5) is used.
  EXPECT_EQ(page->mime_type, "image/png");
  EXPECT_EQ(page->byte_len, 5u);
  EXPECT_TRUE(page->image_data_url.starts_with("data:image/png;base64,"));
}

// Blocked is checked first. A missing message falls back to "unknown render blocker", and the word
// passed in becomes part of the code.
TEST(RenderedPage, BlockedAndIncompleteResultsAreErrorsInStepOrder) {
  pdf_render::RenderPageResult blocked;
  blocked.blocked = true;
  blocked.message = "Page 6 is outside the document range.";
  EXPECT_EQ(error_of(blocked, "reading"), "pagora-reading-render-blocked: Page 6 is outside the document range.");
  blocked.message.reset();
  EXPECT_EQ(error_of(blocked, "thumbnail"), "pagora-thumbnail-render-blocked: unknown render blocker");

  auto no_bytes = rendered({1});
  no_bytes.png.reset();
  no_bytes.width_px.reset();
  // Missing bytes are reported ahead of the missing width also set here, and missing width ahead
  // of missing height. Unlike the blocked code, these three codes do not take the word passed in.
  EXPECT_EQ(error_of(no_bytes, "reading"), "pagora-thumbnail-render-missing-bytes");
  auto no_width = rendered({1});
  no_width.width_px.reset();
  no_width.height_px.reset();
  EXPECT_EQ(error_of(no_width, "reading"), "pagora-thumbnail-render-missing-width");
  auto no_height = rendered({1});
  no_height.height_px.reset();
  EXPECT_EQ(error_of(no_height, "reading"), "pagora-thumbnail-render-missing-height");
}

}  // namespace
}  // namespace pagora::desktop
