/*
 * Builds the text of data errors for the JSON reader: descriptions of an unexpected value, and
 * messages for invalid type, invalid value, invalid length, missing field, duplicate field and
 * unknown variant. Each message is pieced together from a description of what was found and of
 * what was expected, with names and words set in backticks.
 */
#include "pagora/json/data_error_text.hpp"

#include <charconv>

#include "pagora/json/float_text.hpp"
#include "pagora/json/writer.hpp"

namespace pagora::json {

namespace {

template <class Int>
void append_integer(std::string& out, Int value) {
  // 24 bytes hold any 64-bit integer in decimal, which takes at most 20 characters including the
  // sign.
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.append(buf, end);
}

void append_backticked(std::string& out, std::string_view word) {
  out.push_back('`');
  out += word;
  out.push_back('`');
}

// Example: kind "invalid type: ", found "boolean `true`" and expected "a string" give: invalid
// type: boolean `true`, expected a string.
std::string data_error(std::string_view kind, std::string_view unexpected, std::string_view expected) {
  std::string out(kind);
  out += unexpected;
  out += ", expected ";
  out += expected;
  return out;
}

}  // namespace

std::string describe_boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

// Unsigned and signed integers print exactly. Doubles use the shared float text, so 1 as a double
// reads floating point `1.0`.
std::string describe_number(const Number& value) {
  std::string out;
  if (const auto* u = std::get_if<std::uint64_t>(&value.value)) {
    out = "integer `";
    append_integer(out, *u);
  } else if (const auto* i = std::get_if<std::int64_t>(&value.value)) {
    out = "integer `";
    append_integer(out, *i);
  } else {
    out = "floating point `";
    append_float_text(out, std::get<double>(value.value));
  }
  out.push_back('`');
  return out;
}

// With Json escapes, the text is written as a JSON string literal. Otherwise only quotes and
// backslashes are escaped, and every other byte, control bytes included, is copied as is.
std::string describe_string(std::string_view text, StringEscapes escapes) {
  std::string out = "string ";
  if (escapes == StringEscapes::Json) {
    append_quoted(out, text);
    return out;
  }
  out.push_back('"');
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  out.push_back('"');
  return out;
}

// Kinds are tested in a fixed order. Anything that is not null, boolean, number, string or array
// is described as a map.
std::string describe_value(const Value& value, StringEscapes escapes) {
  if (value.is_null()) return std::string(kUnexpectedNull);
  if (const bool* flag = value.as_bool()) return describe_boolean(*flag);
  if (const Number* number = value.as_number()) return describe_number(*number);
  if (const std::string* text = value.as_string()) return describe_string(*text, escapes);
  if (value.as_array()) return std::string(kUnexpectedSequence);
  return std::string(kUnexpectedMap);
}

std::string invalid_type_text(std::string_view unexpected, std::string_view expected) {
  return data_error("invalid type: ", unexpected, expected);
}

std::string invalid_value_text(std::string_view unexpected, std::string_view expected) {
  return data_error("invalid value: ", unexpected, expected);
}

std::string invalid_length_text(std::size_t length, std::string_view expected) {
  std::string out = "invalid length ";
  append_integer(out, length);
  out += ", expected ";
  out += expected;
  return out;
}

std::string missing_field_text(std::string_view field) {
  std::string out = "missing field ";
  append_backticked(out, field);
  return out;
}

std::string duplicate_field_text(std::string_view field) {
  std::string out = "duplicate field ";
  append_backticked(out, field);
  return out;
}

// Two words are joined with "or". More than two get "one of" and commas; for example, a, b, c
// gives: one of `a`, `b`, `c`. One word stands alone, and an empty list gives empty text.
std::string expected_words_text(std::span<const std::string_view> words) {
  std::string out;
  if (words.size() == 2) {
    append_backticked(out, words[0]);
    out += " or ";
    append_backticked(out, words[1]);
    return out;
  }
  if (words.size() > 2) out += "one of ";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ", ";
    append_backticked(out, words[i]);
  }
  return out;
}

std::string unknown_variant_text(std::string_view word, std::span<const std::string_view> words) {
  std::string out = "unknown variant ";
  append_backticked(out, word);
  out += ", expected ";
  out += expected_words_text(words);
  return out;
}

}  // namespace pagora::json
