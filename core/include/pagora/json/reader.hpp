// Positioned pull reader over JSON text, for readers driven by the record being read.
// Every error carries the line and column it points at: a syntax error points at the
// byte looked at (the last byte at the end of the input), a data error at the last byte
// consumed. Lines end at line feeds; columns count bytes, so the byte after a line feed
// is column 1 of the next line and a position just past a line feed is column 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"

namespace pagora::json {

struct ReadError {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  // "{message} at line {line} column {column}"
  std::string text() const;
  bool operator==(const ReadError&) const = default;
};

template <class T>
using ReadResult = std::expected<T, ReadError>;

// Arrays and objects nest at most this deep; opening one more fails.
inline constexpr std::size_t kMaxNesting = 127;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Skips spaces, tabs, line feeds and carriage returns; returns the next byte, if any.
  std::optional<char> skip_whitespace();
  std::optional<char> peek() const {
    return index_ < text_.size() ? std::optional<char>(text_[index_]) : std::nullopt;
  }
  void eat() { ++index_; }

  ReadError error_at_last(std::string message) const;  // the last byte consumed
  ReadError error_at_next(std::string message) const;  // the next byte, or the last at the end

  // With '[' or '{' next: counts one nesting level and consumes the bracket.
  ReadResult<void> open_container();
  // With the matching ']' or '}' next: consumes it and leaves the level.
  void close_container();

  // Array punctuation, after '[' or an element: true with an element next, false with
  // ']' next (not consumed). `first` is true before the first element.
  ReadResult<bool> next_element(bool& first);
  // Object punctuation, after '{' or a member: true with a key's '"' next (not consumed),
  // false with '}' next (not consumed).
  ReadResult<bool> next_key(bool& first);
  // Whitespace, then the ':' after a key.
  ReadResult<void> object_colon();
  // After the last field of a record in array form: the closing ']', which is consumed.
  ReadResult<void> end_record_array();
  // After the top-level value: only whitespace may follow.
  ReadResult<void> finish();

  // After the first letter of null, true or false has been consumed: the rest of the word.
  ReadResult<void> expect_ident(std::string_view rest);
  // With '-' or a digit next. An integer without fraction or exponent that fits 64 bits is
  // an unsigned (non-negative) or signed (negative) integer; "-0" is the unsigned integer 0.
  // Any other number is a double; one beyond the double range fails.
  ReadResult<Number> read_number();
  // After the opening quote: the unescaped UTF-8 text. The view stays valid until the next
  // read_string.
  ReadResult<std::string_view> read_string();
  // After the opening quote: checks the string's syntax and discards it.
  ReadResult<void> skip_string();
  // Skips one well-formed value of any kind (nesting counted).
  ReadResult<void> skip_value();
  // Reads one value of any kind into a tree.
  ReadResult<Value> read_value();

  // The invalid-type error for the value next (whitespace already skipped): consumes a
  // scalar to describe it, and describes an array or object without consuming it. A
  // syntax error inside the scalar, or a byte that starts no value, is reported instead.
  // A string met is shown with the JSON writer's escapes.
  ReadError invalid_type(std::string_view expected);

 private:
  ReadError error_at(std::size_t end, std::string message) const;
  ReadResult<bool> scan_string(bool keep);
  ReadResult<void> read_escape(bool keep);
  ReadResult<void> read_unicode_escape(bool keep);
  ReadResult<std::uint16_t> read_hex4();

  std::string_view text_;
  std::size_t index_ = 0;
  std::size_t depth_ = 0;
  std::string scratch_;
};

}  // namespace pagora::json
