// Records that travel through the raster export: the request the host hands in, the
// page-number settings, the rendered sheet sides, and the summaries handed back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagora/plan_types.hpp"

namespace pagora {

enum class ExportQuality : std::uint8_t { Standard, High };

enum class PageNumberPosition : std::uint8_t { BottomCenter, BottomLeft, BottomRight, BottomOutside, BottomInside };

enum class PageNumberFormat : std::uint8_t { Number, PageNumber, NumberOfTotal, PageNumberOfTotal };

// JSON words of each enumeration, indexed by the value's number (also the order of the
// word list in an unknown-word error).
inline constexpr std::array<std::string_view, 2> kExportQualityWords{"standard", "high"};
inline constexpr std::array<std::string_view, 5> kPageNumberPositionWords{
    "bottomCenter", "bottomLeft", "bottomRight", "bottomOutside", "bottomInside"};
inline constexpr std::array<std::string_view, 4> kPageNumberFormatWords{"number", "pageNumber", "numberOfTotal",
                                                                        "pageNumberOfTotal"};

constexpr std::string_view word(ExportQuality v) { return kExportQualityWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PageNumberPosition v) {
  return kPageNumberPositionWords[static_cast<std::size_t>(v)];
}
constexpr std::string_view word(PageNumberFormat v) { return kPageNumberFormatWords[static_cast<std::size_t>(v)]; }

// Page-number stamping settings. Ranges are not checked on reading; the stamping clamps
// the font size to 6..36 pt and the bottom margin to 3..50 mm.
struct PagoraPageNumberOptions {
  bool enabled = false;
  PageNumberPosition position = PageNumberPosition::BottomCenter;
  PageNumberFormat format = PageNumberFormat::Number;
  std::uint32_t start_number = 1;  // carried, never read by the export
  std::optional<std::uint32_t> source_total_page_count;
  std::uint16_t font_size_pt = 10;
  std::uint16_t bottom_margin_mm = 10;
  bool show_first_page = true;

  bool operator==(const PagoraPageNumberOptions&) const = default;
};

struct RasterExportRequest {
  std::vector<std::uint32_t> page_indices;  // zero-based, ascending, distinct
  PagoraLayout layout = PagoraLayout::Original;
  PagoraOrientation orientation = PagoraOrientation::Portrait;
  PagoraPageOrder page_order = PagoraPageOrder::Normal;
  std::optional<std::uint64_t> signature_page_count;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
  std::uint16_t binding_margin_mm = 0;
  ExportQuality quality = ExportQuality::Standard;
  std::optional<PagoraPageNumberOptions> page_numbering;  // absent: no numbers

  bool operator==(const RasterExportRequest&) const = default;
};

// One slot of a sheet side. Blank exactly when `rgb` is absent; the other fields of a
// blank cell are never read. A placed cell holds width_px * height_px * 3 bytes, rows
// from the top, no row padding.
struct RasterCell {
  std::optional<std::vector<std::uint8_t>> rgb;
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
  std::uint32_t source_page_index = 0;

  bool placed() const { return rgb.has_value(); }
  bool operator==(const RasterCell&) const = default;
};

// One sheet side, written as one page. `cells` follow the plan's slot order and may be
// fewer than cols * rows (the last side of a plan).
struct RasterSheet {
  std::vector<RasterCell> cells;
  std::uint64_t cols = 0;
  std::uint64_t rows = 0;
  float page_width_pt = 0;
  float page_height_pt = 0;
  float binding_margin_pt = 0;  // 0 when the edge is none
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;

  bool operator==(const RasterSheet&) const = default;
};

// What one written file holds. The words are snake case ("two_up", "saddle_stitch"),
// unlike the request's camel-case words.
struct RasterExportSummary {
  std::uint64_t output_page_count = 0;
  std::uint64_t source_page_count = 0;
  bool rasterized = true;
  std::string layout;       // the plan's effective layout
  std::string orientation;  // the plan's effective orientation
  std::string page_order;   // the request's page order
  std::optional<std::uint64_t> signature_page_count;
  std::string binding_edge;
  std::uint16_t binding_margin_mm = 0;
  std::uint64_t blank_page_count = 0;
  std::string quality;
  std::string path;  // UTF-8 display form; unconvertible bytes become U+FFFD
  std::uint64_t byte_len = 0;

  bool operator==(const RasterExportSummary&) const = default;
};

struct FrontBackExportSummary {
  RasterExportSummary front;
  RasterExportSummary back;

  bool operator==(const FrontBackExportSummary&) const = default;
};

}  // namespace pagora
