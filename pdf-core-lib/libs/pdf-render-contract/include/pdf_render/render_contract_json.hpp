// Compact JSON form of the contract records, appended to a text buffer.
#pragma once

#include <expected>
#include <string>

#include <pdf_render/render_request.hpp>

namespace pdf_render {

// Each appends the record to `out`; on failure `out` keeps what it held and the error
// describes why.
std::expected<void, std::string> write_render_viewport_json(std::string& out, const RenderViewport& viewport);
std::expected<void, std::string> write_render_request_json(std::string& out, const RenderRequest& request);
std::expected<void, std::string> write_render_envelope_json(std::string& out, const RenderEnvelope& envelope);

}  // namespace pdf_render
