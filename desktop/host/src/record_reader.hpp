// Reads a record from a JSON object (members in name order) or array (fields in order).
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "pagora/json/data_error_text.hpp"
#include "value_readers.hpp"

namespace pagora::desktop {

template <class Record>
struct FieldRule {
  std::string_view name;
  bool required;
  // Reads the member's value into the record, or returns the error.
  ReadResult<void> (*read)(Record& record, const json::Value& value);
};

// The rules of `parts` one after another, as one table.
template <class Record, std::size_t... N>
constexpr std::array<FieldRule<Record>, (N + ...)> join_fields(const std::array<FieldRule<Record>, N>&... parts) {
  std::array<FieldRule<Record>, (N + ...)> joined{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), joined.begin() + at), at += N), ...);
  return joined;
}

template <class Record, std::size_t N>
ReadResult<Record> read_record(const json::Value& value, std::string_view struct_name,
                               const std::array<FieldRule<Record>, N>& fields) {
  Record record{};
  if (const json::Object* object = value.as_object()) {
    std::array<bool, N> present{};
    // The object holds its members sorted by name, so they are examined in name order.
    for (const auto& [name, member] : *object) {
      for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].name != name) continue;
        if (auto read = fields[i].read(record, member); !read) return std::unexpected(std::move(read.error()));
        present[i] = true;
        break;
      }
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i].required && !present[i]) return std::unexpected(json::missing_field_text(fields[i].name));
    }
    return record;
  }
  if (const json::Array* array = value.as_array()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (i == array->size()) {
        return std::unexpected(json::invalid_length_text(
            i, "struct " + std::string(struct_name) + " with " + std::to_string(N) + " elements"));
      }
      if (auto read = fields[i].read(record, (*array)[i]); !read) return std::unexpected(std::move(read.error()));
    }
    if (array->size() > N) return std::unexpected(json::invalid_length_text(array->size(), "fewer elements in array"));
    return record;
  }
  return std::unexpected(invalid_type_error(value, "struct " + std::string(struct_name)));
}

// Adapts a value reader to a field rule's signature: `record.*member = read(value)`.
template <auto Member, auto Read>
ReadResult<void> read_into(auto& record, const json::Value& value) {
  auto result = Read(value);
  if (!result) return std::unexpected(std::move(result.error()));
  record.*Member = std::move(*result);
  return {};
}

}  // namespace pagora::desktop
