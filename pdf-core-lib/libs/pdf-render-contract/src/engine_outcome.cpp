/*
 * Builds the two engine outcomes from a request. One is a blocked record with a message, an
 * optional engine name and a blocker. The other is a rendered record holding PNG bytes, pixel size
 * and dpi. Fields not assigned here, such as owner, schema version and mime type, keep the types'
 * defaults.
 */
#include "pdf_render/engine_outcome.hpp"

#include <utility>

namespace pdf_render {

EngineBlocked engine_blocked_result(const RenderRequest& request, RenderBlocker blocker,
                                    std::optional<std::string> engine, std::string_view message) {
  EngineBlocked blocked;
  blocked.message = std::string(message);
  blocked.engine = std::move(engine);
  blocked.request = request;
  blocked.blocker = blocker;
  return blocked;
}

EngineRendered engine_rendered_result(const RenderRequest& request, std::vector<std::uint8_t> png,
                                      std::uint32_t width_px, std::uint32_t height_px, std::uint32_t dpi) {
  EngineRendered rendered;
  // Read before the move below, which leaves png empty.
  rendered.byte_len = png.size();
  rendered.png = std::move(png);
  rendered.request = request;
  rendered.width_px = width_px;
  rendered.height_px = height_px;
  rendered.dpi = dpi;
  return rendered;
}

}  // namespace pdf_render
