#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pagora/json/float_text.hpp"

namespace pagora::json {
namespace {

struct FloatCase {
  double value;
  std::string text;
};

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, ShortestTextThatReadsBackWithoutExponent) {
  EXPECT_EQ(float_text(GetParam().value), GetParam().text);
}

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
                      FloatCase{std::nan(""), "NaN"}));

}  // namespace
}  // namespace pagora::json
