// Decimal text of a floating-point value as data error texts show it.
#pragma once

#include <string>

namespace pagora::json {

// The shortest decimal digits that read back as `value`, written out in full without an
// exponent; a whole value ends in ".0" (5.0 -> "5.0", 1e23 -> "100000000000000000000000.0",
// 1e-7 -> "0.0000001", -0.0 -> "-0.0"). Infinities and NaN read "inf", "-inf", "NaN".
std::string float_text(double value);
void append_float_text(std::string& out, double value);

}  // namespace pagora::json
