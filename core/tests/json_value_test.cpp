/*
 * Tests parse_value and to_json: which Number kind each numeric text becomes, how objects store
 * keys, string unescaping, the nesting limit, the exact syntax error messages with line and
 * column, and that compact output parses back to an equal value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pagora/json/value.hpp"
#include "printable.hpp"

namespace pagora::json {
namespace {

// EXPECT_TRUE records a failed parse without stopping, and a default Number is returned instead,
// so the caller's comparison also fails rather than dereferencing an empty result.
Number number_of(std::string_view text) {
  auto value = parse_value(text);
  EXPECT_TRUE(value.has_value()) << text;
  if (!value || !value->as_number()) return Number{};
  return *value->as_number();
}

// Non-negative integers read as uint64, negative ones as int64, and anything outside both ranges
// or written with a fraction or exponent as double; 1e-400 underflows to 0.0 without error, unlike
// 1e999 in the error table.
TEST(ParseValue, NumbersKeepTheirKind) {
  EXPECT_EQ(number_of("0"), Number{std::uint64_t{0}});
  EXPECT_EQ(number_of("18446744073709551615"), Number{std::numeric_limits<std::uint64_t>::max()});
  EXPECT_EQ(number_of("-1"), Number{std::int64_t{-1}});
  EXPECT_EQ(number_of("-9223372036854775808"), Number{std::numeric_limits<std::int64_t>::min()});
  // Negative zero written as an integer is the integer 0; as a double it keeps its sign.
  EXPECT_EQ(number_of("-0"), Number{std::uint64_t{0}});
  EXPECT_TRUE(std::signbit(std::get<double>(number_of("-0.0").value)));
  EXPECT_EQ(number_of("1.0"), Number{1.0});
  EXPECT_EQ(number_of("1e3"), Number{1000.0});
  EXPECT_EQ(number_of("18446744073709551616"), Number{18446744073709551616.0});
  EXPECT_EQ(number_of("-9223372036854775809"), Number{-9223372036854775809.0});
  EXPECT_EQ(number_of("1e-400"), Number{0.0});
  EXPECT_EQ(number_of("0.1"), Number{0.1});
}

// to_json lists keys sorted, and the later b replaces the earlier one instead of failing.
TEST(ParseValue, ObjectsAreSortedAndKeepTheLastDuplicate) {
  auto value = parse_value(R"({"b":1,"a":[true,null,"x"],"b":{"c":-2}})");
  ASSERT_TRUE(value.has_value()) << value.error();
  EXPECT_EQ(to_json(*value), R"({"a":[true,null,"x"],"b":{"c":-2}})");
}

// The escaped surrogate pair combines into one four-byte character.
TEST(ParseValue, StringsAreUnescaped) {
  auto value = parse_value(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
  ASSERT_TRUE(value.has_value()) << value.error();
  EXPECT_EQ(*value->as_string(), "a\"\\/\b\f\n\r\t\u00e9\U0001F600");
}

// 127 brackets parse; the 128th opening bracket fails at its own column, 128.
TEST(ParseValue, NestingStopsAt128Levels) {
  const std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse_value(ok).has_value());
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(parse_value(deep).error(), "recursion limit exceeded at line 1 column 128");
}

struct ErrorCase {
  std::string text;
  std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << testing_text::quoted(c.text); }

class ParseValueErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseValueErrorTest, ReportsThePositionedSyntaxError) {
  auto value = parse_value(GetParam().text);
  ASSERT_FALSE(value.has_value()) << GetParam().text;
  EXPECT_EQ(value.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseValueErrorTest,
    ::testing::Values(ErrorCase{"", "EOF while parsing a value at line 1 column 0"},
                      ErrorCase{" \n", "EOF while parsing a value at line 2 column 0"},
                      ErrorCase{"[1,]", "trailing comma at line 1 column 4"},
                      ErrorCase{"{\"a\":1,}", "trailing comma at line 1 column 8"},
                      ErrorCase{"[1 2]", "expected `,` or `]` at line 1 column 4"},
                      ErrorCase{"{\"a\" 1}", "expected `:` at line 1 column 6"},
                      ErrorCase{"{\"a\":1 \"b\"}", "expected `,` or `}` at line 1 column 8"},
                      ErrorCase{"{1:2}", "key must be a string at line 1 column 2"},
                      ErrorCase{"nul", "EOF while parsing a value at line 1 column 3"},
                      ErrorCase{"nulL", "expected ident at line 1 column 4"},
                      ErrorCase{"+1", "expected value at line 1 column 1"},
                      ErrorCase{"1e999", "number out of range at line 1 column 5"},
                      ErrorCase{"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
                      ErrorCase{"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
                      ErrorCase{"\"\xff\"", "invalid unicode code point at line 1 column 3"},
                      ErrorCase{"{} []", "trailing characters at line 1 column 4"}));

TEST(ToJson, WritesCompactTextThatReadsBack) {
  Object members;
  members.emplace("text", Value{std::string("\"\\/\b\f\n\r\t\x01\x1f\x7f\u00e9")});
  members.emplace("whole", Value{Number{5.0}});
  members.emplace("big", Value{Number{1e23}});
  members.emplace("neg", Value{Number{std::int64_t{-3}}});
  const Value value{std::move(members)};
  const std::string text = to_json(value);
  EXPECT_EQ(text, "{\"big\":1e+23,\"neg\":-3,\"text\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\u00e9\",\"whole\":5.0}");
  auto back = parse_value(text);
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ(*back, value);
}

}  // namespace
}  // namespace pagora::json
