/*
 * Formats an error number with the standard generic category's message, followed by the number
 * itself.
 */
#include "os_error.hpp"

#include <system_error>

namespace pagora::desktop {

std::string os_error_text(int code) {
  return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace pagora::desktop
