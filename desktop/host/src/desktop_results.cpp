/*
 * Writes the document state and rendered page records as JSON objects with camelCase keys, in a
 * fixed field order. Each function builds its own writer and returns the finished text.
 */
#include "desktop_results.hpp"

#include "pagora/json/writer.hpp"

namespace pagora::desktop {
namespace {

// An empty optional is written as an explicit null, so every key is always present in the object.
void optional_string(json::Writer& out, std::string_view key, const std::optional<std::string>& value) {
  out.key(key);
  if (value) {
    out.string(*value);
  } else {
    out.null();
  }
}

}  // namespace

std::string write_document_state_json(const DesktopDocumentState& state) {
  json::Writer out;
  out.begin_object();
  out.key("status");
  out.string(state.status);
  optional_string(out, "name", state.name);
  optional_string(out, "path", state.path);
  out.key("pageCount");
  out.uint(state.page_count);
  optional_string(out, "error", state.error);
  out.end_object();
  return out.take();
}

std::string write_rendered_page_json(const DesktopRenderedPage& page) {
  json::Writer out;
  out.begin_object();
  out.key("pageIndex");
  out.uint(page.page_index);
  out.key("widthPx");
  out.uint(page.width_px);
  out.key("heightPx");
  out.uint(page.height_px);
  out.key("mimeType");
  out.string(page.mime_type);
  out.key("byteLen");
  out.uint(page.byte_len);
  out.key("imageDataUrl");
  out.string(page.image_data_url);
  out.end_object();
  return out.take();
}

}  // namespace pagora::desktop
