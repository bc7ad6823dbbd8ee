/*
 * Turns a page size in points into a pixel size for a dpi and a maximum edge.
 */
#include "bitmap_size.hpp"

#include <cmath>
#include <limits>

namespace pdf_render {
namespace {

std::int32_t to_pixels(float value) {
  const float rounded = std::round(value);
  if (std::isnan(rounded)) return 0;
  if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (rounded <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

BitmapSize bitmap_size_for_page(float width_pt, float height_pt, std::uint32_t max_edge_px, std::uint32_t dpi) {
  const auto edge = static_cast<float>(max_edge_px);
  float scale = static_cast<float>(dpi) / 72.0f;
  if (width_pt * scale > edge) scale = edge / width_pt;
  // Checked after the width cut, using the possibly reduced scale. A 612 x 792 pt page at 72 dpi
  // with edge 260 first gets 260/612. Its height of 336.5 is still too tall, so the scale becomes
  // 260/792, giving 201 x 260.
  if (height_pt * scale > edge) scale = edge / height_pt;
  return {to_pixels(width_pt * scale), to_pixels(height_pt * scale)};
}

}  // namespace pdf_render
