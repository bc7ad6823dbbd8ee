/*
 * Builds compact JSON in out_ from a stream of calls. Each value call first runs before_value,
 * which writes a comma between siblings by tracking in has_member_ whether each open container
 * already has a member. The value written right after a key gets no comma. Callers must pair each
 * begin with its end and follow each key with exactly one value; the shown code does not check
 * either rule.
 */
#include "pagora/json/writer.hpp"

#include <charconv>

namespace pagora::json {

void append_quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // start of the bytes not yet written
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    // The pending run of plain bytes is flushed before its escape is written.
    out.append(text, run, i - run);
    run = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
  }
  out.append(text, run, text.size() - run);
  out.push_back('"');
}

void Writer::before_value() {
  // A value that follows a key takes no comma, because the key already accounted for it.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_member_.empty()) {
    if (has_member_.back()) out_.push_back(',');
    has_member_.back() = true;
  }
}

void Writer::begin_object() {
  before_value();
  out_.push_back('{');
  has_member_.push_back(false);
}

void Writer::end_object() {
  out_.push_back('}');
  has_member_.pop_back();
}

void Writer::begin_array() {
  before_value();
  out_.push_back('[');
  has_member_.push_back(false);
}

void Writer::end_array() {
  out_.push_back(']');
  has_member_.pop_back();
}

void Writer::key(std::string_view name) {
  before_value();
  append_quoted(out_, name);
  out_.push_back(':');
  after_key_ = true;
}

void Writer::string(std::string_view text) {
  before_value();
  append_quoted(out_, text);
}

void Writer::uint(std::uint64_t value) {
  before_value();
  // 24 bytes holds the 20 digits of the uint64 maximum, and the 20 characters of the int64
  // minimum.
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out_.append(buf, end);
}

void Writer::sint(std::int64_t value) {
  before_value();
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out_.append(buf, end);
}

void Writer::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void Writer::null() {
  before_value();
  out_ += "null";
}

void Writer::raw(std::string_view json) {
  before_value();
  out_ += json;
}

}  // namespace pagora::json
