/*
 * Reads any JSON text into a generic Value tree and writes such a tree back as compact JSON.
 * read_value dispatches on the first non-space character and recurses for array elements and
 * object members, using the Reader's container helpers to step through them. parse_value wraps it
 * and also requires finish() to succeed after the value. to_json walks the tree into a Writer,
 * choosing the integer or double form from the Number's alternative.
 */
#include "pagora/json/value.hpp"

#include <charconv>
#include <cmath>

#include "pagora/json/reader.hpp"
#include "pagora/json/writer.hpp"
#include "syntax_errors.hpp"

namespace pagora::json {

ReadResult<Value> Reader::read_value() {
  const auto next = skip_whitespace();
  if (!next) return std::unexpected(error_at_next(std::string(syntax::kEofValue)));
  // Built in place: GCC 12 misreads moves of variant temporaries into the result.
  ReadResult<Value> out(std::in_place);
  switch (*next) {
    case 'n':
      ++index_;
      if (auto word = expect_ident("ull"); !word) return std::unexpected(std::move(word.error()));
      return out;
    case 't':
    case 'f': {
      ++index_;
      // The first letter has already been seen, so only the remainder of "true" or "false" is
      // matched.
      if (auto word = expect_ident(*next == 't' ? "rue" : "alse"); !word) {
        return std::unexpected(std::move(word.error()));
      }
      out->data = *next == 't';
      return out;
    }
    case '"': {
      ++index_;
      auto text = read_string();
      if (!text) return std::unexpected(std::move(text.error()));
      // The text is copied because read_string may return a view into scratch_, which the next
      // string read overwrites.
      out->data.emplace<std::string>(*text);
      return out;
    }
    case '[': {
      if (auto opened = open_container(); !opened) return std::unexpected(std::move(opened.error()));
      auto& elements = out->data.emplace<Array>();
      bool first = true;
      for (;;) {
        auto more = next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        // Each element recurses into read_value; an error is returned as it stands.
        auto element = read_value();
        if (!element) return element;
        elements.push_back(std::move(*element));
      }
      close_container();
      return out;
    }
    case '{': {
      if (auto opened = open_container(); !opened) return std::unexpected(std::move(opened.error()));
      auto& members = out->data.emplace<Object>();
      bool first = true;
      for (;;) {
        auto more = next_key(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        ++index_;
        auto key = read_string();
        if (!key) return std::unexpected(std::move(key.error()));
        std::string name(*key);
        if (auto colon = object_colon(); !colon) return std::unexpected(std::move(colon.error()));
        auto member = read_value();
        if (!member) return member;
        // With a duplicate key, the later member's value replaces the earlier one.
        members.insert_or_assign(std::move(name), std::move(*member));
      }
      close_container();
      return out;
    }
    default: {
      // Only '-' or a digit can start a number; any other character is not a value.
      if (*next != '-' && (*next < '0' || *next > '9')) {
        return std::unexpected(error_at_next(std::string(syntax::kExpectedValue)));
      }
      auto number = read_number();
      if (!number) return std::unexpected(std::move(number.error()));
      out->data = *number;
      return out;
    }
  }
}

std::expected<Value, std::string> parse_value(std::string_view text) {
  Reader in(text);
  auto value = in.read_value();
  if (!value) return std::unexpected(value.error().text());
  // The value alone is not enough: the text after it must also pass finish(), or its error is
  // returned.
  if (auto end = in.finish(); !end) return std::unexpected(end.error().text());
  return std::move(*value);
}

namespace {

// Shortest text that reads back; a whole value keeps ".0" so it reads back as a double.
// JSON has no infinity or NaN: those are written as null.
void write_double(Writer& out, double value) {
  if (!std::isfinite(value)) {
    out.null();
    return;
  }
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  std::string text(buf, end);
  // 3.0 prints as "3" and becomes "3.0", while 1e20 prints as "1e+20" and is kept as it is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  out.raw(text);
}

void write_value(Writer& out, const Value& value) {
  if (value.is_null()) {
    out.null();
  } else if (const bool* flag = value.as_bool()) {
    out.boolean(*flag);
  } else if (const Number* number = value.as_number()) {
    if (const auto* u = std::get_if<std::uint64_t>(&number->value)) {
      out.uint(*u);
    } else if (const auto* i = std::get_if<std::int64_t>(&number->value)) {
      out.sint(*i);
    } else {
      write_double(out, std::get<double>(number->value));
    }
  } else if (const std::string* text = value.as_string()) {
    out.string(*text);
  } else if (const Array* elements = value.as_array()) {
    out.begin_array();
    for (const Value& element : *elements) write_value(out, element);
    out.end_array();
  } else {
    out.begin_object();
    for (const auto& [name, member] : *value.as_object()) {
      out.key(name);
      write_value(out, member);
    }
    out.end_object();
  }
}

}  // namespace

std::string to_json(const Value& value) {
  Writer out;
  write_value(out, value);
  return out.take();
}

}  // namespace pagora::json
