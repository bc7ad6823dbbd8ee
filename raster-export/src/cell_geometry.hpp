// Where each cell of a sheet side lies on the page and where its picture is drawn.
// All arithmetic is 32-bit float in the order written (the build disables contraction).
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster_export/records.hpp"

namespace pagora::raster {

// Cell sizes and the binding margin limited to them, shared by every cell of a side.
struct SideGrid {
  std::uint64_t cols = 1;
  float page_height = 0;
  float cell_width = 0;
  float cell_height = 0;
  float margin_h = 0;  // left and right insets
  float margin_v = 0;  // top inset
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
};

struct CellBox {
  float x0 = 0;  // left edge
  float cw = 0;  // width
  float y1 = 0;  // top edge
  float ch = 0;  // height
};

// The picture's drawn size and lower-left corner.
struct Placement {
  float dw = 0;
  float dh = 0;
  float x = 0;
  float y = 0;
};

SideGrid side_grid(const RasterSheet& sheet);

// The cell in slot position `slot`, blanks counted; rows run down from the top.
CellBox cell_box(const SideGrid& grid, std::size_t slot);

// Scales the picture into the cell less its binding inset, keeping its aspect ratio and
// centring it in the other direction.
Placement place_picture(const SideGrid& grid, const CellBox& cell, const RasterCell& picture);

}  // namespace pagora::raster
