// The text of an operating-system error as messages report it.
#pragma once

#include <string>

namespace pagora::support {

// "{description} (os error {code})", e.g. "No such file or directory (os error 2)".
std::string os_error_text(int code);

}  // namespace pagora::support
