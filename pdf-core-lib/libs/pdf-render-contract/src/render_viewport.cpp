/*
 * Builds a default viewport with the given edge, raising 0 to 1.
 */
#include "pdf_render/render_request.hpp"

namespace pdf_render {

RenderViewport viewport_for_max_edge(std::uint32_t edge) {
  RenderViewport viewport;
  viewport.max_edge_px = edge == 0 ? 1 : edge;
  return viewport;
}

}  // namespace pdf_render
