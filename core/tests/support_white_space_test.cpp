#include <gtest/gtest.h>

#include "pagora/support/white_space.hpp"

namespace pagora::utf8 {
namespace {

TEST(WhiteSpace, TrimsOnlyTheEnds) {
  EXPECT_EQ(trim_white_space("\xE3\x80\x80 a b\xE2\x80\xAF\v"), "a b");
  EXPECT_EQ(trim_white_space("\xE3\x80"), "\xE3\x80");  // a cut sequence stops the trim
  EXPECT_EQ(trim_white_space("\xC2\x85\xC2\xA0"), "");
}

}  // namespace
}  // namespace pagora::utf8
