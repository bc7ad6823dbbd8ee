// LpPrinter against a recording stand-in for lp placed first on PATH.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pagora_desktop/linux_platform.hpp"
#include "temp_folder.hpp"

namespace pagora::desktop {
namespace {

class StandInLp : public testing::Test {
 protected:
  void SetUp() override {
    auto folder = TempFolder::create("pagora-lp-test-");
    ASSERT_TRUE(folder.has_value()) << folder.error();
    folder_.emplace(std::move(*folder));
    // An unset PATH is saved as empty, and TearDown puts the saved value back.
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", folder_->path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", old_path_.c_str(), 1); }

  // Writes the stand-in: it records its arguments, then runs `then`.
  void install_lp(const std::string& then) {
    const auto script = folder_->path() / "lp";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder_->path() / "args").native()
                          << "'\n" << then << "\n";
    ::chmod(script.c_str(), 0755);
  }
  std::string recorded_args() {
    std::ifstream in(folder_->path() / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::optional<TempFolder> folder_;
  std::string old_path_;
};

TEST_F(StandInLp, PassesThePathAfterDoubleDash) {
  install_lp("exit 0");
  LpPrinter printer;
  // A name starting with a dash must come after --, so lp cannot read it as an option; the space
  // stays inside one argument.
  const auto printed = printer.print_pdf_file("-dash name.pdf");
  ASSERT_TRUE(printed.has_value()) << printed.error();
  EXPECT_EQ(recorded_args(), "--\n-dash name.pdf\n");
}

TEST_F(StandInLp, ReportsExitCodeAndSignal) {
  // The printer is built before any script exists, so this test relies on lp being looked up when
  // each print runs.
  LpPrinter printer;
  install_lp("exit 3");
  auto printed = printer.print_pdf_file("/tmp/x.pdf");
  ASSERT_FALSE(printed.has_value());
  EXPECT_EQ(printed.error(), "pagora-system-print-failed: lp exited with exit code: 3");
  install_lp("kill -TERM $$");
  printed = printer.print_pdf_file("/tmp/x.pdf");
  ASSERT_FALSE(printed.has_value());
  EXPECT_EQ(printed.error(), "pagora-system-print-failed: lp exited with signal: 15");
}

TEST_F(StandInLp, ReportsALaunchFailureWithTheSystemsText) {
  LpPrinter printer;  // no lp in the folder that is PATH
  const auto printed = printer.print_pdf_file("/tmp/x.pdf");
  ASSERT_FALSE(printed.has_value());
  EXPECT_EQ(printed.error(), "pagora-system-print-launch-failed: No such file or directory (os error 2)");
}

// The folder is created with mode 0700 and files with 0600, an existing name is refused, and
// leaving the scope removes the folder along with its files.
TEST(TempFolderOwner, IsPrivateAndRemovedWithItsFiles) {
  std::filesystem::path path;
  {
    auto folder = TempFolder::create("pagora-owner-test-");
    ASSERT_TRUE(folder.has_value()) << folder.error();
    path = folder->path();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_TRUE(create_private_file(path / "a.pdf").has_value());
    ASSERT_EQ(::stat((path / "a.pdf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A second create on the same path fails with the system's text instead of opening the
    // existing file.
    const auto again = create_private_file(path / "a.pdf");
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error(), "File exists (os error 17)");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace pagora::desktop
