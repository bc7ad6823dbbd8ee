/*
 * Renders one page of the open document as a data URL for the front end. The two commands share
 * render_open_page, which builds a new pdf_render session from the document for each call.
 * rendered_page_from_result then checks the render result and base64-encodes the image. The word
 * argument names the command in error codes.
 */
#include "page_image_commands.hpp"

#include <glib.h>

#include <pdf_render/session.hpp>

namespace pagora::desktop {
namespace {

std::expected<DesktopRenderedPage, std::string> render_open_page(PagoraDesktopState& state, std::uint32_t page_index,
                                                                 pdf_render::RenderPurpose purpose,
                                                                 std::string_view word) {
  auto access = state.lock_document();
  if (!access) return std::unexpected(std::move(access.error()));
  const OpenPdfDocument* document = access->document();
  // The error code includes the command's word, for example pagora-thumbnail-document-not-open.
  if (document == nullptr) return std::unexpected("pagora-" + std::string(word) + "-document-not-open");
  // The access stays alive until this call returns, so the whole render reads the document while
  // the lock is held.
  return render_page_image(*document, page_index, purpose, word);
}

}  // namespace

std::expected<DesktopRenderedPage, std::string> render_thumbnail(PagoraDesktopState& state, std::uint32_t page_index) {
  return render_open_page(state, page_index, pdf_render::RenderPurpose::Thumbnail, "thumbnail");
}

std::expected<DesktopRenderedPage, std::string> render_reading_page(PagoraDesktopState& state,
                                                                    std::uint32_t page_index) {
  return render_open_page(state, page_index, pdf_render::RenderPurpose::ReadingPage, "reading");
}

std::expected<DesktopRenderedPage, std::string> render_page_image(const OpenPdfDocument& document,
                                                                  std::uint32_t page_index,
                                                                  pdf_render::RenderPurpose purpose,
                                                                  std::string_view word) {
  const pdf_render::RenderSession session{document.bytes, document.name, document.page_count,
                                          pdf_render::RenderPlatform::Desktop};
  return rendered_page_from_result(pdf_render::render_session_page(session, page_index, purpose), page_index, word);
}

std::expected<DesktopRenderedPage, std::string> rendered_page_from_result(pdf_render::RenderPageResult result,
                                                                          std::uint32_t page_index,
                                                                          std::string_view word) {
  // A blocked render is an error that names the command. It carries the renderer's message, or a
  // fixed fallback when there is none.
  if (result.blocked) {
    return std::unexpected("pagora-" + std::string(word) +
                           "-render-blocked: " + result.message.value_or("unknown render blocker"));
  }
  // These three name the thumbnail for both purposes.
  if (!result.png) return std::unexpected(std::string("pagora-thumbnail-render-missing-bytes"));
  if (!result.width_px) return std::unexpected(std::string("pagora-thumbnail-render-missing-width"));
  if (!result.height_px) return std::unexpected(std::string("pagora-thumbnail-render-missing-height"));
  DesktopRenderedPage page;
  page.page_index = page_index;
  page.width_px = *result.width_px;
  page.height_px = *result.height_px;
  // A missing MIME type falls back to PNG. A missing byte length falls back to the size of the
  // bytes actually returned.
  page.mime_type = result.mime_type.value_or("image/png");
  page.byte_len = result.byte_len.value_or(result.png->size());
  page.image_data_url = data_url(page.mime_type, *result.png);
  return page;
}

std::string data_url(std::string_view mime_type, const std::vector<std::uint8_t>& bytes) {
  std::string url = "data:" + std::string(mime_type) + ";base64,";
  const std::size_t prefix = url.size();
  // Room that g_base64_encode_step documents for its output, plus the close.
  url.resize(prefix + (bytes.size() / 3 + 1) * 4 + 4);
  // state and save carry the leftover input bytes from the step call to the close call, and both
  // must start at zero.
  gint state = 0;
  gint save = 0;
  auto* out = reinterpret_cast<gchar*>(url.data() + prefix);
  gsize written = g_base64_encode_step(bytes.data(), bytes.size(), FALSE, out, &state, &save);
  // For 10 bytes, the step call encodes 9 bytes as 12 characters. The close call then writes the
  // last byte as 4 characters with "==" padding, for 16 in all.
  written += g_base64_encode_close(FALSE, out + written, &state, &save);
  // Drops the unused reserved room, so the URL ends exactly at the encoded text.
  url.resize(prefix + written);
  return url;
}

}  // namespace pagora::desktop
