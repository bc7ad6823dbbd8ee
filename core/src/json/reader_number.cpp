// Numbers: the RFC 8259 grammar, 64-bit integers, and doubles read with correct rounding.
#include <charconv>
#include <limits>

#include "pagora/json/reader.hpp"
#include "syntax_errors.hpp"

namespace pagora::json {

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string message(std::string_view text) { return std::string(text); }

// Decimal exponents beyond this are all the same to the range check below.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

}  // namespace

// Expects index_ on the number's first character, a '-' or a digit. The grammar is scanned first.
// Text with no fraction and no exponent that fits in 64 bits becomes a uint64 or int64 Number.
// Anything else, including integers past 2^64-1, is converted as a double over the whole span from
// start, sign included.
ReadResult<Number> Reader::read_number() {
  const std::size_t start = index_;
  const auto next_is_digit = [&] { return index_ < text_.size() && is_digit(text_[index_]); };
  const bool negative = text_[index_] == '-';
  if (negative) ++index_;

  if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofValue)));
  const char lead = text_[index_++];
  // integer_start skips the sign, so the unsigned conversion below sees digits only.
  const std::size_t integer_start = index_ - 1;
  bool nonzero = false;
  if (lead == '0') {
    // A leading zero may not be followed by a digit: "01" is rejected at the '1', while "0", "0.5"
    // and "0e3" pass.
    if (next_is_digit()) return std::unexpected(error_at_next(message(syntax::kInvalidNumber)));
  } else if (is_digit(lead)) {
    nonzero = true;
    while (next_is_digit()) ++index_;
  } else {
    return std::unexpected(error_at_last(message(syntax::kInvalidNumber)));
  }
  const std::size_t integer_end = index_;

  bool is_integer = true;
  // Position of the first significant digit relative to the decimal point, for telling
  // overflow from underflow.
  std::int64_t magnitude = nonzero ? static_cast<std::int64_t>(integer_end - integer_start) - 1 : 0;
  if (index_ < text_.size() && text_[index_] == '.') {
    is_integer = false;
    ++index_;
    if (!next_is_digit()) {
      return std::unexpected(
          error_at_next(message(index_ < text_.size() ? syntax::kInvalidNumber : syntax::kEofValue)));
    }
    // Fraction digits sit at places -1, -2 and so on. For "0.005" the '5' is at place -3, so
    // magnitude becomes -3. For "12.5", magnitude stays 1 from the integer part.
    std::int64_t place = -1;
    while (next_is_digit()) {
      if (!nonzero && text_[index_] != '0') {
        nonzero = true;
        magnitude = place;
      }
      --place;
      ++index_;
    }
  }

  std::int64_t exponent = 0;
  if (index_ < text_.size() && (text_[index_] == 'e' || text_[index_] == 'E')) {
    is_integer = false;
    ++index_;
    bool positive_exponent = true;
    if (index_ < text_.size() && (text_[index_] == '+' || text_[index_] == '-')) {
      positive_exponent = text_[index_] == '+';
      ++index_;
    }
    // A sign with no digits after it, as in a text ending "1e+", is reported as end of input.
    if (index_ == text_.size()) return std::unexpected(error_at_last(message(syntax::kEofValue)));
    const char first_digit = text_[index_++];
    if (!is_digit(first_digit)) return std::unexpected(error_at_last(message(syntax::kInvalidNumber)));
    exponent = first_digit - '0';
    while (next_is_digit()) {
      const int digit = text_[index_++] - '0';
      // Growth stops once the exponent passes the cap, so it never overflows int64. A huge
      // negative exponent, or any exponent on a zero mantissa, is read to its end and settles as
      // zero below.
      if (exponent <= kExponentCap) exponent = exponent * 10 + digit;
      // An exponent beyond 32 bits makes a non-zero value infinite; the error points at
      // the digit that crossed the bound.
      if (exponent > std::numeric_limits<std::int32_t>::max() && nonzero && positive_exponent) {
        return std::unexpected(error_at_last(message(syntax::kNumberOutOfRange)));
      }
    }
    if (!positive_exponent) exponent = -exponent;
  }

  if (is_integer) {
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(text_.data() + integer_start, text_.data() + integer_end, value);
    // Integers past 2^64-1 fail here with result_out_of_range and fall through to the double path.
    if (parsed.ec == std::errc()) {
      // "-0" is the integer 0, the same value as "0".
      if (!negative || value == 0) return Number{value};
      constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
      // "-9223372036854775808" is exactly 2^63 and maps to the int64 minimum.
      // "-9223372036854775809" matches neither test and is read as a double.
      if (value < kMostNegative) return Number{-static_cast<std::int64_t>(value)};
      if (value == kMostNegative) return Number{std::numeric_limits<std::int64_t>::min()};
    }
  }

  double value = 0;
  const auto parsed = std::from_chars(text_.data() + start, text_.data() + index_, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Here magnitude + exponent approximates the decimal power of the leading digit: at or above
    // zero means overflow, below it means underflow. "1e400" gives 0 + 400 and is an error.
    // "1e-400" gives -400 and becomes 0.0, and "-1e-400" becomes -0.0.
    if (magnitude + exponent >= 0) return std::unexpected(error_at_last(message(syntax::kNumberOutOfRange)));
    value = negative ? -0.0 : 0.0;
  }
  return Number{value};
}

}  // namespace pagora::json
