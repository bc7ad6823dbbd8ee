// The planner's five failures, in the order plan_imposition tests them.
#pragma once

#include "pagora/plan_types.hpp"

namespace pagora::planner_errors {

PagoraPlanError needs_at_least_two_pages();
PagoraPlanError selection_not_sorted_unique();
PagoraPlanError binding_margin_too_large();
PagoraPlanError prepress_not_implemented();
PagoraPlanError invalid_signature_page_count();

}  // namespace pagora::planner_errors
