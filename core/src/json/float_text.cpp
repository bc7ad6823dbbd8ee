/*
 * Writes floating-point values as plain decimal text, never in exponent form. NaN and the
 * infinities get fixed words. Finite values are taken from the scientific output of to_chars and
 * expanded by hand. Whole values end in ".0", so they still read as floats.
 */
#include "pagora/json/float_text.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace pagora::json {

namespace {

// Shared by both widths: to_chars of the value's own type gives the shortest digits that
// read back as that type.
template <class Float>
void append_decimal(std::string& out, Float value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // Shortest round-trip digits in scientific form, d[.ddd]e±XX, expanded by hand.
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  if (text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  // The digits are gathered without the decimal point: the leading digit plus any fraction digits
  // before the 'e'.
  const std::size_t e = text.find('e');
  std::string digits(1, text[0]);
  if (e > 1) digits.append(text.substr(2, e - 2));
  const bool negative_exponent = text[e + 1] == '-';
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  if (negative_exponent) exponent = -exponent;

  const auto count = static_cast<int>(digits.size());
  // Example: 1.5e3 gives digits 15 and exponent 3, so 1500.0. 1.25e0 splits into 1.25. 1.5e-3
  // gives 0.0015. Zero gives 0.0.
  if (exponent >= count - 1) {
    out += digits;
    out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
    out += ".0";
  } else if (exponent >= 0) {
    const auto split = static_cast<std::size_t>(exponent + 1);
    out.append(digits, 0, split);
    out.push_back('.');
    out.append(digits, split);
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
}

}  // namespace

void append_float_text(std::string& out, double value) { append_decimal(out, value); }
void append_float_text(std::string& out, float value) { append_decimal(out, value); }

std::string float_text(double value) {
  std::string out;
  append_float_text(out, value);
  return out;
}

std::string float_text(float value) {
  std::string out;
  append_float_text(out, value);
  return out;
}

}  // namespace pagora::json
