// Positioned readers for records and their fields: a record from an object (keys in any
// order, unknown keys skipped, a repeated field rejected) or from an array of exactly its
// fields; unsigned integers, booleans, sequences and enumeration words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "pagora/json/reader.hpp"

namespace pagora::json {

struct RecordShape {
  std::string_view name;                     // "PagoraPlanRequest"
  std::span<const std::string_view> fields;  // JSON keys in field order (at most 64)
  std::span<const bool> optional;            // per field: may be missing from the object
};

// Reads an unsigned integer no larger than `max`; `type_word` ("u16") names it in errors.
ReadResult<std::uint64_t> read_unsigned(Reader& in, std::uint64_t max, std::string_view type_word);
// null is absent; anything else is read with read_unsigned.
ReadResult<std::optional<std::uint64_t>> read_optional_unsigned(Reader& in, std::uint64_t max,
                                                                std::string_view type_word);
ReadResult<bool> read_boolean(Reader& in);

namespace detail {
ReadResult<void> begin_sequence(Reader& in);
// The word of an enumeration: a string, or an object with one key; `in_object` tells which.
struct VariantWord {
  std::string_view word;
  bool in_object = false;
};
ReadResult<VariantWord> begin_variant(Reader& in);
// After the key of the object form: ':' null '}'.
ReadResult<void> end_variant_object(Reader& in);
ReadResult<bool> begin_record(Reader& in, const RecordShape& shape);  // true: array form
ReadResult<std::optional<std::size_t>> next_record_key(Reader& in, const RecordShape& shape,
                                                       std::uint64_t& seen, bool& first);
ReadResult<void> end_record_object(Reader& in, const RecordShape& shape, std::uint64_t seen);
// Before field `field` of the array form: fails when the array ends first.
ReadResult<void> next_record_element(Reader& in, const RecordShape& shape, std::size_t field,
                                     bool& first);
}  // namespace detail

// An array whose elements `read_element(in)` reads one by one (returning ReadResult<void>).
template <class ReadElement>
ReadResult<void> read_sequence(Reader& in, ReadElement&& read_element) {
  if (auto opened = detail::begin_sequence(in); !opened) return opened;
  bool first = true;
  for (;;) {
    auto more = in.next_element(first);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) break;
    if (auto element = read_element(in); !element) return element;
  }
  in.close_container();
  return {};
}

// An enumeration as its word in a string, or as an object whose one key is the word and
// whose value is null. `lookup(word)` returns the value or the unknown-variant text.
template <class Lookup>
auto read_variant(Reader& in, Lookup&& lookup)
    -> ReadResult<typename decltype(lookup(std::string_view{}))::value_type> {
  auto word = detail::begin_variant(in);
  if (!word) return std::unexpected(std::move(word.error()));
  auto value = lookup(word->word);
  if (!value) return std::unexpected(in.error_at_last(std::move(value.error())));
  if (word->in_object) {
    if (auto closed = detail::end_variant_object(in); !closed) return std::unexpected(std::move(closed.error()));
  }
  return *value;
}

// A record in object or array form. `read_field(in, i)` reads the value of field i
// (returning ReadResult<void>); fields missing from the object form are left to the caller.
template <class ReadField>
ReadResult<void> read_record(Reader& in, const RecordShape& shape, ReadField&& read_field) {
  auto array_form = detail::begin_record(in, shape);
  if (!array_form) return std::unexpected(std::move(array_form.error()));
  bool first = true;
  if (*array_form) {
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
      if (auto more = detail::next_record_element(in, shape, i, first); !more) return more;
      if (auto field = read_field(in, i); !field) return field;
    }
    return in.end_record_array();
  }
  std::uint64_t seen = 0;
  for (;;) {
    auto field = detail::next_record_key(in, shape, seen, first);
    if (!field) return std::unexpected(std::move(field.error()));
    if (!*field) break;
    if (auto value = read_field(in, **field); !value) return value;
  }
  return detail::end_record_object(in, shape, seen);
}

}  // namespace pagora::json
