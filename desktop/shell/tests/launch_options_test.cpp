#include "pagora/shell/launch_options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pagora::shell::parse_launch_options;

auto parse(std::vector<std::string> words) {
  words.insert(words.begin(), "pagora_desktop");
  std::vector<char*> args;
  for (auto& word : words) args.push_back(word.data());
  return parse_launch_options(args);
}

TEST(LaunchOptions, OnlyTheAutomationFlag) {
  EXPECT_FALSE(parse({})->automation);
  EXPECT_TRUE(parse({"--automation"})->automation);
  auto bad = parse({"--inspect"});
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("--inspect"), std::string::npos);
}

TEST(LaunchOptions, ScriptedDialogsOnlyWithAutomation) {
  for (const auto& words : {std::vector<std::string>{"--automation", "--scripted-dialogs=/tmp/answers"},
                            std::vector<std::string>{"--scripted-dialogs=/tmp/answers", "--automation"}}) {
    auto options = parse(words);
    ASSERT_TRUE(options) << options.error();
    EXPECT_TRUE(options->automation);
    EXPECT_EQ(options->scripted_dialogs, std::filesystem::path("/tmp/answers"));
  }
  EXPECT_FALSE(parse({"--automation"})->scripted_dialogs);

  auto alone = parse({"--scripted-dialogs=/tmp/answers"});
  ASSERT_FALSE(alone);
  EXPECT_NE(alone.error().find("--automation"), std::string::npos);
  for (const char* malformed : {"--scripted-dialogs=", "--scripted-dialogs", "--scripted-dialogs-x=/a"}) {
    auto bad = parse({"--automation", malformed});
    ASSERT_FALSE(bad) << malformed;
    EXPECT_NE(bad.error().find(malformed), std::string::npos);
  }
}

TEST(LaunchOptions, InspectorServerIsClearedWithoutAutomation) {
  setenv("WEBKIT_INSPECTOR_SERVER", "127.0.0.1:9222", 1);
  pagora::shell::LaunchOptions options;
  options.automation = true;
  pagora::shell::apply_launch_environment(options);
  EXPECT_NE(std::getenv("WEBKIT_INSPECTOR_SERVER"), nullptr);
  options.automation = false;
  pagora::shell::apply_launch_environment(options);
  EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_SERVER"), nullptr);
}

}  // namespace
