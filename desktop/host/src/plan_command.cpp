/*
 * Produces an imposition plan's JSON from a desktop request. plan_request_pages chooses the page
 * indices. plan_pagora_json copies the request's planner settings into a PagoraPlanRequest, runs
 * plan_imposition, and writes the result with write_plan_json. Planner errors are turned into text
 * by format_plan_error.
 */
#include "plan_command.hpp"

#include <numeric>

#include "page_list.hpp"
#include "pagora/imposition.hpp"
#include "pagora/plan_json.hpp"
#include "pagora/support/white_space.hpp"

namespace pagora::desktop {

std::expected<std::vector<std::uint32_t>, std::string> plan_request_pages(const DesktopPagoraPlanRequest& request) {
  if (request.pages) {
    const std::string_view pages = utf8::trim_white_space(*request.pages);
    // A nonblank pages list takes precedence even when pageCount is also set, and its errors are
    // returned without falling back. A blank or whitespace-only list falls back to pageCount.
    if (!pages.empty()) return parse_page_list(pages);
  }
  if (!request.page_count) return std::unexpected(std::string("pageCount or pages is required"));
  const std::uint32_t count = *request.page_count;
  if (count < 2) return std::unexpected(std::string("pageCount must be at least 2"));
  // The 32-bit count is compared with the 64-bit bound, so any pageCount above 65535 is refused
  // here before the vector is allocated.
  if (count > kMaxSelectedPages) return std::unexpected(too_many_pages_error(count));
  std::vector<std::uint32_t> indices(count);
  // pageCount 4 gives indices 0, 1, 2, 3.
  std::iota(indices.begin(), indices.end(), 0u);
  return indices;
}

std::expected<std::string, std::string> plan_pagora_json(const DesktopPagoraPlanRequest& request) {
  auto indices = plan_request_pages(request);
  if (!indices) return std::unexpected(std::move(indices.error()));
  PagoraPlanRequest plan_request;
  plan_request.page_indices = std::move(*indices);
  plan_request.layout = request.layout;
  plan_request.orientation = request.orientation;
  plan_request.page_order = request.page_order;
  plan_request.signature_page_count = request.signature_page_count;
  plan_request.binding_edge = request.binding_edge;
  plan_request.binding_margin_mm = request.binding_margin_mm;
  auto plan = plan_imposition(std::move(plan_request));
  if (!plan) return std::unexpected(format_plan_error(plan.error()));
  // The writer cannot fail on a plan the planner made, so "pagora-json-failed" never arises.
  return write_plan_json(*plan);
}

}  // namespace pagora::desktop
