/*
 * Decodes UTF-8 into code points with U+FFFD substitution, checks validity, encodes code points
 * back to UTF-8, and classifies white space. `decode_one` is shared by the lossy decoder and the
 * validator, so both agree on which byte sequences are ill-formed and on how many bytes each bad
 * sequence consumes.
 */
#include "utf8_text.hpp"

#include <cstdint>

namespace pdf_render {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar at `at`; on an ill-formed sequence returns U+FFFD and consumes the
// longest prefix that could still have begun a valid sequence (at least one byte).
char32_t decode_one(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  // Narrowing the second byte's range excludes overlong forms (after E0 and F0), UTF-16 surrogates
  // (after ED) and values above U+10FFFF (after F4).
  std::uint8_t low = 0x80, high = 0xBF;  // valid range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Covers continuation bytes appearing as lead bytes, C0, C1 and F5 to FF; each becomes one
    // U+FFFD.
    ++at;
    return kReplacement;
  }
  std::size_t i = at + 1;
  for (std::size_t k = 1; k < length; ++k, ++i) {
    const std::uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
    if (i >= s.size() || byte(i) < lo || byte(i) > hi) {
      // Stops just before the offending byte. "E2 82" at the end of input consumes both bytes for
      // one U+FFFD, while "E0 80" consumes only E0, and 80 then yields its own U+FFFD.
      at = i;
      return kReplacement;
    }
    value = (value << 6) | (byte(i) & 0x3F);
  }
  at = i;
  return value;
}

}  // namespace

std::u32string decode_utf8_lossy(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) text.push_back(decode_one(bytes, at));
  return text;
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t start = at;
    // A U+FFFD written out in full is valid; only a substituted one is not.
    if (decode_one(bytes, at) == kReplacement && bytes.substr(start, at - start) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool is_unicode_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // Besides the cases listed, U+2000 to U+200A count as white space.
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace pdf_render
