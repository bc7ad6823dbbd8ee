// Readers of single JSON argument values: integers of a width, texts, booleans, words.
// Errors are the texts the front end sees, without a position.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"

namespace pagora::desktop {

template <class T>
using ReadResult = std::expected<T, std::string>;

// "invalid type: {found}, expected {expected}" and its invalid-value twin.
std::string invalid_type_error(const json::Value& found, std::string_view expected);
std::string invalid_value_error(const json::Value& found, std::string_view expected);

ReadResult<std::uint16_t> read_u16(const json::Value& value);
ReadResult<std::uint32_t> read_u32(const json::Value& value);
// The machine-word width of signature counts.
ReadResult<std::uint64_t> read_usize(const json::Value& value);
ReadResult<bool> read_bool(const json::Value& value);
ReadResult<std::string> read_string(const json::Value& value);

// The position of `word` among `words`, or "unknown variant `{word}`, expected {list}".
ReadResult<std::size_t> read_word_index(std::string_view word, const std::string_view* words, std::size_t count);

// An enumeration value: its word as a string, or a one-member object {"word": null}.
ReadResult<std::size_t> read_variant_index(const json::Value& value, const std::string_view* words, std::size_t count);

template <class Enum, std::size_t N>
ReadResult<Enum> read_variant(const json::Value& value, const std::array<std::string_view, N>& words) {
  auto index = read_variant_index(value, words.data(), N);
  if (!index) return std::unexpected(std::move(index.error()));
  return static_cast<Enum>(*index);
}

// null is absent; any other value goes to `read`.
template <class Read>
auto read_optional(const json::Value& value, Read read)
    -> ReadResult<std::optional<typename decltype(read(value))::value_type>> {
  using T = typename decltype(read(value))::value_type;
  if (value.is_null()) return std::optional<T>{};
  auto result = read(value);
  if (!result) return std::unexpected(std::move(result.error()));
  return std::optional<T>{std::move(*result)};
}

}  // namespace pagora::desktop
