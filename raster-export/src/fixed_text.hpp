// Fixed-point decimal text of 32-bit floats, independent of the locale.
#pragma once

#include <string>

namespace pagora::raster {

// Appends `value` with exactly `digits` digits after the point, from the float's exact
// binary value: no exponent, "-" when negative.
void append_fixed(std::string& out, float value, int digits);

}  // namespace pagora::raster
