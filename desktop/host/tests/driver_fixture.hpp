// A driver child process with a private folder for the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "driver_client.hpp"
#include "temp_folder.hpp"

namespace pagora::desktop::testing_support {

// One answer of the driver: the raw line and its parsed form.
struct Answer {
  std::string line;
  json::Value value;

  bool dispatched() const;
  // The resolved value's JSON text exactly as the command wrote it, or "" when rejected.
  std::string ok_text() const;
  // The rejection text, or "" when resolved.
  std::string error() const;
  std::uint64_t locks() const;
  // The dialogs shown, in order: "open", "save:{default name}", or "replace:{file name},..."
  // naming the files a question asked about.
  std::vector<std::string> dialogs() const;
  std::vector<std::string> links() const;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Restarts the driver with changes to its environment.
  void restart(const std::map<std::string, std::string>& env);

  Answer call(const std::string& command, const std::string& args = "{}", const std::string& dialogs = "[]",
              bool throw_while_locked = false);
  // Opens `path` through the scripted open dialog and expects success; a caller that goes on
  // only after success wraps the call in ASSERT_NO_FATAL_FAILURE.
  void open(const std::filesystem::path& path);

  const std::filesystem::path& dir() const { return folder_->path(); }

 private:
  std::optional<TempFolder> folder_;
  std::unique_ptr<DriverClient> driver_;
};

}  // namespace pagora::desktop::testing_support
