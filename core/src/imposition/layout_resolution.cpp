/*
 * Decides the layout, orientation and slot grid that a plan really uses.
 */
#include "layout_resolution.hpp"

namespace pagora {
namespace {

// Two-up swaps its grid dimensions with the orientation. Original, and Auto if it ever arrives
// unresolved, get a 1 x 1 grid, so a grid is never empty.
PagoraGrid grid_for(PagoraLayout layout, PagoraOrientation orientation) {
  switch (layout) {
    case PagoraLayout::TwoUp:
      return orientation == PagoraOrientation::Portrait ? PagoraGrid{1, 2} : PagoraGrid{2, 1};
    case PagoraLayout::FourUp: return {2, 2};
    case PagoraLayout::Original:
    case PagoraLayout::Auto: break;
  }
  return {1, 1};
}

}  // namespace

ResolvedLayout resolve_layout(PagoraLayout requested, PagoraOrientation orientation, PagoraPageOrder order,
                              std::size_t page_count) {
  PagoraLayout layout = requested;
  // Stitch orders override both layout and orientation, even an explicit four-up request.
  if (order == PagoraPageOrder::SaddleStitch || order == PagoraPageOrder::SideStitch) {
    layout = PagoraLayout::TwoUp;
    orientation = PagoraOrientation::Landscape;
  } else if (requested == PagoraLayout::Auto) {
    // Example: 3 selected pages give two-up; 4 or more give four-up.
    layout = page_count >= 4 ? PagoraLayout::FourUp : PagoraLayout::TwoUp;
  }
  return {layout, orientation, grid_for(layout, orientation)};
}

}  // namespace pagora
