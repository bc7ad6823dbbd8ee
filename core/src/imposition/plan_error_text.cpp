/*
 * Formats a planner error as its code, a colon and its message.
 */
#include "pagora/imposition.hpp"

namespace pagora {

std::string format_plan_error(const PagoraPlanError& error) { return std::string(error.code) + ": " + error.message; }

}  // namespace pagora
