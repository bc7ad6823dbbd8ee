// Strings: escapes, surrogate pairs, control characters and UTF-8 checks.
#include "pagora/json/reader.hpp"
#include "pagora/support/utf8.hpp"
#include "syntax_errors.hpp"

namespace pagora::json {

namespace {

// Bytes of 0x80 and above do not end a run; they pass through and are checked as UTF-8 later.
bool ends_plain_run(char ch) {
  return ch == '"' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20;
}

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

std::string message(std::string_view text) { return std::string(text); }

}  // namespace

// Expects index_ just past the opening quote. The view points either into the input or into
// scratch_. scratch_ is cleared at the next read_string, so a view into it holds only until then.
ReadResult<std::string_view> Reader::read_string() {
  scratch_.clear();
  const std::size_t start = index_;
  const auto escaped = scan_string(true);
  if (!escaped) return std::unexpected(std::move(escaped.error()));
  // Without escapes the text is taken as it stands, up to the closing quote.
  const std::string_view text = *escaped ? std::string_view(scratch_) : text_.substr(start, index_ - start - 1);
  if (!utf8::validate(text)) return std::unexpected(error_at_last(message(syntax::kInvalidCodePoint)));
  return text;
}

// With keep false, nothing is copied, surrogates are not paired, and no UTF-8 check is made.
ReadResult<void> Reader::skip_string() {
  if (auto scanned = scan_string(false); !scanned) return std::unexpected(std::move(scanned.error()));
  return {};
}

// Consumes the string through its closing quote. With `keep`, the scratch receives the
// unescaped text once an escape is met. The result tells whether one was met.
ReadResult<bool> Reader::scan_string(bool keep) {
  // run_start marks the first byte not yet copied into scratch_.
  std::size_t run_start = index_;
  bool escaped = false;
  for (;;) {
    while (index_ < text_.size() && !ends_plain_run(text_[index_])) ++index_;
    if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofString)));
    const char ch = text_[index_];
    if (ch == '"') {
      // The tail is copied only once an escape was met; without one, the caller takes a view of
      // the input instead.
      if (keep && escaped) scratch_.append(text_.substr(run_start, index_ - run_start));
      ++index_;
      return escaped;
    }
    if (ch == '\\') {
      if (keep) scratch_.append(text_.substr(run_start, index_ - run_start));
      escaped = true;
      ++index_;
      if (auto escape = read_escape(keep); !escape) return std::unexpected(std::move(escape.error()));
      run_start = index_;
      continue;
    }
    // Stepping past the control byte lets error_at_last point at it.
    ++index_;
    return std::unexpected(error_at_last(message(syntax::kControlCharacter)));
  }
}

ReadResult<void> Reader::read_escape(bool keep) {
  if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofString)));
  const char ch = text_[index_++];
  char unescaped = 0;
  switch (ch) {
    case '"': unescaped = '"'; break;
    case '\\': unescaped = '\\'; break;
    case '/': unescaped = '/'; break;
    case 'b': unescaped = '\b'; break;
    case 'f': unescaped = '\f'; break;
    case 'n': unescaped = '\n'; break;
    case 'r': unescaped = '\r'; break;
    case 't': unescaped = '\t'; break;
    case 'u': return read_unicode_escape(keep);
    default: return std::unexpected(error_at_last(message(syntax::kInvalidEscape)));
  }
  if (keep) scratch_.push_back(unescaped);
  return {};
}

ReadResult<std::uint16_t> Reader::read_hex4() {
  // With fewer than four characters left, index_ moves to the end, so the error reports end of
  // input rather than a bad digit.
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return std::unexpected(error_at_last(message(syntax::kEofString)));
  }
  std::uint16_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(text_[index_++]);
    if (digit < 0) return std::unexpected(error_at_last(message(syntax::kInvalidEscape)));
    value = static_cast<std::uint16_t>(value * 16 + digit);
  }
  return value;
}

// After "\u". A skipped string only needs four hex digits; a kept one must pair its
// surrogates.
ReadResult<void> Reader::read_unicode_escape(bool keep) {
  const auto first = read_hex4();
  if (!first) return std::unexpected(std::move(first.error()));
  if (!keep) return {};
  const std::uint16_t lead = *first;
  // A trailing surrogate with no leading one before it is rejected.
  if (lead >= 0xDC00 && lead <= 0xDFFF) {
    return std::unexpected(error_at_last(message(syntax::kLoneLeadingSurrogate)));
  }
  // A code point outside the surrogate range is appended as it stands.
  if (lead < 0xD800 || lead > 0xDBFF) {
    utf8::append(scratch_, lead);
    return {};
  }
  for (const char want : {'\\', 'u'}) {
    if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofString)));
    if (text_[index_++] != want) return std::unexpected(error_at_last(message(syntax::kUnexpectedEndOfHexEscape)));
  }
  const auto second = read_hex4();
  if (!second) return std::unexpected(std::move(second.error()));
  const std::uint16_t trail = *second;
  if (trail < 0xDC00 || trail > 0xDFFF) {
    return std::unexpected(error_at_last(message(syntax::kLoneLeadingSurrogate)));
  }
  utf8::append(scratch_, 0x10000 + ((static_cast<std::uint32_t>(lead) - 0xD800) << 10) + (trail - 0xDC00u));
  return {};
}

}  // namespace pagora::json
