/*
 * Writes the drawing operators of one side: each placed cell's picture is scaled and moved into
 * its grid box by a cm matrix, painted as an image named by its slot, and optionally followed by
 * its page number.
 */
#include "side_operators.hpp"

#include <cassert>

#include "cell_geometry.hpp"
#include "fixed_text.hpp"

namespace pagora::raster {

std::string side_operators(const RasterSheet& sheet, const PageNumberStamp* stamp) {
  std::string ops;
  const SideGrid grid = side_grid(sheet);
  for (std::size_t slot = 0; slot < sheet.cells.size(); ++slot) {
    const RasterCell& cell = sheet.cells[slot];
    if (!cell.placed()) continue;
    assert(sheet.cols > 0 && sheet.rows > 0 && slot < sheet.cols * sheet.rows);
    const CellBox box = cell_box(grid, slot);
    const Placement at = place_picture(grid, box, cell);
    ops += "q ";
    append_fixed(ops, at.dw, 4);
    ops += " 0 0 ";
    append_fixed(ops, at.dh, 4);
    ops += ' ';
    append_fixed(ops, at.x, 4);
    ops += ' ';
    append_fixed(ops, at.y, 4);
    ops += " cm /Im";
    // Names count slots, not placed cells, so a blank first slot makes the next picture /Im2.
    ops += std::to_string(slot + 1);
    ops += " Do Q\n";
    if (stamp) append_page_number(ops, *stamp, box, cell.source_page_index);
  }
  return ops;
}

}  // namespace pagora::raster
