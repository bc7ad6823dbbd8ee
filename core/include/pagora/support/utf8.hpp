// UTF-8 checks and conversions: validation, lossy decoding, UTF-16 and encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace pagora::utf8 {

// The first bad sequence: `valid_up_to` bytes before it are valid UTF-8. `error_len`
// is the length of the maximal invalid subpart (1 to 3), or absent when the input
// ends inside a sequence that could still have been valid.
struct Utf8Error {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;

  bool operator==(const Utf8Error&) const = default;
};

std::expected<void, Utf8Error> validate(std::string_view bytes);

// "invalid utf-8 sequence of {n} bytes from index {i}" or
// "incomplete utf-8 byte sequence from index {i}".
std::string describe(const Utf8Error& error);

// Valid sequences kept; each maximal invalid subpart, and a cut-short sequence at the
// end, replaced by one U+FFFD.
std::string decode_lossy(std::string_view bytes);

// UTF-16 code units of UTF-8 text (lossy as above); characters beyond U+FFFF become
// surrogate pairs.
std::u16string to_utf16(std::string_view bytes);

// Appends `code_point` (at most U+10FFFF) as UTF-8.
void append(std::string& out, std::uint32_t code_point);

}  // namespace pagora::utf8
