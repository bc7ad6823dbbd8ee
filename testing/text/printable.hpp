// Texts in test case names in plain ASCII: other bytes as \xNN, so CTest's test names stay one line.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace pagora::testing_text {

inline std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F && ch != '\\') {
      out.push_back(ch);
    } else {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

// An input text between double quotes, so that an empty text and spaces at its ends show.
inline std::string quoted(std::string_view text) { return '"' + printable(text) + '"'; }

// A number in the shortest form that reads back as it: 0.1, 1e+23, -0, nan.
template <typename Number>
std::string shortest(Number value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace pagora::testing_text
