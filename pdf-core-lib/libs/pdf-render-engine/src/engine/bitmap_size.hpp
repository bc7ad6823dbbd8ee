// The pixel size of a rendered page.
#pragma once

#include <cstdint>

namespace pdf_render {

struct BitmapSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// dpi / 72 pixels per point, reduced so that neither edge exceeds `max_edge_px`; one scale for
// both edges, so proportions are kept. Rounded half away from zero, saturated to 32 bits, NaN
// as 0. The caller rejects sizes below 1.
BitmapSize bitmap_size_for_page(float width_pt, float height_pt, std::uint32_t max_edge_px, std::uint32_t dpi);

}  // namespace pdf_render
