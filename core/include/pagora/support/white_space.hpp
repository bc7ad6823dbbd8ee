// Unicode White_Space trimming of UTF-8 text.
#pragma once

#include <string_view>

namespace pagora::utf8 {

// Removes White_Space characters from both ends, never from the inside. Bytes that do not
// decode as UTF-8 end the trimming at that end.
std::string_view trim_white_space(std::string_view text) noexcept;

}  // namespace pagora::utf8
