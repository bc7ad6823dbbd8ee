/*
 * Serialises render viewports, requests and envelopes as compact JSON with a fixed key order,
 * nesting the viewport in the request and the request in the envelope. Each public function writes
 * into a fresh Writer and appends the finished text to the caller's string. A thrown exception's
 * message becomes the error.
 */
#include "pdf_render/render_contract_json.hpp"

#include <cmath>
#include <exception>

#include <pagora/json/float_text.hpp>
#include <pagora/json/writer.hpp>

namespace pdf_render {
namespace {

using pagora::json::Writer;

void write_viewport(Writer& w, const RenderViewport& viewport) {
  w.begin_object();
  w.key("max_edge_px");
  w.uint(viewport.max_edge_px);
  w.key("scale");
  // Finite scales go through float_text, which keeps a whole value's decimal place: 1.0f writes
  // 1.0, not 1.
  if (std::isfinite(viewport.scale)) {
    w.raw(pagora::json::float_text(viewport.scale));
  } else {
    w.null();  // NaN and the infinities have no JSON number
  }
  w.key("rotation_degrees");
  w.sint(viewport.rotation_degrees);
  w.key("background_rgba");
  w.begin_array();
  // Four channels as separate unsigned numbers; the default opaque white writes [255,255,255,255].
  for (const auto channel : viewport.background_rgba) w.uint(channel);
  w.end_array();
  w.end_object();
}

void write_request(Writer& w, const RenderRequest& request) {
  w.begin_object();
  w.key("schema_version");
  w.uint(request.schema_version);
  w.key("owner");
  w.string(request.owner);
  w.key("platform");
  w.string(json_word(request.platform));
  w.key("target_kind");
  w.string(json_word(request.target_kind));
  w.key("page_index");
  w.uint(request.page_index);
  w.key("viewport");
  write_viewport(w, request.viewport);
  w.key("pixel_format");
  w.string(json_word(request.pixel_format));
  w.end_object();
}

void write_envelope(Writer& w, const RenderEnvelope& envelope) {
  w.begin_object();
  w.key("schema_version");
  w.uint(envelope.schema_version);
  w.key("owner");
  w.string(envelope.owner);
  w.key("status");
  w.string(json_word(envelope.status));
  w.key("request");
  write_request(w, envelope.request);
  w.key("blocker");
  // An absent blocker is written as an explicit null, so the key is always present.
  if (envelope.blocker) {
    w.string(json_word(*envelope.blocker));
  } else {
    w.null();
  }
  w.end_object();
}

// Runs `write` on a fresh writer and appends its text; running out of memory is the one way
// writing can fail.
template <typename Record, typename Write>
std::expected<void, std::string> append_json(std::string& out, const Record& record, Write write) {
  try {
    Writer w;
    write(w, record);
    // Text is appended only after the whole record is written, so a throw mid-record leaves no
    // partial object in `out`; earlier content such as a prefix is kept.
    out += w.text();
    return {};
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace

std::expected<void, std::string> write_render_viewport_json(std::string& out, const RenderViewport& viewport) {
  return append_json(out, viewport, write_viewport);
}

std::expected<void, std::string> write_render_request_json(std::string& out, const RenderRequest& request) {
  return append_json(out, request, write_request);
}

std::expected<void, std::string> write_render_envelope_json(std::string& out, const RenderEnvelope& envelope) {
  return append_json(out, envelope, write_envelope);
}

}  // namespace pdf_render
