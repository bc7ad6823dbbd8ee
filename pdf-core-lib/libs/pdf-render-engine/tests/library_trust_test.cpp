#include "library_trust.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "external_test_folder.hpp"

namespace pdf_render {
namespace {

struct TrustCase {
  const char* name;
  unsigned mode;
  std::optional<uid_t> owner;  // chown first (needs root)
  const char* reason;          // nullptr: trusted
};

void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }

class LibraryTrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(LibraryTrustTest, OwnerAndModeDecide) {
  const auto& param = GetParam();
  if (param.owner && ::geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
  testing::TempFolder folder;
  const auto file = folder.path() / "libpdfium.so";
  testing::write_file(file, "library");
  ASSERT_EQ(::chmod(file.c_str(), param.mode), 0);
  if (param.owner) {
    ASSERT_EQ(::chown(file.c_str(), *param.owner, static_cast<gid_t>(-1)), 0);
  }

  auto checked = check_library_trust(file);
  if (param.reason == nullptr) {
    EXPECT_TRUE(checked) << checked.error();
  } else {
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), file.string() + param.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryTrustTest,
    ::testing::Values(TrustCase{"OwnedReadOnly", 0644, std::nullopt, nullptr},
                      TrustCase{"OwnerWritableOnly", 0700, std::nullopt, nullptr},
                      TrustCase{"GroupWritable", 0664, std::nullopt, " is writable by group or others (mode 0664)"},
                      TrustCase{"OthersWritable", 0646, std::nullopt, " is writable by group or others (mode 0646)"},
                      TrustCase{"OtherOwner", 0644, 4242, " is owned by uid 4242, neither root nor the current user"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryTrustPathTest, MissingFileAndLinks) {
  testing::TempFolder folder;
  const auto missing = folder.path() / "absent.so";
  auto checked = check_library_trust(missing);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), missing.string() + ": cannot read file metadata: No such file or directory (os error 2)");

  // A link is judged by the file it leads to.
  const auto target = folder.path() / "real.so";
  testing::write_file(target, "library");
  ::chmod(target.c_str(), 0666);
  std::filesystem::create_symlink(target, folder.path() / "link.so");
  EXPECT_FALSE(check_library_trust(folder.path() / "link.so"));
  ::chmod(target.c_str(), 0644);
  EXPECT_TRUE(check_library_trust(folder.path() / "link.so"));
}

}  // namespace
}  // namespace pdf_render
