/*
 * Typed readers over a Reader that check the next non-space character first, so a wrong kind of
 * value gets a type error naming the expected type before anything is parsed. Records described by
 * a RecordShape (name, field names, optional flags) may come as a positional array or a keyed
 * object. begin_record opens the record and tells which form it is; the caller then steps with
 * next_record_element or next_record_key, and end_record_object checks required keys against a
 * 64-bit seen mask. Variants are either a bare string or an object whose first key names them, and
 * end_variant_object accepts only null as that key's value.
 */
#include "pagora/json/record_reader.hpp"

#include <algorithm>
#include <cassert>

#include "pagora/json/data_error_text.hpp"
#include "syntax_errors.hpp"

namespace pagora::json {

namespace {

std::string message(std::string_view text) { return std::string(text); }

std::string struct_text(const RecordShape& shape) {
  std::string out = "struct ";
  out += shape.name;
  return out;
}

}  // namespace

// With max set to 65535, "70000" and "-1" are invalid values, since read_number returns negatives
// as int64. "1.0" and "1e2" come back as doubles and are invalid types.
ReadResult<std::uint64_t> read_unsigned(Reader& in, std::uint64_t max, std::string_view type_word) {
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  if (*next != '-' && (*next < '0' || *next > '9')) return std::unexpected(in.invalid_type(type_word));
  auto number = in.read_number();
  if (!number) return std::unexpected(std::move(number.error()));
  if (const auto* u = std::get_if<std::uint64_t>(&number->value)) {
    if (*u <= max) return *u;
    return std::unexpected(in.error_at_last(invalid_value_text(describe_number(*number), type_word)));
  }
  if (std::holds_alternative<std::int64_t>(number->value)) {
    return std::unexpected(in.error_at_last(invalid_value_text(describe_number(*number), type_word)));
  }
  return std::unexpected(in.error_at_last(invalid_type_text(describe_number(*number), type_word)));
}

ReadResult<std::optional<std::uint64_t>> read_optional_unsigned(Reader& in, std::uint64_t max,
                                                                std::string_view type_word) {
  // Any other next character, including end of input, goes to read_unsigned, which reports the
  // error.
  if (in.skip_whitespace() == 'n') {
    in.eat();
    if (auto word = in.expect_ident("ull"); !word) return std::unexpected(std::move(word.error()));
    return std::nullopt;
  }
  auto value = read_unsigned(in, max, type_word);
  if (!value) return std::unexpected(std::move(value.error()));
  return *value;
}

ReadResult<bool> read_boolean(Reader& in) {
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  // Only the first letter is checked here; expect_ident matches the rest of the word.
  if (*next != 't' && *next != 'f') return std::unexpected(in.invalid_type("a boolean"));
  in.eat();
  if (auto word = in.expect_ident(*next == 't' ? "rue" : "alse"); !word) {
    return std::unexpected(std::move(word.error()));
  }
  return *next == 't';
}

namespace detail {

ReadResult<void> begin_sequence(Reader& in) {
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  if (*next != '[') return std::unexpected(in.invalid_type("a sequence"));
  return in.open_container();
}

// A bare string returns its word with false. The object form leaves the container open and the
// reader just after the key, returning true; the caller must then finish the object itself.
ReadResult<VariantWord> begin_variant(Reader& in) {
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  if (*next == '"') {
    in.eat();
    auto word = in.read_string();
    if (!word) return std::unexpected(std::move(word.error()));
    return VariantWord{*word, false};
  }
  if (*next != '{') return std::unexpected(in.error_at_next(message(syntax::kExpectedValue)));
  if (auto opened = in.open_container(); !opened) return std::unexpected(std::move(opened.error()));
  const auto key = in.skip_whitespace();
  if (!key) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  // An empty object names no variant and is rejected.
  if (*key == '}') return std::unexpected(in.error_at_next(message(syntax::kExpectedValue)));
  if (*key != '"') return std::unexpected(in.error_at_next(message(syntax::kKeyMustBeString)));
  in.eat();
  auto word = in.read_string();
  if (!word) return std::unexpected(std::move(word.error()));
  return VariantWord{*word, true};
}

// After the key, only ':' then null then '}' is accepted; a second key fails with kExpectedValue.
ReadResult<void> end_variant_object(Reader& in) {
  if (auto colon = in.object_colon(); !colon) return colon;
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  if (*next != 'n') return std::unexpected(in.invalid_type("unit"));
  in.eat();
  if (auto word = in.expect_ident("ull"); !word) return word;
  const auto close = in.skip_whitespace();
  if (!close) return std::unexpected(in.error_at_next(message(syntax::kEofObject)));
  if (*close != '}') return std::unexpected(in.error_at_next(message(syntax::kExpectedValue)));
  in.close_container();
  return {};
}

ReadResult<bool> begin_record(Reader& in, const RecordShape& shape) {
  // The seen mask in next_record_key is a uint64, which limits a shape to 64 fields. optional runs
  // parallel to fields.
  assert(shape.fields.size() <= 64 && shape.optional.size() == shape.fields.size());
  const auto next = in.skip_whitespace();
  if (!next) return std::unexpected(in.error_at_next(message(syntax::kEofValue)));
  if (*next != '[' && *next != '{') return std::unexpected(in.invalid_type(struct_text(shape)));
  if (auto opened = in.open_container(); !opened) return std::unexpected(std::move(opened.error()));
  // true means the positional array form; false means the keyed object form.
  return *next == '[';
}

// field is the index of the element wanted next. If the array ends early, the container is closed
// and a length error names the count reached. For example, a shape of 8 fields given 3 elements
// reports 3 against "struct X with 8 elements".
ReadResult<void> next_record_element(Reader& in, const RecordShape& shape, std::size_t field, bool& first) {
  auto more = in.next_element(first);
  if (!more) return std::unexpected(std::move(more.error()));
  if (*more) return {};
  in.close_container();
  std::string expected = struct_text(shape);
  expected += " with ";
  expected += std::to_string(shape.fields.size());
  expected += " elements";
  return std::unexpected(in.error_at_last(invalid_length_text(field, expected)));
}

ReadResult<std::optional<std::size_t>> next_record_key(Reader& in, const RecordShape& shape, std::uint64_t& seen,
                                                       bool& first) {
  for (;;) {
    auto more = in.next_key(first);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return std::nullopt;
    in.eat();
    auto key = in.read_string();
    if (!key) return std::unexpected(std::move(key.error()));
    // Unknown keys have their values skipped, and the loop moves on to the next key.
    const auto found = std::ranges::find(shape.fields, *key);
    if (found == shape.fields.end()) {
      if (auto colon = in.object_colon(); !colon) return std::unexpected(std::move(colon.error()));
      if (auto skipped = in.skip_value(); !skipped) return std::unexpected(std::move(skipped.error()));
      continue;
    }
    const auto field = static_cast<std::size_t>(found - shape.fields.begin());
    const std::uint64_t bit = std::uint64_t{1} << field;
    if (seen & bit) {
      in.skip_whitespace();
      return std::unexpected(in.error_at_last(duplicate_field_text(shape.fields[field])));
    }
    seen |= bit;
    if (auto colon = in.object_colon(); !colon) return std::unexpected(std::move(colon.error()));
    return field;
  }
}

// The first required field missing in shape order is the one reported, after the object is already
// closed.
ReadResult<void> end_record_object(Reader& in, const RecordShape& shape, std::uint64_t seen) {
  in.close_container();
  for (std::size_t i = 0; i < shape.fields.size(); ++i) {
    if (!(seen & (std::uint64_t{1} << i)) && !shape.optional[i]) {
      return std::unexpected(in.error_at_last(missing_field_text(shape.fields[i])));
    }
  }
  return {};
}

}  // namespace detail

}  // namespace pagora::json
