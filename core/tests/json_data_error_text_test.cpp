/*
 * Checks the wording of data error messages: how describe_value names a value of each JSON kind,
 * how lists of accepted words are joined, and the fixed phrasing of type, value, length,
 * missing-field and duplicate-field errors.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "pagora/json/data_error_text.hpp"
#include "pagora/json/value.hpp"
#include "printable.hpp"

namespace pagora::json {
namespace {

// escapes defaults to QuoteAndBackslash, so only cases that set Json exercise the writer's
// escapes.
struct DescribeCase {
  Value value;
  std::string text;
  StringEscapes escapes = StringEscapes::QuoteAndBackslash;
};

// A string as its bytes, other values as JSON.
void PrintTo(const DescribeCase& c, std::ostream* os) {
  // as_string gives a pointer only for strings, so other kinds fall back to their JSON text.
  const std::string* text = c.value.as_string();
  *os << (text ? testing_text::quoted(*text) : to_json(c.value))
      << (c.escapes == StringEscapes::Json ? " with JSON escapes" : "");
}

class DescribeValueTest : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeValueTest, DescribesTheValueMet) {
  EXPECT_EQ(describe_value(GetParam().value, GetParam().escapes), GetParam().text);
}

// Integers and floating points are told apart by the Number kind, not by value: 5 and 5.0 read
// differently, and a floating point is written in full with a trailing .0 instead of an exponent.
// Arrays and objects are named only by kind, without content, and an empty string still shows its
// quotes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DescribeValueTest,
    ::testing::Values(DescribeCase{Value{nullptr}, "null"}, DescribeCase{Value{true}, "boolean `true`"},
                      DescribeCase{Value{false}, "boolean `false`"},
                      DescribeCase{Value{Number{std::uint64_t{5}}}, "integer `5`"},
                      DescribeCase{Value{Number{std::int64_t{-1}}}, "integer `-1`"},
                      DescribeCase{Value{Number{5.0}}, "floating point `5.0`"},
                      DescribeCase{Value{Number{1e23}}, "floating point `100000000000000000000000.0`"},
                      // Only the quotation mark and the backslash are escaped.
                      DescribeCase{Value{std::string("a\"b\\c\nd\u00e9")}, "string \"a\\\"b\\\\c\nd\u00e9\""},
                      // The JSON writer's escapes: control characters too, DEL and non-ASCII as they are.
                      DescribeCase{Value{std::string("a\"b\\c\nd\u00e9")}, R"(string "a\"b\\c\nd)" "\u00e9\"",
                                   StringEscapes::Json},
                      DescribeCase{Value{std::string("\b\t\f\r\x01\x1f/\x7f")}, R"(string "\b\t\f\r\u0001\u001f/)" "\x7f\"",
                                   StringEscapes::Json},
                      DescribeCase{Value{std::string()}, "string \"\""}, DescribeCase{Value{Array{}}, "sequence"},
                      DescribeCase{Value{Object{}}, "map"}));

// One word stands alone, two are joined by or, and three or more follow one of with commas.
TEST(DataErrorText, WordListsJoinTwoWithOrAndMoreAfterOneOf) {
  constexpr std::array<std::string_view, 1> one{"a"};
  constexpr std::array<std::string_view, 2> two{"portrait", "landscape"};
  constexpr std::array<std::string_view, 3> three{"standard", "high", "x"};
  EXPECT_EQ(expected_words_text(one), "`a`");
  EXPECT_EQ(expected_words_text(two), "`portrait` or `landscape`");
  EXPECT_EQ(expected_words_text(three), "one of `standard`, `high`, `x`");
  EXPECT_EQ(unknown_variant_text("Portrait", two), "unknown variant `Portrait`, expected `portrait` or `landscape`");
}

// Each helper fills its arguments into a fixed phrase and adds no position.
TEST(DataErrorText, RecordTexts) {
  EXPECT_EQ(invalid_type_text("null", "a string"), "invalid type: null, expected a string");
  EXPECT_EQ(invalid_value_text("integer `65536`", "u16"), "invalid value: integer `65536`, expected u16");
  EXPECT_EQ(invalid_length_text(9, "fewer elements in array"), "invalid length 9, expected fewer elements in array");
  EXPECT_EQ(missing_field_text("layout"), "missing field `layout`");
  EXPECT_EQ(duplicate_field_text("layout"), "duplicate field `layout`");
}

}  // namespace
}  // namespace pagora::json
