/*
 * Reads a DesktopPagoraPlanRequest from JSON. The word readers map the planner's enumeration words
 * to values, and the optional readers treat null as absent. read_plan_request_json joins the two
 * request-specific field rules with the shared planner settings into one table for read_record.
 */
#include "plan_request.hpp"

namespace pagora::desktop {

ReadResult<PagoraLayout> read_layout_json(const json::Value& value) {
  // The position of the word in kLayoutWords is cast to the enumeration, so the word table must
  // list the words in enumerator order; the same holds for the three readers below.
  return read_variant<PagoraLayout>(value, kLayoutWords);
}
ReadResult<PagoraOrientation> read_orientation_json(const json::Value& value) {
  return read_variant<PagoraOrientation>(value, kOrientationWords);
}
ReadResult<PagoraPageOrder> read_page_order_json(const json::Value& value) {
  return read_variant<PagoraPageOrder>(value, kPageOrderWords);
}
ReadResult<PagoraBindingEdge> read_binding_edge_json(const json::Value& value) {
  return read_variant<PagoraBindingEdge>(value, kBindingEdgeWords);
}

ReadResult<std::optional<std::uint32_t>> read_optional_u32(const json::Value& value) {
  return read_optional(value, read_u32);
}
ReadResult<std::optional<std::uint64_t>> read_optional_usize(const json::Value& value) {
  return read_optional(value, read_usize);
}
ReadResult<std::optional<std::string>> read_optional_string(const json::Value& value) {
  return read_optional(value, read_string);
}

ReadResult<DesktopPagoraPlanRequest> read_plan_request_json(const json::Value& value) {
  using R = DesktopPagoraPlanRequest;
  // The table is built once at compile time. Its order is the element order of the array form:
  // pageCount, pages, then the six planner settings. Neither of the first two is required;
  // plan_request_pages decides which one is used.
  static constexpr auto kFields = join_fields(
      std::array<FieldRule<R>, 2>{{
          {"pageCount", false, read_into<&R::page_count, read_optional_u32>},
          {"pages", false, read_into<&R::pages, read_optional_string>},
      }},
      planner_setting_fields<R>());
  return read_record(value, "DesktopPagoraPlanRequest", kFields);
}

}  // namespace pagora::desktop
