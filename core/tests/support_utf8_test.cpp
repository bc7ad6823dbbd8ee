/*
 * Tests the UTF-8 helpers. validate reports the first bad spot as an index plus either the length
 * of its maximal invalid subpart or no length when the input ends inside a sequence, and describe
 * turns that error into a message. decode_lossy writes one replacement character for each maximal
 * invalid subpart, and to_utf16 encodes characters above the basic plane as surrogate pairs.
 * Parameterized tables drive the first two helpers, and PrintTo plus the name lambdas label each
 * case.
 */
#include <gtest/gtest.h>

#include "pagora/support/utf8.hpp"

namespace pagora::utf8 {
namespace {

// The error is an index paired with a subpart length, and the length is empty when the input is
// cut short. A case with no error expects success and leaves message unused.
struct Utf8Case {
  const char* name;
  std::string_view bytes;
  std::optional<Utf8Error> error;  // nullopt: valid
  const char* message;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

using namespace std::string_view_literals;

class Utf8Validation : public ::testing::TestWithParam<Utf8Case> {};

// Valid input checks only success, so describe is exercised only on errors.
TEST_P(Utf8Validation, ReportsTheMaximalInvalidSubpart) {
  const auto& c = GetParam();
  auto result = validate(c.bytes);
  if (!c.error) {
    EXPECT_TRUE(result);
    return;
  }
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), *c.error);
  EXPECT_EQ(describe(result.error()), c.message);
}

// Marks a length-less error, for which describe says "incomplete" instead of giving a byte count.
constexpr std::optional<std::size_t> kIncomplete = std::nullopt;

// Overlong forms, surrogates, values above the maximum and a lead such as 0xF5 are all rejected at
// their first byte with length 1. A valid prefix broken by an ASCII byte gives the length of that
// prefix, for example 2 in threeBreaksAtThird and 3 in fourBreaksAtFourth. A cut sequence is
// reported as incomplete only at the very end, and invalidBeforeCutShort shows the first error
// wins. The index counts bytes, so afterLongAsciiRun reports 28 after a two-byte character.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validation,
    ::testing::Values(
        Utf8Case{"empty", ""sv, std::nullopt, ""},
        Utf8Case{"everyWidth", "a\xC2\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"sv, std::nullopt, ""},
        Utf8Case{"extremes", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xE0\xA0\x80\xF0\x90\x80\x80"sv, std::nullopt, ""},
        Utf8Case{"ff", "\xFF"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"cutShortAtEnd", "\xE2\x82"sv, Utf8Error{0, kIncomplete}, "incomplete utf-8 byte sequence from index 0"},
        Utf8Case{"fourByteCutShort", "ab\xF0\x9F\x98"sv, Utf8Error{2, kIncomplete},
                 "incomplete utf-8 byte sequence from index 2"},
        Utf8Case{"leadAloneAtEnd", "abc\xC3"sv, Utf8Error{3, kIncomplete}, "incomplete utf-8 byte sequence from index 3"},
        Utf8Case{"overlongFour", "\xF0\x80\x80"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"overlongThreeAtEnd", "\xE0\x80"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"surrogate", "\xED\xA0\x80"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"aboveMaxAtEnd", "\xF4\x90"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"twoByteThenAscii", "\xC2\x41"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"overlongTwo", "\xC0\x80"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"loneContinuation", "abcdefghij\x80"sv, Utf8Error{10, 1},
                 "invalid utf-8 sequence of 1 bytes from index 10"},
        Utf8Case{"threeBreaksAtThird", "\xE2\x82\x41"sv, Utf8Error{0, 2}, "invalid utf-8 sequence of 2 bytes from index 0"},
        Utf8Case{"fourBreaksAtFourth", "x\xF0\x9F\x98\x41"sv, Utf8Error{1, 3},
                 "invalid utf-8 sequence of 3 bytes from index 1"},
        Utf8Case{"invalidBeforeCutShort", "\xE2\x82\x41\xE2"sv, Utf8Error{0, 2},
                 "invalid utf-8 sequence of 2 bytes from index 0"},
        Utf8Case{"leadF5", "\xF5\x80\x80\x80"sv, Utf8Error{0, 1}, "invalid utf-8 sequence of 1 bytes from index 0"},
        Utf8Case{"afterLongAsciiRun", "0123456789abcdefghijklmnop\xC3\xA9\xFE"sv, Utf8Error{28, 1},
                 "invalid utf-8 sequence of 1 bytes from index 28"}),
    [](const auto& info) { return std::string(info.param.name); });

// decoded is the exact byte string decode_lossy must return.
struct LossyCase {
  const char* name;
  std::string_view bytes;
  std::string_view decoded;
};

void PrintTo(const LossyCase& c, std::ostream* os) { *os << c.name; }

class Utf8Lossy : public ::testing::TestWithParam<LossyCase> {};

TEST_P(Utf8Lossy, ReplacesEachInvalidSubpart) { EXPECT_EQ(decode_lossy(GetParam().bytes), GetParam().decoded); }

// Each surrogate half fails at its lead, and its two trailing bytes are then lone continuations,
// so each half becomes three replacements and the pair becomes six. An overlong two-byte NUL gives
// two replacements, but a four-byte sequence cut short at the end gives just one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Lossy,
    ::testing::Values(
        LossyCase{"valid", "a\xC2\xA9\xE2\x82\xACz"sv, "a\xC2\xA9\xE2\x82\xACz"sv},
        // Modified UTF-8 of U+1F600: a surrogate pair, each half three bytes.
        LossyCase{"supplementaryAsSurrogates", "<\xED\xA0\xBD\xED\xB8\x80>"sv,
                  "<\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD>"sv},
        LossyCase{"modifiedNul", "a\xC0\x80z"sv, "a\xEF\xBF\xBD\xEF\xBF\xBDz"sv},
        LossyCase{"threeBreaksAtThird", "\xE2\x82\x41"sv, "\xEF\xBF\xBD\x41"sv},
        LossyCase{"cutShortAtEnd", "ok\xF0\x9F\x98"sv, "ok\xEF\xBF\xBD"sv}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8ToUtf16, EncodesBeyondTheBasicPlaneAsSurrogatePairs) {
  // The second input is built with an explicit length so the embedded NUL is kept. The third is
  // split into two literals so the "a" is not read as part of the \xFF escape, and both the 0xFF
  // byte and the cut tail each become one U+FFFD.
  EXPECT_EQ(to_utf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(to_utf16(std::string_view("\0x", 2)), std::u16string(u"\0x", 2));
  EXPECT_EQ(to_utf16("\xFF" "a\xE2\x82"), u"\uFFFDa\uFFFD");
}

}  // namespace
}  // namespace pagora::utf8
