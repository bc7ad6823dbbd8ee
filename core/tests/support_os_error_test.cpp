/*
 * Checks that os_error_text gives the system description of an errno value followed by its number
 * in the form "(os error N)".
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "pagora/support/os_error.hpp"

namespace pagora::support {
namespace {

TEST(OsErrorText, NamesTheDescriptionAndTheCode) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(EISDIR), "Is a directory (os error 21)");
}

}  // namespace
}  // namespace pagora::support
