// Decimal text of a floating-point value, as data error texts and JSON writers show it.
#pragma once

#include <string>

namespace pagora::json {

// The shortest decimal digits that read back as `value` in its own width, written out in
// full without an exponent; a whole value ends in ".0" (5.0 -> "5.0",
// 1e23 -> "100000000000000000000000.0", 1e-7 -> "0.0000001", -0.0 -> "-0.0"; the float
// 0.1f -> "0.1"). Infinities and NaN read "inf", "-inf", "NaN": a JSON writer checks for
// them first.
std::string float_text(double value);
std::string float_text(float value);
void append_float_text(std::string& out, double value);
void append_float_text(std::string& out, float value);

}  // namespace pagora::json
