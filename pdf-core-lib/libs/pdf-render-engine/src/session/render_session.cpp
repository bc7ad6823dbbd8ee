/*
 * Keeps a PDF's bytes together with its page count and platform, and turns page render calls into
 * the engine's request and result types. `open_render_session` counts pages once through the
 * engine. Each page render builds its request from the purpose's limits and rejects empty bytes or
 * an out-of-range page before calling the engine. Both success and failure results carry a JSON
 * envelope produced by `render_envelope_json`.
 */
#include "pdf_render/session.hpp"

#include <string>
#include <utility>

#include "../engine/engine.hpp"
#include "render_session_private.hpp"

namespace pdf_render {

std::expected<RenderSession, RenderSessionError> open_render_session(std::vector<std::uint8_t> bytes,
                                                                     std::optional<std::string> name,
                                                                     RenderPlatform platform) {
  auto count = engine_count_pages(bytes);
  // A document the engine cannot count pages for yields no session; the engine's message and
  // blocker are passed through unchanged.
  if (!count) return std::unexpected(RenderSessionError{std::move(count.error().message), count.error().blocker});
  RenderSession session;
  session.bytes = std::move(bytes);
  session.name = std::move(name);
  session.page_count = *count;
  session.platform = platform;
  return session;
}

RenderRequest session_render_request(const RenderSession& session, std::uint32_t page_index, RenderPurpose purpose) {
  const RenderPurposeLimits limits = purpose_limits(purpose);
  RenderRequest request;
  request.platform = session.platform;
  request.target_kind = limits.target_kind;
  request.page_index = page_index;
  // Only the longest edge is bounded here; the purpose's DPI and PNG byte budget are passed
  // separately to the engine.
  request.viewport = viewport_for_max_edge(limits.max_edge_px);
  return request;
}

RenderPageResult render_session_page_with(const RenderSession& session, std::uint32_t page_index,
                                          RenderPurpose purpose, const EngineBackends& backends) {
  const RenderPurposeLimits limits = purpose_limits(purpose);
  const RenderRequest request = session_render_request(session, page_index, purpose);

  // Checked before the page range so that an empty document reports DocumentNotOpen rather than
  // PageUnavailable.
  if (session.bytes.empty()) {
    return blocked_render_result(session, request, RenderBlocker::DocumentNotOpen,
                                 "PDF bytes are empty for this render session.");
  }
  if (page_index >= session.page_count) {
    return blocked_render_result(session, request, RenderBlocker::PageUnavailable,
                                 "Page " + std::to_string(std::uint64_t{page_index} + 1) +
                                     " is outside the document range.");
  }

  auto outcome = engine_render_page(session.bytes, request, limits.dpi, limits.png_byte_budget, backends);
  if (!outcome) {
    return blocked_render_result(session, request, outcome.error().blocker, std::move(outcome.error().message));
  }

  RenderPageResult result;
  result.page_index = page_index;
  result.blocked = false;
  result.document_name = session.name;
  result.width_px = outcome->width_px;
  result.height_px = outcome->height_px;
  result.dpi = outcome->dpi;
  result.mime_type = "image/png";
  result.byte_len = outcome->png.size();
  result.png = std::move(outcome->png);
  RenderEnvelope envelope;
  envelope.status = RenderStatus::Rendered;
  envelope.request = request;
  result.envelope_json = render_envelope_json(envelope);
  return result;
}

RenderPageResult render_session_page(const RenderSession& session, std::uint32_t page_index, RenderPurpose purpose) {
  return render_session_page_with(session, page_index, purpose, default_engine_backends());
}

// Width, height, DPI and PNG are left at their defaults; only the blocker, message, name and
// envelope are filled in.
RenderPageResult blocked_render_result(const RenderSession& session, const RenderRequest& request,
                                       RenderBlocker blocker, std::string message) {
  RenderEnvelope envelope;
  envelope.status = RenderStatus::Blocked;
  envelope.request = request;
  envelope.blocker = blocker;

  RenderPageResult result;
  result.page_index = request.page_index;
  result.blocked = true;
  result.blocker = blocker;
  result.message = std::move(message);
  result.document_name = session.name;
  result.envelope_json = render_envelope_json(envelope);
  return result;
}

std::string render_envelope_json(const RenderEnvelope& envelope) {
  std::string text;
  text.reserve(128);
  if (auto written = write_render_envelope_json(text, envelope); !written) {
    // If serialising fails, a fixed minimal object with status "blocked" and the serialiser's
    // error text is returned instead, so callers always receive some JSON.
    return std::string("{\"schemaVersion\":1,\"owner\":\"") + std::string(RENDER_CONTRACT_OWNER) +
           "\",\"status\":\"blocked\",\"serializationError\":\"" + written.error() + "\"}";
  }
  return text;
}

}  // namespace pdf_render
