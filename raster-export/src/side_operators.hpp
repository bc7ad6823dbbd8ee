// The content-stream operators of one sheet side.
#pragma once

#include <string>

#include "page_number_stamp.hpp"
#include "raster_export/records.hpp"

namespace pagora::raster {

// One "q dw 0 0 dh x y cm /Im{i+1} Do Q\n" per placed cell in slot order, each followed
// by its page number when `stamp` is given. Empty for a side without placed cells.
std::string side_operators(const RasterSheet& sheet, const PageNumberStamp* stamp);

}  // namespace pagora::raster
