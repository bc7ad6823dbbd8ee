// JSON forms of the planner's records: the request reader and the plan writer.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "pagora/json/writer.hpp"
#include "pagora/plan_types.hpp"

namespace pagora {

// Reads a request from UTF-8 JSON text holding exactly one value. The error is the
// reader's text with its position: "{message} at line {line} column {column}".
std::expected<PagoraPlanRequest, std::string> parse_pagora_plan_request(std::string_view text);

std::string write_plan_json(const PagoraPlan& plan);
void write_plan_json(json::Writer& out, const PagoraPlan& plan);
void write_prepress_json(json::Writer& out, const PagoraPrepressOptions& prepress);

}  // namespace pagora
