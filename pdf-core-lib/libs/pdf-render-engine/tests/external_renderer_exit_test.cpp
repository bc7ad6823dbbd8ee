/*
 * Table-driven checks of describe_renderer_exit, which turns a renderer's name and its raw stderr
 * bytes into one message. The bytes are decoded as UTF-8, and each ill-formed sequence is
 * replaced. Unicode White_Space is trimmed from both ends only, so inner line breaks stay. Text
 * that remains gives "<name> failed: <text>", and nothing left gives "<name> exited without a
 * diagnostic."
 */
#include <gtest/gtest.h>

#include "external/external_renderers.hpp"

namespace pdf_render {
namespace {

struct ExitCase {
  const char* name;
  const char* renderer;
  std::string stderr_text;
  std::string expected;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class DescribeRendererExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(DescribeRendererExitTest, DecodesTrimsAndWords) {
  const auto& param = GetParam();
  // stderr_text may hold invalid UTF-8, so it is handed over as a byte span, not as text.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(param.stderr_text.data());
  EXPECT_EQ(describe_renderer_exit(param.renderer, std::span(bytes, param.stderr_text.size())), param.expected);
}

// In EncodedSurrogate only 0x80 to 0x9F may follow 0xED, so each of the three bytes is its own
// ill-formed sequence with its own replacement. OverlongNul gives two because 0xC0 never starts a
// valid sequence. The replacement character is not White_Space, so ReplacementIsNotTrimmed keeps
// it while the spaces around it go.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeRendererExitTest,
    ::testing::Values(
        ExitCase{"Empty", "mutool", "", "mutool exited without a diagnostic."},
        ExitCase{"AsciiWhiteSpaceOnly", "pdftoppm", " \t\r\n\v\f", "pdftoppm exited without a diagnostic."},
        // U+0085, U+00A0, U+1680, U+2000, U+200A, U+2028, U+2029, U+202F, U+205F, U+3000
        ExitCase{"UnicodeWhiteSpaceOnly", "mutool",
                 "\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF"
                 "\xE2\x81\x9F\xE3\x80\x80",
                 "mutool exited without a diagnostic."},
        ExitCase{"TrimmedKeepingInnerLines", "mutool", "\n  error: bad xref\nwarning: repaired \r\n",
                 "mutool failed: error: bad xref\nwarning: repaired"},
        ExitCase{"UnicodeSpaceAroundText", "pdftoppm", "\xE3\x80\x80" "Syntax Error\xC2\xA0",
                 "pdftoppm failed: Syntax Error"},
        // Zero-width space and BOM are not White_Space: they stay.
        ExitCase{"NotWhiteSpace", "mutool", "\xE2\x80\x8B" "x\xEF\xBB\xBF", "mutool failed: \xE2\x80\x8B" "x\xEF\xBB\xBF"},
        ExitCase{"InvalidBytesReplaced", "mutool", "bad \xFF byte", "mutool failed: bad \xEF\xBF\xBD byte"},
        // A truncated three-byte sequence is one replacement; a stray continuation is another.
        ExitCase{"TruncatedSequence", "mutool", "a\xE2\x82" "b\x80", "mutool failed: a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        ExitCase{"EncodedSurrogate", "mutool", "\xED\xA0\x80", "mutool failed: \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        ExitCase{"OverlongNul", "mutool", "\xC0\x80", "mutool failed: \xEF\xBF\xBD\xEF\xBF\xBD"},
        ExitCase{"FourByteKept", "pdftoppm", "\xF0\x9F\x93\x84 page", "pdftoppm failed: \xF0\x9F\x93\x84 page"},
        ExitCase{"ReplacementIsNotTrimmed", "mutool", " \xFF ", "mutool failed: \xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pdf_render
