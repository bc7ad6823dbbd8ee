/*
 * Pins float_text, which writes a double or float as the shortest digits that read back to the
 * same value, always with a decimal point and never an exponent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "pagora/json/float_text.hpp"
#include "printable.hpp"

namespace pagora::json {
namespace {

// Holding either width lets one table drive both overloads through std::visit.
struct FloatCase {
  std::variant<double, float> value;
  std::string text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
  *os << (std::holds_alternative<float>(c.value) ? "float " : "double ")
      << std::visit([](auto value) { return testing_text::shortest(value); }, c.value);
}

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

// The visited lambda calls the float_text overload matching the stored alternative, so float cases
// are never widened first.
TEST_P(FloatTextTest, ShortestTextThatReadsBackWithoutExponent) {
  EXPECT_EQ(std::visit([](auto value) { return float_text(value); }, GetParam().value), GetParam().text);
}

// Large values pad the shortest digits with zeros, as 2^64 becomes 18446744073709552000.0, and
// tiny ones use leading zeros, as the smallest subnormal double has 323 zeros after the point.
// Infinities and NaN are written as words. 16777217.0f is stored as 16777216 because a float holds
// only 24 significant bits.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatTextTest,
    ::testing::Values(FloatCase{5.0, "5.0"}, FloatCase{0.0, "0.0"}, FloatCase{-0.0, "-0.0"}, FloatCase{0.1, "0.1"},
                      FloatCase{2.5, "2.5"}, FloatCase{-1.5, "-1.5"}, FloatCase{100.0, "100.0"},
                      FloatCase{12.345, "12.345"}, FloatCase{1.0 / 3.0, "0.3333333333333333"},
                      FloatCase{1e-7, "0.0000001"}, FloatCase{1e23, "100000000000000000000000.0"},
                      FloatCase{18446744073709551616.0, "18446744073709552000.0"},
                      FloatCase{-9223372036854775809.0, "-9223372036854776000.0"},
                      FloatCase{5e-324, "0." + std::string(323, '0') + "5"},
                      FloatCase{std::numeric_limits<double>::max(), "17976931348623157" + std::string(292, '0') + ".0"},
                      FloatCase{std::numeric_limits<double>::infinity(), "inf"},
                      FloatCase{-std::numeric_limits<double>::infinity(), "-inf"},
                      FloatCase{std::nan(""), "NaN"},
                      // A float gets the shortest digits of its own width, not of its widening to double.
                      FloatCase{1.0f, "1.0"}, FloatCase{0.1f, "0.1"},
                      FloatCase{1.0f / 3.0f, "0.33333334"}, FloatCase{1e5f, "100000.0"},
                      FloatCase{16777217.0f, "16777216.0"},
                      FloatCase{std::numeric_limits<float>::max(), "34028235" + std::string(31, '0') + ".0"},
                      FloatCase{std::numeric_limits<float>::denorm_min(), "0." + std::string(44, '0') + "1"},
                      FloatCase{-std::numeric_limits<float>::infinity(), "-inf"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

}  // namespace
}  // namespace pagora::json
