// Page numbers stamped into placed cells: the source page's own number in Helvetica.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cell_geometry.hpp"
#include "raster_export/records.hpp"

namespace pagora::raster {

// The settings derived once per file.
struct PageNumberStamp {
  float font_size = 0;  // clamped to 6..36 pt
  float bottom = 0;     // baseline above the cell bottom, from 3..50 mm
  PageNumberPosition position = PageNumberPosition::BottomCenter;
  PageNumberFormat format = PageNumberFormat::Number;
  std::optional<std::uint32_t> total;
  bool show_first_page = true;
};

// Absent when numbering is off (no settings, or not enabled).
std::optional<PageNumberStamp> page_number_stamp(const std::optional<PagoraPageNumberOptions>& options);

// The text for source page index `source_page_index`, before PDF escaping.
std::string page_number_text(const PageNumberStamp& stamp, std::uint32_t source_page_index);

// Appends the cell's "BT ... ET\n" operator, or nothing when the page goes unnumbered.
void append_page_number(std::string& ops, const PageNumberStamp& stamp, const CellBox& cell,
                        std::uint32_t source_page_index);

}  // namespace pagora::raster
