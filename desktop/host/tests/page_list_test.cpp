/*
 * Table-driven tests of parse_page_list. Each case gives an input text and either the expected
 * zero-based page indices or the exact error message. The parameterized test chooses its branch by
 * whether the case's error is empty, so a success case must leave error empty and a failure case
 * must spell out its message. The cases cover trimming, sorting and merging of duplicates, signs,
 * page zero, separators, white space, and the numeric and selection-size bounds. A separate test
 * checks a selection of exactly the largest allowed size.
 */
#include "page_list.hpp"

#include <gtest/gtest.h>
#include "printable.hpp"

#include <string>
#include <vector>

namespace pagora::desktop {
namespace {

// Indices are zero-based: page "1" expects index 0 and "8" expects 7, so "1,3-5,8" expects {0, 2,
// 3, 4, 7}.
struct PageListCase {
  std::string text;
  std::vector<std::uint32_t> indices;  // expected on success
  std::string error;                   // expected on failure
};

// gtest finds this overload by argument-dependent lookup and uses it to print a case in failure
// messages, showing only the input text.
void PrintTo(const PageListCase& c, std::ostream* out) {
  *out << testing_text::quoted(c.text);
}

class PageListTest : public testing::TestWithParam<PageListCase> {};

TEST_P(PageListTest, ParsesOrRefuses) {
  const PageListCase& c = GetParam();
  const auto result = parse_page_list(c.text);
  // The streamed result.error() is evaluated only when the assertion fails, so a successful parse
  // never has its error read.
  if (c.error.empty()) {
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(*result, c.indices);
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
}

// Duplicates merge before the count is checked, so "4-4,4" yields one page and fails like the
// empty input, while "4-4,5" yields two pages and passes.
const std::string kTwoPages = "At least two pages are required for pagora.";
const std::string kPageZero = "Pages are 1-based; page 0 is invalid.";

// A descending range reports its sides as written inside the trimmed part, so " 3 - 1 ,7" reports
// "3 - 1". A leading minus leaves an empty left side, hence the empty page number for "-2,5". The
// size limit applies to the merged union: 1-40000 with 30000-65536 covers 65536 pages. A syntax
// error anywhere outranks the size error, as "1-4294967295,x" shows.
INSTANTIATE_TEST_SUITE_P(
    Syntax, PageListTest,
    testing::Values(
        PageListCase{"1,3-5,8", {0, 2, 3, 4, 7}, ""},
        PageListCase{" 5 , 2 , 2 ", {1, 4}, ""},
        PageListCase{"3-1", {}, "Invalid descending page range: 3-1"},
        PageListCase{" 3 - 1 ,7", {}, "Invalid descending page range: 3 - 1"},
        PageListCase{"2 - 4", {1, 2, 3}, ""},
        PageListCase{"4-4,4", {}, kTwoPages},
        PageListCase{"4-4,5", {3, 4}, ""},
        PageListCase{"", {}, kTwoPages},
        PageListCase{" ", {}, kTwoPages},
        PageListCase{",,,", {}, kTwoPages},
        PageListCase{"1,,2,", {0, 1}, ""},
        PageListCase{"0,1", {}, kPageZero},
        PageListCase{"00,1", {}, kPageZero},
        PageListCase{"+0,1", {}, kPageZero},
        PageListCase{"1-0", {}, kPageZero},
        PageListCase{"+1,+2", {0, 1}, ""},
        PageListCase{"+1-+3", {0, 1, 2}, ""},
        PageListCase{"++1,2", {}, "Invalid page number: ++1"},
        PageListCase{"+,2", {}, "Invalid page number: +"},
        PageListCase{"-2,5", {}, "Invalid page number: "},
        PageListCase{"2-,5", {}, "Invalid page number: "},
        PageListCase{"1--3", {}, "Invalid page number: -3"},
        PageListCase{"1-2-3", {}, "Invalid page number: 2-3"},
        PageListCase{"1 2,3", {}, "Invalid page number: 1 2"},
        PageListCase{"1;2", {}, "Invalid page number: 1;2"},
        PageListCase{"1\xEF\xBC\x8C" "2", {}, "Invalid page number: 1\xEF\xBC\x8C" "2"},  // fullwidth comma
        PageListCase{"1\xE2\x80\x93" "3", {}, "Invalid page number: 1\xE2\x80\x93" "3"},  // en dash
        PageListCase{"1\xEF\xBC\x8D" "3", {}, "Invalid page number: 1\xEF\xBC\x8D" "3"},  // fullwidth hyphen
        PageListCase{"\xEF\xBC\x91,2", {}, "Invalid page number: \xEF\xBC\x91"},          // fullwidth digit
        PageListCase{"x,1", {}, "Invalid page number: x"},
        PageListCase{"1,x-y", {}, "Invalid page number: x"},
        PageListCase{"1.0,2", {}, "Invalid page number: 1.0"},
        PageListCase{"007,8", {6, 7}, ""},
        PageListCase{"3,1,2-2", {0, 1, 2}, ""},
        PageListCase{"1,900", {0, 899}, ""},
        // The ends of parts and of range sides are trimmed of Unicode white space only.
        PageListCase{"\xC2\xA0" "1\xC2\xA0,\xE3\x80\x80" "2\xE3\x80\x80", {0, 1}, ""},
        PageListCase{"\xE2\x80\xA8" "1\xE2\x80\x89-\xC2\x85" "3\t\n", {0, 1, 2}, ""},
        PageListCase{"1\xC2\xA0" "0,2", {}, "Invalid page number: 1\xC2\xA0" "0"},
        PageListCase{"\xE2\x80\x8B" "1,2", {}, "Invalid page number: \xE2\x80\x8B" "1"},  // zero width space is no white space
        // The bound: 4294967295 is the largest page number; a selection holds at most 65535 pages.
        PageListCase{"4294967295,1", {0, 4294967294u}, ""},
        PageListCase{"4294967296,1", {}, "Invalid page number: 4294967296"},
        PageListCase{"99999999999,1", {}, "Invalid page number: 99999999999"},
        PageListCase{"1-4294967295", {}, too_many_pages_error(4294967295u)},
        PageListCase{"1-65536", {}, too_many_pages_error(65536)},
        PageListCase{"1-40000,30000-65536", {}, too_many_pages_error(65536)},
        PageListCase{"1-4294967295,x", {}, "Invalid page number: x"}));

// The ranges overlap from 40000 on, and the union covers pages 1 through 65535. That is one page
// fewer than the 65536 rejected above, so the overlap is counted once and the result runs from
// index 0 to 65534.
TEST(PageListBound, AcceptsExactlyTheLargestSelection) {
  const auto pages = parse_page_list("40000-65535,1-40000");
  ASSERT_TRUE(pages.has_value()) << pages.error();
  ASSERT_EQ(pages->size(), 65535u);
  EXPECT_EQ(pages->front(), 0u);
  EXPECT_EQ(pages->back(), 65534u);
}

}  // namespace
}  // namespace pagora::desktop
