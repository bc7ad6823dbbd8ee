/*
 * Reads single JSON values into C++ values: unsigned integers checked against a width's maximum,
 * booleans, strings, and enumeration words. Every failure yields a shared JSON error text that
 * describes the value met and what was expected. read_variant_index accepts an enumeration word
 * either as a string or as a one-member object whose value is null.
 */
#include "value_readers.hpp"

#include <span>

#include "pagora/json/data_error_text.hpp"

namespace pagora::desktop {
namespace {

// A string met is shown with only its quotation marks and backslashes escaped.
constexpr auto kStringEscapes = json::StringEscapes::QuoteAndBackslash;

// There are three outcomes for a number. A std::uint64_t above max is a wrong value, for example
// 70000 for u16. A std::int64_t is also a wrong value. Any other number alternative is a wrong
// type.
template <class T>
ReadResult<T> read_unsigned(const json::Value& value, std::uint64_t max, std::string_view expected) {
  const json::Number* number = value.as_number();
  if (number == nullptr) return std::unexpected(invalid_type_error(value, expected));
  if (const auto* u = std::get_if<std::uint64_t>(&number->value)) {
    if (*u > max) return std::unexpected(invalid_value_error(value, expected));
    return static_cast<T>(*u);
  }
  if (std::holds_alternative<std::int64_t>(number->value)) return std::unexpected(invalid_value_error(value, expected));
  return std::unexpected(invalid_type_error(value, expected));
}

}  // namespace

std::string invalid_type_error(const json::Value& found, std::string_view expected) {
  return json::invalid_type_text(json::describe_value(found, kStringEscapes), expected);
}

std::string invalid_value_error(const json::Value& found, std::string_view expected) {
  return json::invalid_value_text(json::describe_value(found, kStringEscapes), expected);
}

ReadResult<std::uint16_t> read_u16(const json::Value& value) {
  return read_unsigned<std::uint16_t>(value, UINT16_MAX, "u16");
}

ReadResult<std::uint32_t> read_u32(const json::Value& value) {
  return read_unsigned<std::uint32_t>(value, UINT32_MAX, "u32");
}

ReadResult<std::uint64_t> read_usize(const json::Value& value) {
  // UINT64_MAX as the maximum means any std::uint64_t is accepted.
  return read_unsigned<std::uint64_t>(value, UINT64_MAX, json::kMachineWord);
}

ReadResult<bool> read_bool(const json::Value& value) {
  if (const bool* b = value.as_bool()) return *b;
  return std::unexpected(invalid_type_error(value, "a boolean"));
}

ReadResult<std::string> read_string(const json::Value& value) {
  if (const std::string* s = value.as_string()) return *s;
  return std::unexpected(invalid_type_error(value, "a string"));
}

// A linear, exact, case-sensitive search; the first match wins, and a miss lists every allowed
// word.
ReadResult<std::size_t> read_word_index(std::string_view word, const std::string_view* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (words[i] == word) return i;
  }
  return std::unexpected(json::unknown_variant_text(word, std::span<const std::string_view>(words, count)));
}

ReadResult<std::size_t> read_variant_index(const json::Value& value, const std::string_view* words, std::size_t count) {
  if (const std::string* word = value.as_string()) return read_word_index(*word, words, count);
  const json::Object* object = value.as_object();
  if (object == nullptr) return std::unexpected(invalid_type_error(value, "string or map"));
  // An object with zero or several members gets a fixed message that does not describe the value.
  if (object->size() != 1) {
    return std::unexpected(json::invalid_value_text(json::kUnexpectedMap, "map with a single key"));
  }
  const auto& [word, unit] = *object->begin();
  auto index = read_word_index(word, words, count);
  // The word is checked before its value, so {"Unknown": 1} reports the unknown word, not the
  // non-null value.
  if (!index) return index;
  // Only null is accepted as the value of the word's member, for example {"Booklet": null}.
  if (!unit.is_null()) return std::unexpected(invalid_type_error(unit, "unit"));
  return index;
}

}  // namespace pagora::desktop
