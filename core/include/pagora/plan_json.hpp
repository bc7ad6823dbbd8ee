// JSON forms of the planner's records: the request reader and the plan writer.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "pagora/json/reader.hpp"
#include "pagora/json/writer.hpp"
#include "pagora/plan_types.hpp"

namespace pagora {

// Reads a request from UTF-8 JSON text holding exactly one value. The error is the
// reader's text with its position: "{message} at line {line} column {column}".
std::expected<PagoraPlanRequest, std::string> parse_pagora_plan_request(std::string_view text);

// Record readers: one record in object or array form from the reader's position.
json::ReadResult<PagoraPlanRequest> read_pagora_plan_request(json::Reader& in);
json::ReadResult<PagoraPrepressOptions> read_prepress_options(json::Reader& in);

// Word to enumeration value, or the "unknown variant `{word}`, expected ..." text.
std::expected<PagoraLayout, std::string> read_layout_variant(std::string_view word);
std::expected<PagoraOrientation, std::string> read_orientation_variant(std::string_view word);
std::expected<PagoraPageOrder, std::string> read_page_order_variant(std::string_view word);
std::expected<PagoraBindingEdge, std::string> read_binding_edge_variant(std::string_view word);

// Compact plan text, fields in order, an absent signature or a blank slot as null.
std::string write_plan_json(const PagoraPlan& plan);
void write_plan_json(json::Writer& out, const PagoraPlan& plan);
void write_prepress_json(json::Writer& out, const PagoraPrepressOptions& prepress);

}  // namespace pagora
