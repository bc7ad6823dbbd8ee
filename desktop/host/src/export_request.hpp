// The front end's export and print request, its page-number settings, and their readers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"
#include "pagora/plan_types.hpp"
#include "raster_export/records.hpp"
#include "value_readers.hpp"

namespace pagora::desktop {

// Which printer the export is meant for; only manualSimplex changes what the commands do.
enum class DesktopPrintWorkflow : std::uint8_t { Normal, Duplex, ManualSimplex };
// One word per enum value, in the enum's order.
inline constexpr std::array<std::string_view, 3> kPrintWorkflowWords{"normal", "duplex", "manualSimplex"};

// The parsed request. pages stays as text until export_page_indices parses it and checks it
// against the open document's page count.
struct DesktopPagoraExportRequest {
  std::string pages;
  PagoraLayout layout = PagoraLayout::Original;
  PagoraOrientation orientation = PagoraOrientation::Portrait;
  PagoraPageOrder page_order = PagoraPageOrder::Normal;
  std::optional<std::uint64_t> signature_page_count;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
  std::uint16_t binding_margin_mm = 0;
  ExportQuality quality = ExportQuality::Standard;
  // When unset, export_pagora_dialog treats the request like any workflow other than
  // ManualSimplex, because only an engaged ManualSimplex is refused there.
  std::optional<DesktopPrintWorkflow> print_workflow;
  // Copied as it is into the raster request by raster_export_request.
  std::optional<PagoraPageNumberOptions> page_numbering;

  // Compares member by member, including the engaged state and values of the optionals.
  bool operator==(const DesktopPagoraExportRequest&) const = default;
};

// Reads the whole request, using the readers declared below for its enum and page-number members.
ReadResult<DesktopPagoraExportRequest> read_export_request_json(const json::Value& value);
ReadResult<PagoraPageNumberOptions> read_page_number_options_json(const json::Value& value);
ReadResult<std::optional<DesktopPrintWorkflow>> read_optional_print_workflow_json(const json::Value& value);
ReadResult<std::optional<PagoraPageNumberOptions>> read_optional_page_number_options_json(const json::Value& value);

ReadResult<ExportQuality> read_export_quality_json(const json::Value& value);
ReadResult<DesktopPrintWorkflow> read_print_workflow_json(const json::Value& value);
ReadResult<PageNumberPosition> read_page_number_position_json(const json::Value& value);
ReadResult<PageNumberFormat> read_page_number_format_json(const json::Value& value);

}  // namespace pagora::desktop
