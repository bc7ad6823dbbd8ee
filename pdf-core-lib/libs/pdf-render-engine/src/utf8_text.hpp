// UTF-8 checks and lossy decoding for text that comes from outside (environment, child output).
#pragma once

#include <string>
#include <string_view>

namespace pdf_render {

bool is_valid_utf8(std::string_view bytes);

// Each ill-formed sequence (its maximal valid prefix) becomes one U+FFFD.
std::u32string decode_utf8_lossy(std::string_view bytes);

std::string encode_utf8(std::u32string_view text);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

}  // namespace pdf_render
