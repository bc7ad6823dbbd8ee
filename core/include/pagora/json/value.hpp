// A parsed JSON value, as the command bridge hands arguments to the desktop readers.
// Objects keep one value per name, sorted by name in byte order (a repeated name keeps
// its last value), so readers examine members in name order.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pagora::json {

struct Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

// A JSON number as read: a non-negative integer that fits 64 bits ("-0" included), a
// negative one that fits 64 bits, or anything else (fraction, exponent, out of range) as
// a double.
struct Number {
  std::variant<std::uint64_t, std::int64_t, double> value;
  bool operator==(const Number&) const = default;
};

struct Value {
  std::variant<std::nullptr_t, bool, Number, std::string, Array, Object> data;

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
  const bool* as_bool() const { return std::get_if<bool>(&data); }
  const Number* as_number() const { return std::get_if<Number>(&data); }
  const std::string* as_string() const { return std::get_if<std::string>(&data); }
  const Array* as_array() const { return std::get_if<Array>(&data); }
  const Object* as_object() const { return std::get_if<Object>(&data); }

  bool operator==(const Value&) const = default;
};

// Parses one JSON value (RFC 8259, nesting at most 128 deep). The error is the reader's
// syntax error text with its position: "{message} at line {line} column {column}".
std::expected<Value, std::string> parse_value(std::string_view text);

// Writes `value` compactly; object members in name order.
std::string to_json(const Value& value);

}  // namespace pagora::json
