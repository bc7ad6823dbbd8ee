// plan_pagora_json: the imposition plan of a request, as the plan's JSON text.
#pragma once

#include <expected>
#include <string>

#include "pagora/plan_types.hpp"
#include "plan_request.hpp"

namespace pagora::desktop {

// The page indices of a plan request: a usable `pages` list, else 0..pageCount-1.
std::expected<std::vector<std::uint32_t>, std::string> plan_request_pages(const DesktopPagoraPlanRequest& request);

std::expected<std::string, std::string> plan_pagora_json(const DesktopPagoraPlanRequest& request);

}  // namespace pagora::desktop
