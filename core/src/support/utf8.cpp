/*
 * Validates, repairs and converts UTF-8 byte strings under the RFC 3629 rules, which reject
 * overlong forms, surrogates and code points above U+10FFFF. Each reader walks the text with
 * step_at, which classifies the sequence at one index as valid, invalid with an error length, or
 * cut short by the end of input; validate and decode_lossy first jump over runs of plain ASCII
 * with skip_ascii. validate stops at the first bad sequence, while decode_lossy and to_utf16 put
 * one replacement in its place and carry on after it. append encodes a single code point on its
 * own.
 */
#include "pagora/support/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace pagora::utf8 {
namespace {

// One sequence starting at `i`: its length when valid, or the error it makes.
struct Step {
  // For an invalid sequence this counts the lead plus any continuation bytes accepted before the
  // failure, so it is at least 1; for an incomplete one it is 0.
  std::size_t length;  // valid: bytes of the character; invalid: error_len
  bool valid;
  bool incomplete;     // the input ended inside a sequence
};

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Second-byte ranges of RFC 3629 for each lead byte; excludes overlongs, surrogates
// and code points above U+10FFFF.
bool second_byte_ok(unsigned char lead, unsigned char b) {
  if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
  if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
  if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
  if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
  return is_continuation(b);
}

std::size_t sequence_width(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Step step_at(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  const std::size_t width = sequence_width(lead);
  // Bytes 0x80 to 0xC1 and 0xF5 upward can never start a sequence, so they fail alone with length
  // 1.
  if (width == 0) return {1, false, false};
  for (std::size_t k = 1; k < width; ++k) {
    // Running out of input before `width` bytes is incomplete, not invalid, whatever the later
    // bytes would have been.
    if (i + k >= s.size()) return {0, false, true};
    const unsigned char b = at(i + k);
    // Example: 0xED 0xA0 fails at k == 1 and gives length 1; 0xE2 0x82 'X' fails at k == 2 and
    // gives length 2, so repair resumes at 'X'.
    if (!(k == 1 ? second_byte_ok(lead, b) : is_continuation(b))) return {k, false, false};
  }
  return {width, true, false};
}

std::uint32_t decode_valid(std::string_view s, std::size_t i, std::size_t length) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
  switch (length) {
    case 1: return at(i);
    case 2: return (at(i) & 0x1F) << 6 | (at(i + 1) & 0x3F);
    case 3: return (at(i) & 0x0F) << 12 | (at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F);
    default:
      return (at(i) & 0x07) << 18 | (at(i + 1) & 0x3F) << 12 | (at(i + 2) & 0x3F) << 6 | (at(i + 3) & 0x3F);
  }
}

// Index of the first non-ASCII byte at or after `i`, eight bytes at a time.
std::size_t skip_ascii(std::string_view s, std::size_t i) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // A word with any high bit set holds a non-ASCII byte somewhere; the byte loop below then finds
  // exactly where, and also covers the final fewer than eight bytes.
  while (i + 8 <= s.size()) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::expected<void, Utf8Error> validate(std::string_view bytes) {
  std::size_t i = 0;
  while ((i = skip_ascii(bytes, i)) < bytes.size()) {
    const Step step = step_at(bytes, i);
    // valid_up_to is the start of the bad sequence, since every byte before it was stepped over
    // successfully.
    if (step.incomplete) return std::unexpected(Utf8Error{i, std::nullopt});
    if (!step.valid) return std::unexpected(Utf8Error{i, step.length});
    i += step.length;
  }
  return {};
}

std::string describe(const Utf8Error& error) {
  if (error.error_len) {
    return "invalid utf-8 sequence of " + std::to_string(*error.error_len) + " bytes from index " +
           std::to_string(error.valid_up_to);
  }
  return "incomplete utf-8 byte sequence from index " + std::to_string(error.valid_up_to);
}

std::string decode_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii_end = skip_ascii(bytes, i);
    out.append(bytes.substr(i, ascii_end - i));
    i = ascii_end;
    if (i == bytes.size()) break;
    const Step step = step_at(bytes, i);
    if (step.valid) {
      out.append(bytes.substr(i, step.length));
      i += step.length;
    } else {
      out.append(kReplacement);
      // A cut-short tail becomes one replacement and ends the output; otherwise only the
      // error-length bytes are dropped and decoding resumes right after them.
      i = step.incomplete ? bytes.size() : i + step.length;
    }
  }
  return out;
}

std::u16string to_utf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Step step = step_at(bytes, i);
    if (!step.valid) {
      out.push_back(u'\uFFFD');
      i = step.incomplete ? bytes.size() : i + step.length;
      continue;
    }
    const std::uint32_t cp = decode_valid(bytes, i, step.length);
    if (cp >= 0x10000) {
      // Example: U+1F600 minus 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200
      // = 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += step.length;
  }
  return out;
}

void append(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace pagora::utf8
