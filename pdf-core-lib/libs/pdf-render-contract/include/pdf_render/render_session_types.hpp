// A document held for rendering, and what a caller gets back for one page of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pdf_render/render_enums.hpp>

namespace pdf_render {

struct RenderSession {
  std::vector<std::uint8_t> bytes;  // the whole PDF file
  std::optional<std::string> name;  // copied into every result
  std::uint32_t page_count = 0;     // page indices below it go to the engine
  RenderPlatform platform = RenderPlatform::Desktop;
};

struct RenderSessionError {
  std::string message;
  RenderBlocker blocker;
};

// Rendered: png, width_px, height_px, dpi, mime_type and byte_len are set, blocker and message
// absent. Blocked: the reverse. page_index, blocked and envelope_json are always set.
struct RenderPageResult {
  std::uint32_t page_index = 0;
  bool blocked = false;
  std::optional<RenderBlocker> blocker;
  std::optional<std::string> message;
  std::optional<std::string> document_name;
  std::optional<std::vector<std::uint8_t>> png;
  std::optional<std::uint32_t> width_px;
  std::optional<std::uint32_t> height_px;
  std::optional<std::uint32_t> dpi;
  std::optional<std::string> mime_type;
  std::optional<std::uint64_t> byte_len;
  std::string envelope_json;
};

}  // namespace pdf_render
