// Operating-system error texts in the one form messages use: "{description} (os error {code})".
#pragma once

#include <string>

namespace pdf_render {

std::string os_error_text(int code);

}  // namespace pdf_render
