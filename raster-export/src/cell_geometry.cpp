/*
 * Lays out a sheet side as a grid of equal cells inside a fixed page margin and gap, then fits
 * each picture into its cell. side_grid works out the cell size and binding margins shared by the
 * side. cell_box turns a slot number into a cell rectangle from that grid. place_picture shrinks
 * the cell by the binding inset and scales the picture to fit it, centred.
 */
#include "cell_geometry.hpp"

#include <cmath>

namespace pagora::raster {
namespace {

constexpr float kPageMargin = 24.0f;
constexpr float kCellGap = 12.0f;

struct Insets {
  float left = 0;
  float right = 0;
  float top = 0;
};

// Mirrored binding follows the source page's own parity: index 0 (page 1) binds left.
Insets binding_insets(const SideGrid& grid, std::uint32_t source_page_index) {
  const bool even = source_page_index % 2 == 0;
  switch (grid.binding_edge) {
    case PagoraBindingEdge::None: return {};
    case PagoraBindingEdge::Left: return {grid.margin_h, 0, 0};
    case PagoraBindingEdge::Right: return {0, grid.margin_h, 0};
    case PagoraBindingEdge::Top: return {0, 0, grid.margin_v};
    case PagoraBindingEdge::Mirrored: return {even ? grid.margin_h : 0.0f, even ? 0.0f : grid.margin_h, 0};
  }
  // Reached only for a binding value outside the listed cases, which gets no inset.
  return {};
}

}  // namespace

SideGrid side_grid(const RasterSheet& sheet) {
  const float cols = static_cast<float>(sheet.cols);
  const float rows = static_cast<float>(sheet.rows);
  SideGrid grid;
  grid.cols = sheet.cols;
  grid.page_height = sheet.page_height_pt;
  // A page 612 pt wide with 2 columns gives (612 - 48 - 12) / 2 = 276 pt per cell.
  grid.cell_width = ((sheet.page_width_pt - 2 * kPageMargin) - (cols - 1.0f) * kCellGap) / cols;
  grid.cell_height = ((sheet.page_height_pt - 2 * kPageMargin) - (rows - 1.0f) * kCellGap) / rows;
  // The margin is held at least 1 pt under the cell size, so the picture area left beside it never
  // falls below 1 pt.
  grid.margin_h = std::fmin(sheet.binding_margin_pt, std::fmax(grid.cell_width - 1.0f, 0.0f));
  grid.margin_v = std::fmin(sheet.binding_margin_pt, std::fmax(grid.cell_height - 1.0f, 0.0f));
  grid.binding_edge = sheet.binding_edge;
  return grid;
}

CellBox cell_box(const SideGrid& grid, std::size_t slot) {
  // With 2 columns, slot 5 is column 1 of row 2.
  const float c = static_cast<float>(slot % grid.cols);
  const float r = static_cast<float>(slot / grid.cols);
  return {
      .x0 = c * (grid.cell_width + kCellGap) + kPageMargin,
      .cw = grid.cell_width,
      .y1 = (grid.page_height - kPageMargin) - r * (grid.cell_height + kCellGap),
      .ch = grid.cell_height,
  };
}

Placement place_picture(const SideGrid& grid, const CellBox& cell, const RasterCell& picture) {
  const Insets inset = binding_insets(grid, picture.source_page_index);
  const float aw = std::fmax((cell.cw - inset.left) - inset.right, 1.0f);
  const float ah = std::fmax(cell.ch - inset.top, 1.0f);
  const float width = static_cast<float>(picture.width_px);
  const float height = static_cast<float>(picture.height_px);
  // The smaller ratio wins. Example: an area of 276 by 360 and a picture of 1000 by 1500 give s =
  // 0.24, so the drawn size is 240 by 360, centred 18 pt in from the left.
  const float s = std::fmin(aw / width, ah / height);
  Placement p;
  p.dw = width * s;
  p.dh = height * s;
  p.x = (aw - p.dw) * 0.5f + (cell.x0 + inset.left);
  // The bottom of the usable area is the cell top, less the top inset, less the usable height.
  p.y = (ah - p.dh) * 0.5f + ((cell.y1 - inset.top) - ah);
  return p;
}

}  // namespace pagora::raster
