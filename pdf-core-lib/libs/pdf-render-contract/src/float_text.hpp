// Shortest round-trip text of a 32-bit float as JSON writes it.
#pragma once

#include <string>

namespace pdf_render {

// "1.0", "0.5", "1e20", "1.5e-7"; NaN and the infinities as "null".
std::string json_float_text(float value);

}  // namespace pdf_render
