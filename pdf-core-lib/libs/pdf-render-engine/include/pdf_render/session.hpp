// Render sessions: open a PDF held in memory, then render its pages for a purpose.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <pdf_render/render_contract.hpp>

namespace pdf_render {

// Counts the pages of `bytes` and keeps them in a session. Fails with the count's message and
// blocker (empty bytes, PDFium unavailable, a document PDFium cannot open).
std::expected<RenderSession, RenderSessionError> open_render_session(std::vector<std::uint8_t> bytes,
                                                                     std::optional<std::string> name,
                                                                     RenderPlatform platform);

// Renders one page within the purpose's limits. Never fails otherwise than by a blocked result.
// Safe to call from any thread; PDFium work is serialised inside.
RenderPageResult render_session_page(const RenderSession& session, std::uint32_t page_index, RenderPurpose purpose);

// A blocked result for `request`, carrying the session's name and the envelope's text.
RenderPageResult blocked_render_result(const RenderSession& session, const RenderRequest& request,
                                       RenderBlocker blocker, std::string message);

// The envelope's JSON text; a writer failure yields a fixed fallback text instead.
std::string render_envelope_json(const RenderEnvelope& envelope);

}  // namespace pdf_render
