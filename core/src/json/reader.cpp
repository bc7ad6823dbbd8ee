/*
 * Implements the JSON reader's low-level cursor: skipping whitespace, tracking container nesting,
 * handling list and object punctuation, skipping unwanted values and building invalid-type errors.
 * The Reader keeps the text, an index into it and a nesting depth. Callers alternate next_element
 * or next_key with reading a value, and each open_container must be matched by a close_container
 * to keep the depth balanced. Errors carry a 1-based line and a byte column taken from an offset,
 * which ReadError::text renders.
 */
#include "pagora/json/reader.hpp"

#include <algorithm>
#include <charconv>

#include "pagora/json/data_error_text.hpp"
#include "syntax_errors.hpp"

namespace pagora::json {

namespace {

// Copies a fixed syntax message into the owned string that each error takes.
std::string message(std::string_view text) { return std::string(text); }

}  // namespace

std::string ReadError::text() const {
  char line_buf[24];
  char column_buf[24];
  const auto line_end = std::to_chars(line_buf, line_buf + sizeof line_buf, line).ptr;
  const auto column_end = std::to_chars(column_buf, column_buf + sizeof column_buf, column).ptr;
  std::string out = message;
  out += " at line ";
  out.append(line_buf, line_end);
  out += " column ";
  out.append(column_buf, column_end);
  return out;
}

ReadError Reader::error_at(std::size_t end, std::string text) const {
  const std::string_view before = text_.substr(0, end);
  const std::size_t last_line_feed = before.rfind('\n');
  const std::size_t line_start = last_line_feed == std::string_view::npos ? 0 : last_line_feed + 1;
  const auto line_feeds = std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
  return ReadError{std::move(text), 1 + static_cast<std::size_t>(line_feeds), end - line_start};
}

ReadError Reader::error_at_last(std::string text) const { return error_at(index_, std::move(text)); }

ReadError Reader::error_at_next(std::string text) const {
  // Points just past the offending byte, but never past the end of the text, so errors at end of
  // input report the end.
  return error_at(std::min(text_.size(), index_ + 1), std::move(text));
}

// Skips only the four JSON whitespace bytes. It returns the next byte without consuming it, or
// nullopt at the end of the text.
std::optional<char> Reader::skip_whitespace() {
  while (index_ < text_.size()) {
    const char ch = text_[index_];
    if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') return ch;
    ++index_;
  }
  return std::nullopt;
}

ReadResult<void> Reader::open_container() {
  // The cursor must be on the bracket. The depth is checked before the bracket is consumed, so an
  // input nested too deep fails at that opening bracket.
  if (depth_ == kMaxNesting) return std::unexpected(error_at_next(message(syntax::kRecursionLimit)));
  ++depth_;
  ++index_;
  return {};
}

// Expects the cursor on the closing bracket or brace, and consumes it.
void Reader::close_container() {
  --depth_;
  ++index_;
}

// first is the caller's per-container flag. It is cleared after the first element, so later calls
// demand a comma. Returns false at the closing bracket without consuming it, or true with the
// cursor on the next element.
ReadResult<bool> Reader::next_element(bool& first) {
  auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(message(syntax::kEofList)));
  if (*next == ']') return false;
  if (first) {
    first = false;
  } else {
    if (*next != ',') return std::unexpected(error_at_next(message(syntax::kExpectedListCommaOrEnd)));
    ++index_;
    next = skip_whitespace();
    if (!next) return std::unexpected(error_at_next(message(syntax::kEofValue)));
  }
  // This point is reached only after a comma, so a bracket here is a trailing comma.
  if (*next == ']') return std::unexpected(error_at_next(message(syntax::kTrailingComma)));
  return true;
}

// Works like next_element. A true result leaves the cursor on the key's opening quote, which the
// caller must consume.
ReadResult<bool> Reader::next_key(bool& first) {
  auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(message(syntax::kEofObject)));
  if (*next == '}') return false;
  if (first) {
    first = false;
  } else {
    if (*next != ',') return std::unexpected(error_at_next(message(syntax::kExpectedObjectCommaOrEnd)));
    ++index_;
    next = skip_whitespace();
    if (!next) return std::unexpected(error_at_next(message(syntax::kEofValue)));
  }
  if (*next == '"') return true;
  if (*next == '}') return std::unexpected(error_at_next(message(syntax::kTrailingComma)));
  return std::unexpected(error_at_next(message(syntax::kKeyMustBeString)));
}

ReadResult<void> Reader::object_colon() {
  const auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(message(syntax::kEofObject)));
  if (*next != ':') return std::unexpected(error_at_next(message(syntax::kExpectedColon)));
  ++index_;
  return {};
}

// Closes an array once all its expected elements have been read. A comma directly followed by the
// bracket is reported as a trailing comma; any other extra content is reported as trailing
// characters.
ReadResult<void> Reader::end_record_array() {
  const auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(message(syntax::kEofList)));
  if (*next == ']') {
    close_container();
    return {};
  }
  if (*next == ',') {
    ++index_;
    if (skip_whitespace() == ']') return std::unexpected(error_at_next(message(syntax::kTrailingComma)));
  }
  return std::unexpected(error_at_next(message(syntax::kTrailingCharacters)));
}

// Only whitespace may follow the top-level value.
ReadResult<void> Reader::finish() {
  if (skip_whitespace()) return std::unexpected(error_at_next(message(syntax::kTrailingCharacters)));
  return {};
}

// Matches the remaining letters of null, true or false byte by byte. Errors point at the last byte
// read.
ReadResult<void> Reader::expect_ident(std::string_view rest) {
  for (const char want : rest) {
    if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofValue)));
    if (text_[index_++] != want) return std::unexpected(error_at_last(message(syntax::kExpectedIdent)));
  }
  return {};
}

// Checks and discards one value of any kind. It recurses into containers under the same depth
// limit, and numbers go through read_number, so their syntax is checked too.
ReadResult<void> Reader::skip_value() {
  const auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(message(syntax::kEofValue)));
  switch (*next) {
    case 'n': ++index_; return expect_ident("ull");
    case 't': ++index_; return expect_ident("rue");
    case 'f': ++index_; return expect_ident("alse");
    case '"': ++index_; return skip_string();
    case '[': {
      if (auto opened = open_container(); !opened) return opened;
      bool first = true;
      for (;;) {
        auto more = next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        if (auto element = skip_value(); !element) return element;
      }
      close_container();
      return {};
    }
    case '{': {
      if (auto opened = open_container(); !opened) return opened;
      bool first = true;
      for (;;) {
        auto more = next_key(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        // Consumes the opening quote that next_key left in place.
        ++index_;
        if (auto key = skip_string(); !key) return key;
        if (auto colon = object_colon(); !colon) return colon;
        if (auto member = skip_value(); !member) return member;
      }
      close_container();
      return {};
    }
    default:
      if (*next == '-' || (*next >= '0' && *next <= '9')) {
        if (auto number = read_number(); !number) return std::unexpected(std::move(number.error()));
        return {};
      }
      return std::unexpected(error_at_next(message(syntax::kExpectedValue)));
  }
}

// Scalars are consumed in order to describe them, so the error points after the value. Containers
// are not consumed and are named only by kind. A scalar that fails to read returns that syntax
// error instead.
ReadError Reader::invalid_type(std::string_view expected) {
  std::string found;
  // At the end of the text next becomes NUL, which falls to the default branch and reports an
  // expected value.
  const char next = peek().value_or('\0');
  switch (next) {
    case 'n':
      ++index_;
      if (auto word = expect_ident("ull"); !word) return std::move(word.error());
      found = kUnexpectedNull;
      break;
    case 't':
    case 'f': {
      ++index_;
      if (auto word = expect_ident(next == 't' ? "rue" : "alse"); !word) return std::move(word.error());
      found = describe_boolean(next == 't');
      break;
    }
    case '"': {
      ++index_;
      auto text = read_string();
      if (!text) return std::move(text.error());
      found = describe_string(*text, StringEscapes::Json);
      break;
    }
    case '[': found = kUnexpectedSequence; break;
    case '{': found = kUnexpectedMap; break;
    default: {
      if (next != '-' && (next < '0' || next > '9')) return error_at_next(message(syntax::kExpectedValue));
      auto number = read_number();
      if (!number) return std::move(number.error());
      found = describe_number(*number);
    }
  }
  return error_at_last(invalid_type_text(found, expected));
}

}  // namespace pagora::json
