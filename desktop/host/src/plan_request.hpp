// The front end's planning request and its reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pagora/json/value.hpp"
#include "pagora/plan_types.hpp"
#include "record_reader.hpp"
#include "value_readers.hpp"

namespace pagora::desktop {

// read_record starts from a value-initialized record, so these defaults remain for any optional
// member missing from an object.
struct DesktopPagoraPlanRequest {
  // When both are present, a nonblank pages wins over page_count in plan_request_pages.
  std::optional<std::uint32_t> page_count;
  std::optional<std::string> pages;
  PagoraLayout layout = PagoraLayout::Original;
  PagoraOrientation orientation = PagoraOrientation::Portrait;
  PagoraPageOrder page_order = PagoraPageOrder::Normal;
  // nullopt when the member is absent or null.
  std::optional<std::uint64_t> signature_page_count;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
  // Read with read_u16, so values above 65535 are rejected rather than truncated.
  std::uint16_t binding_margin_mm = 0;

  // Compares every field, including the optionals and the enumerations.
  bool operator==(const DesktopPagoraPlanRequest&) const = default;
};

ReadResult<DesktopPagoraPlanRequest> read_plan_request_json(const json::Value& value);

// Word readers of the planner's enumerations, with the planner library's words.
ReadResult<PagoraLayout> read_layout_json(const json::Value& value);
ReadResult<PagoraOrientation> read_orientation_json(const json::Value& value);
ReadResult<PagoraPageOrder> read_page_order_json(const json::Value& value);
ReadResult<PagoraBindingEdge> read_binding_edge_json(const json::Value& value);

// Each returns nullopt for null and otherwise applies the width-checked reader, passing its error
// on unchanged.
ReadResult<std::optional<std::uint32_t>> read_optional_u32(const json::Value& value);
ReadResult<std::optional<std::uint64_t>> read_optional_usize(const json::Value& value);
ReadResult<std::optional<std::string>> read_optional_string(const json::Value& value);

// The planner settings both front-end requests carry, as field rules in their order.
template <class Request>
constexpr std::array<FieldRule<Request>, 6> planner_setting_fields() {
  using R = Request;
  // The four enumerations and the margin are required, so an object missing one fails with a
  // missing-field error despite the defaults; only signaturePageCount may be left out.
  return {{
      {"layout", true, read_into<&R::layout, read_layout_json>},
      {"orientation", true, read_into<&R::orientation, read_orientation_json>},
      {"pageOrder", true, read_into<&R::page_order, read_page_order_json>},
      {"signaturePageCount", false, read_into<&R::signature_page_count, read_optional_usize>},
      {"bindingEdge", true, read_into<&R::binding_edge, read_binding_edge_json>},
      {"bindingMarginMm", true, read_into<&R::binding_margin_mm, read_u16>},
  }};
}

}  // namespace pagora::desktop
