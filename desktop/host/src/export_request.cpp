/*
 * Reads the front end's JSON export request into DesktopPagoraExportRequest. Enum fields are read
 * by read_variant against word tables whose order matches the enum's. Each record is read by
 * read_record against a constant table of field rules. Each rule gives the JSON key, a flag, and a
 * read_into member reader that stores the value. Optional members are read through read_optional
 * wrappers around the plain readers.
 */
#include "export_request.hpp"

#include "plan_request.hpp"
#include "record_reader.hpp"

namespace pagora::desktop {

ReadResult<ExportQuality> read_export_quality_json(const json::Value& value) {
  return read_variant<ExportQuality>(value, kExportQualityWords);
}
ReadResult<DesktopPrintWorkflow> read_print_workflow_json(const json::Value& value) {
  return read_variant<DesktopPrintWorkflow>(value, kPrintWorkflowWords);
}
ReadResult<PageNumberPosition> read_page_number_position_json(const json::Value& value) {
  return read_variant<PageNumberPosition>(value, kPageNumberPositionWords);
}
ReadResult<PageNumberFormat> read_page_number_format_json(const json::Value& value) {
  return read_variant<PageNumberFormat>(value, kPageNumberFormatWords);
}

ReadResult<std::optional<DesktopPrintWorkflow>> read_optional_print_workflow_json(const json::Value& value) {
  return read_optional(value, read_print_workflow_json);
}

ReadResult<std::optional<PagoraPageNumberOptions>> read_optional_page_number_options_json(const json::Value& value) {
  return read_optional(value, read_page_number_options_json);
}

ReadResult<PagoraPageNumberOptions> read_page_number_options_json(const json::Value& value) {
  using R = PagoraPageNumberOptions;
  // Eight rules, one per member. sourceTotalPageCount is the only rule whose flag is false, and
  // its reader yields an optional u32 instead of a plain value.
  static constexpr std::array<FieldRule<R>, 8> kFields{{
      {"enabled", true, read_into<&R::enabled, read_bool>},
      {"position", true, read_into<&R::position, read_page_number_position_json>},
      {"format", true, read_into<&R::format, read_page_number_format_json>},
      {"startNumber", true, read_into<&R::start_number, read_u32>},
      {"sourceTotalPageCount", false, read_into<&R::source_total_page_count, read_optional_u32>},
      {"fontSizePt", true, read_into<&R::font_size_pt, read_u16>},
      {"bottomMarginMm", true, read_into<&R::bottom_margin_mm, read_u16>},
      {"showFirstPage", true, read_into<&R::show_first_page, read_bool>},
  }};
  return read_record(value, "PagoraPageNumberOptions", kFields);
}

ReadResult<DesktopPagoraExportRequest> read_export_request_json(const json::Value& value) {
  using R = DesktopPagoraExportRequest;
  // The rules are joined into one constant table, built once: pages first, then the planner
  // settings shared through planner_setting_fields, then quality. Last come printWorkflow and
  // pageNumbering, the two rules with a false flag and optional readers.
  static constexpr auto kFields = join_fields(
      std::array<FieldRule<R>, 1>{{{"pages", true, read_into<&R::pages, read_string>}}},
      planner_setting_fields<R>(),
      std::array<FieldRule<R>, 3>{{
          {"quality", true, read_into<&R::quality, read_export_quality_json>},
          {"printWorkflow", false, read_into<&R::print_workflow, read_optional_print_workflow_json>},
          {"pageNumbering", false, read_into<&R::page_numbering, read_optional_page_number_options_json>},
      }});
  return read_record(value, "DesktopPagoraExportRequest", kFields);
}

}  // namespace pagora::desktop
