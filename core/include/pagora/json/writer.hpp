// Compact JSON text writer: no whitespace, members in the order written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pagora::json {

// Appends `text` as a JSON string: quotation mark and backslash escaped, \b \t \n \f \r,
// every other byte below 0x20 as \u00XX (lower-case hex); all other bytes as they are.
void append_quoted(std::string& out, std::string_view text);

class Writer {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // Writes the separator if needed, then "name":. The next call writes its value.
  void key(std::string_view name);

  void string(std::string_view text);
  void uint(std::uint64_t value);
  void sint(std::int64_t value);
  void boolean(bool value);
  void null();
  // A value already in JSON form (for example a nested record's text).
  void raw(std::string_view json);

  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();

  std::string out_;
  // One entry per open container: whether it already holds a member.
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

}  // namespace pagora::json
