// The planner request reader: one pass over the text, driven by the record being read,
// so the first error in reading order is the one reported.
#include <array>
#include <limits>

#include "pagora/json/data_error_text.hpp"
#include "pagora/json/record_reader.hpp"
#include "pagora/plan_json.hpp"

namespace pagora {

namespace {

using json::kMachineWord;
using json::ReadResult;

// These are the maxima passed to read_unsigned for each field's width.
constexpr std::uint64_t kU16 = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint64_t kU32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMachineWordMax = std::numeric_limits<std::size_t>::max();

// The order of this list fixes the indices used in the switches below and the element order of the
// positional array form.
constexpr std::array<std::string_view, 8> kRequestFields{
    "pageIndices", "layout", "orientation", "pageOrder", "signaturePageCount", "bindingEdge", "bindingMarginMm",
    "prepress"};
// Only signaturePageCount may be left out of the object form.
constexpr std::array<bool, 8> kRequestOptional{false, false, false, false, true, false, false, false};
constexpr json::RecordShape kRequestShape{"PagoraPlanRequest", kRequestFields, kRequestOptional};

constexpr std::array<std::string_view, 6> kPrepressFields{
    "bleedMm", "cropMarks", "registrationMarks", "colorBars", "foldMarks", "creepCompensationMaxMicrons"};
// All flags are false, so every prepress field is required.
constexpr std::array<bool, 6> kPrepressOptional{};
constexpr json::RecordShape kPrepressShape{"PagoraPrepressOptions", kPrepressFields, kPrepressOptional};

// The cast narrows to the field's type. The max given to read_unsigned has already bounded the
// value, so a u16 field keeps it.
template <class T, class Field>
ReadResult<void> assign(ReadResult<Field> read, T& field) {
  if (!read) return std::unexpected(std::move(read.error()));
  field = static_cast<T>(*read);
  return {};
}

// read_sequence calls the lambda once per array element, and each element must be a u32.
ReadResult<void> read_page_indices(json::Reader& in, std::vector<std::uint32_t>& out) {
  return json::read_sequence(in, [&](json::Reader& element) -> ReadResult<void> {
    auto index = json::read_unsigned(element, kU32, "u32");
    if (!index) return std::unexpected(std::move(index.error()));
    out.push_back(static_cast<std::uint32_t>(*index));
    return {};
  });
}

}  // namespace

ReadResult<PagoraPrepressOptions> read_prepress_options(json::Reader& in) {
  PagoraPrepressOptions out;
  // index is the field's position in kPrepressFields, so the default case handles index 5.
  auto read = json::read_record(in, kPrepressShape, [&](json::Reader& field, std::size_t index) -> ReadResult<void> {
    switch (index) {
      case 0: return assign(json::read_unsigned(field, kU16, "u16"), out.bleed_mm);
      case 1: return assign(json::read_boolean(field), out.crop_marks);
      case 2: return assign(json::read_boolean(field), out.registration_marks);
      case 3: return assign(json::read_boolean(field), out.color_bars);
      case 4: return assign(json::read_boolean(field), out.fold_marks);
      default: return assign(json::read_unsigned(field, kU32, "u32"), out.creep_compensation_max_microns);
    }
  });
  if (!read) return std::unexpected(std::move(read.error()));
  return out;
}

ReadResult<PagoraPlanRequest> read_pagora_plan_request(json::Reader& in) {
  PagoraPlanRequest out;
  auto read = json::read_record(in, kRequestShape, [&](json::Reader& field, std::size_t index) -> ReadResult<void> {
    switch (index) {
      case 0: return read_page_indices(field, out.page_indices);
      case 1: return assign(json::read_variant(field, read_layout_variant), out.layout);
      case 2: return assign(json::read_variant(field, read_orientation_variant), out.orientation);
      case 3: return assign(json::read_variant(field, read_page_order_variant), out.page_order);
      // null yields an empty optional. The bound is the size_t maximum.
      case 4: return assign(json::read_optional_unsigned(field, kMachineWordMax, kMachineWord), out.signature_page_count);
      case 5: return assign(json::read_variant(field, read_binding_edge_variant), out.binding_edge);
      case 6: return assign(json::read_unsigned(field, kU16, "u16"), out.binding_margin_mm);
      // The nested prepress record is read from the same reader, in place.
      default: return assign(read_prepress_options(field), out.prepress);
    }
  });
  if (!read) return std::unexpected(std::move(read.error()));
  return out;
}

std::expected<PagoraPlanRequest, std::string> parse_pagora_plan_request(std::string_view text) {
  json::Reader in(text);
  auto request = read_pagora_plan_request(in);
  if (!request) return std::unexpected(request.error().text());
  // The finish() error is returned only after the whole request has read cleanly.
  if (auto end = in.finish(); !end) return std::unexpected(end.error().text());
  return std::move(*request);
}

}  // namespace pagora
