#include "pagora/support/white_space.hpp"

#include <cstddef>
#include <optional>

namespace pagora::utf8 {
namespace {

struct Decoded {
  char32_t ch;
  std::size_t size;
};

// Decodes the character that starts at text[0]; only the sequences White_Space needs
// (one to three bytes) have to be exact, longer ones never match.
std::optional<Decoded> decode_first(std::string_view text) noexcept {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t size = 0;
  char32_t ch = 0;
  if (lead < 0x80) return Decoded{lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    size = 2;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4;
    ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() < size) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (byte & 0x3F);
  }
  return Decoded{ch, size};
}

// Start of the last character: step back over at most three continuation bytes.
std::size_t last_char_start(std::string_view text) noexcept {
  std::size_t pos = text.size() - 1;
  for (int i = 0; i < 3 && pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80; ++i) --pos;
  return pos;
}

// The Unicode White_Space property.
bool is_white_space(char32_t ch) noexcept {
  return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x85 || ch == 0xA0 || ch == 0x1680 ||
         (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
         ch == 0x3000;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) noexcept {
  while (!text.empty()) {
    const auto first = decode_first(text);
    if (!first || !is_white_space(first->ch)) break;
    text.remove_prefix(first->size);
  }
  while (!text.empty()) {
    const std::size_t start = last_char_start(text);
    const auto last = decode_first(text.substr(start));
    if (!last || start + last->size != text.size() || !is_white_space(last->ch)) break;
    text.remove_suffix(last->size);
  }
  return text;
}

}  // namespace pagora::utf8
