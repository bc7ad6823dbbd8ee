// Texts of the data errors every JSON reader reports ("invalid type: ...", "missing field ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"

namespace pagora::json {

// Descriptions of an unexpected value, the {unexpected} part of the invalid-type and
// invalid-value texts.
inline constexpr std::string_view kUnexpectedNull = "null";
inline constexpr std::string_view kUnexpectedSequence = "sequence";
inline constexpr std::string_view kUnexpectedMap = "map";
std::string describe_boolean(bool value);        // boolean `true`
std::string describe_number(const Number& value);  // integer `5`, integer `-1`, floating point `5.0`

// How the text of a string is escaped between the double quotes of string "…".
enum class StringEscapes : std::uint8_t {
  QuoteAndBackslash,  // each " and \ preceded by a backslash; every other byte as it is
  Json,               // as the JSON writer quotes a string: also \b \t \n \f \r and \u00xx below 0x20
};
std::string describe_string(std::string_view text, StringEscapes escapes);
// Any parsed value: one of the above, "sequence" for an array, "map" for an object.
std::string describe_value(const Value& value, StringEscapes escapes);

// The {expected} word of an unsigned integer of machine-word size.
inline constexpr std::string_view kMachineWord = "usize";

std::string invalid_type_text(std::string_view unexpected, std::string_view expected);
std::string invalid_value_text(std::string_view unexpected, std::string_view expected);
std::string invalid_length_text(std::size_t length, std::string_view expected);
std::string missing_field_text(std::string_view field);
std::string duplicate_field_text(std::string_view field);

// The accepted words, each in backticks: "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_words_text(std::span<const std::string_view> words);
// "unknown variant `{word}`, expected {expected_words_text(words)}".
std::string unknown_variant_text(std::string_view word, std::span<const std::string_view> words);

}  // namespace pagora::json
