#include "fixed_text.hpp"

#include <array>
#include <cassert>
#include <charconv>

namespace pagora::raster {

void append_fixed(std::string& out, float value, int digits) {
  // A float's integer part has at most 39 digits; room for the sign, point and digits.
  std::array<char, 64> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                    std::chars_format::fixed, digits);
  assert(result.ec == std::errc{});
  out.append(buffer.data(), result.ptr);
}

}  // namespace pagora::raster
