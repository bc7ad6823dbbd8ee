#include "float_text.hpp"

#include <charconv>
#include <cmath>

namespace pdf_render {

std::string json_float_text(float value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  std::string text(buf, end);
  const auto e = text.find('e');
  if (e == std::string::npos) {
    // A whole number keeps one decimal place.
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // Exponent without '+' or leading zeros: 1e+20 -> 1e20, 1.5e-07 -> 1.5e-7.
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  const auto digits = exponent.find_first_not_of('0');
  exponent = digits == std::string::npos ? "0" : exponent.substr(digits);
  return mantissa + "e" + sign + exponent;
}

}  // namespace pdf_render
