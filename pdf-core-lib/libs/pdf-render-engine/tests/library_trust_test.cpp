/*
 * Tests open_trusted_library, which returns either an opened file with path() and fd() or a
 * refusal message. Parameterized cases set the mode and owner on the file or on its folder and
 * compare the exact refusal text. Other tests cover missing paths, non-regular files, and symlinks
 * judged by both their own folder and their target. A final test checks that the descriptor still
 * reads the checked content after the name is replaced. Cases that change the owner need root and
 * skip otherwise.
 */
#include "library_trust.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "external_test_folder.hpp"

namespace pdf_render {
namespace {

namespace fs = std::filesystem;

// A case gives the mode and optional owner to apply, and the reason expected after the refusal
// prefix.
struct TrustCase {
  const char* name;
  unsigned mode;
  std::optional<uid_t> owner;  // chown first (needs root)
  const char* reason;          // nullptr: trusted
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }

// pread reads from offset 0 whatever the descriptor's position and reads at most 256 bytes; an
// error or empty read yields an empty string.
std::string pread_all(int fd) {
  std::string text(256, '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// Gives `target` the case's mode and owner, then checks `file`: trusted, or refused with
// `refusal` followed by the case's reason.
void expect_case(const TrustCase& param, const fs::path& target, const fs::path& file, const std::string& refusal) {
  ASSERT_EQ(::chmod(target.c_str(), param.mode), 0);
  if (param.owner) {
    // A gid of -1 leaves the group unchanged.
    ASSERT_EQ(::chown(target.c_str(), *param.owner, static_cast<gid_t>(-1)), 0);
  }
  auto checked = open_trusted_library(file);
  if (param.reason == nullptr) {
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(checked->path(), file);
  } else {
    ASSERT_FALSE(checked);
    // The match is exact: for example the file path followed by " is writable by group or others
    // (mode 0664)".
    EXPECT_EQ(checked.error(), refusal + param.reason);
  }
}

class LibraryTrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(LibraryTrustTest, OwnerAndModeOfTheFileDecide) {
  if (GetParam().owner && ::geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
  testing::TempFolder folder;
  const auto file = folder.path() / "libpdfium.so";
  testing::write_file(file, "library");
  // The file itself is changed, so the refusal prefix is just its path.
  expect_case(GetParam(), file, file, file.string());
}

// The last argument names each instance after case.name. Mode 0700 is accepted, but 0664 and 0646
// set group or other write bits and are refused with the mode in octal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryTrustTest,
    ::testing::Values(TrustCase{"OwnedReadOnly", 0644, std::nullopt, nullptr},
                      TrustCase{"OwnerWritableOnly", 0700, std::nullopt, nullptr},
                      TrustCase{"GroupWritable", 0664, std::nullopt, " is writable by group or others (mode 0664)"},
                      TrustCase{"OthersWritable", 0646, std::nullopt, " is writable by group or others (mode 0646)"},
                      TrustCase{"OtherOwner", 0644, 4242, " is owned by uid 4242, neither root nor the current user"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file sits in a folder of the given mode and owner inside a private scratch folder.
class LibraryFolderTrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(LibraryFolderTrustTest, EveryFolderOnTheWayDecides) {
  if (GetParam().owner && ::geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
  testing::TempFolder scratch;
  const auto folder = scratch.path() / "shared";
  fs::create_directory(folder);
  const auto file = folder / "libpdfium.so";
  testing::write_file(file, "library");
  // The file stays 0644, so only the folder's mode and owner decide.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  expect_case(GetParam(), folder, file, file.string() + " is in folder " + folder.string());
}

// A sticky 01777 folder is accepted when root owns it but refused when uid 4242 does; plain 0777
// and 0775 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFolderTrustTest,
    ::testing::Values(
        TrustCase{"Private", 0700, std::nullopt, nullptr},
        TrustCase{"WorldWritable", 0777, std::nullopt, ", which is writable by group or others (mode 0777)"},
        TrustCase{"GroupWritable", 0775, std::nullopt, ", which is writable by group or others (mode 0775)"},
        TrustCase{"StickyOwnedByRoot", 01777, 0, nullptr},
        TrustCase{"StickyOwnedByAnother", 01777, 4242, ", owned by uid 4242, neither root nor the current user"},
        TrustCase{"OwnedByAnother", 0755, 4242, ", owned by uid 4242, neither root nor the current user"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryTrustPathTest, WhatCannotBeOpenedOrIsNoFile) {
  testing::TempFolder folder;
  const auto missing = folder.path() / "absent.so";
  auto checked = open_trusted_library(missing);
  ASSERT_FALSE(checked);
  // The message carries the OS error text and number.
  EXPECT_EQ(checked.error(), missing.string() + ": cannot be opened: No such file or directory (os error 2)");

  const auto fifo = folder.path() / "fifo.so";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An open of a FIFO with no writer would block, so reaching the checks shows the FIFO was
  // rejected without waiting on it.
  for (const auto& path : {folder.path(), fifo}) {  // the FIFO must not hold the open
    checked = open_trusted_library(path);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), path.string() + " is not a regular file");
  }
}

TEST(LibraryTrustPathTest, LinksAreJudgedAsNamedAndAsResolved) {
  testing::TempFolder scratch;
  const auto private_folder = scratch.path() / "private", shared = scratch.path() / "shared";
  fs::create_directory(private_folder);
  fs::create_directory(shared);
  ::chmod(private_folder.c_str(), 0700);
  ::chmod(shared.c_str(), 0777);
  const auto target = private_folder / "real.so";
  testing::write_file(target, "library");

  ::chmod(target.c_str(), 0666);
  fs::create_symlink(target, private_folder / "link.so");
  // The link sits in a private folder, yet its 0666 target makes it refused; after chmod to 0644
  // the same link is accepted.
  EXPECT_FALSE(open_trusted_library(private_folder / "link.so"));
  ::chmod(target.c_str(), 0644);
  EXPECT_TRUE(open_trusted_library(private_folder / "link.so"));

  // A link in a folder others can write, to a trusted file.
  fs::create_symlink(target, shared / "link.so");
  auto checked = open_trusted_library(shared / "link.so");
  ASSERT_FALSE(checked);
  // A substring search is used because the text before " is in folder" is not fixed here.
  EXPECT_NE(checked.error().find(" is in folder " + shared.string() + ", which is writable"), std::string::npos)
      << checked.error();

  // A trusted link to a file in a folder others can write.
  const auto planted = shared / "planted.so";
  testing::write_file(planted, "library");
  ::chmod(planted.c_str(), 0644);
  fs::create_symlink(planted, private_folder / "to-shared.so");
  // A trusted link name does not excuse a target whose folder others can write.
  checked = open_trusted_library(private_folder / "to-shared.so");
  ASSERT_FALSE(checked);
  EXPECT_NE(checked.error().find(" is in folder " + shared.string() + ", which is writable"), std::string::npos)
      << checked.error();
}

TEST(LibraryTrustPathTest, TheDescriptorKeepsTheCheckedFile) {
  testing::TempFolder folder;
  const auto file = folder.path() / "libpdfium.so";
  testing::write_file(file, "checked");
  ::chmod(file.c_str(), 0644);
  auto checked = open_trusted_library(file);
  ASSERT_TRUE(checked) << checked.error();

  testing::write_file(folder.path() / "other.so", "swapped in");
  // rename replaces the name atomically; the descriptor still refers to the file that was checked,
  // so it reads "checked".
  fs::rename(folder.path() / "other.so", file);
  EXPECT_EQ(pread_all(checked->fd()), "checked");
}

}  // namespace
}  // namespace pdf_render
