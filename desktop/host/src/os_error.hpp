// The text of an operating-system error as commands report it.
#pragma once

#include <string>

namespace pagora::desktop {

// "{description} (os error {code})", e.g. "No such file or directory (os error 2)".
std::string os_error_text(int code);

}  // namespace pagora::desktop
