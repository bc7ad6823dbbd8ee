/*
 * Tests the launch command line and its effect on the environment. parse prepends a program name
 * and passes char pointers into the words' own storage. Only the exact word "--automation" turns
 * automation on. Every other word is kept in ignored, in order. "--scripted-dialogs=<path>" is
 * accepted only together with "--automation", in either order, and only with a non-empty path.
 * apply_launch_environment keeps WEBKIT_INSPECTOR_SERVER only under automation.
 */
#include "pagora/shell/launch_options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pagora::shell::parse_launch_options;

auto parse(std::vector<std::string> words) {
  // The first argument is the program name. The expected ignored lists show the parser skips it.
  words.insert(words.begin(), "pagora_desktop");
  std::vector<char*> args;
  // The pointers refer into words, which lives until parse returns, so they stay valid for the
  // call.
  for (auto& word : words) args.push_back(word.data());
  return parse_launch_options(args);
}

TEST(LaunchOptions, OnlyTheAutomationFlag) {
  EXPECT_FALSE(parse({})->automation);
  EXPECT_TRUE(parse({"--automation"})->automation);
  EXPECT_TRUE(parse({})->ignored.empty());
}

TEST(LaunchOptions, OtherArgumentsAreIgnoredInOrder) {
  struct Case {
    std::vector<std::string> words;
    bool automation;
    std::vector<std::string> ignored;
  };
  for (const Case& c : {
           Case{{"--inspect"}, false, {"--inspect"}},
           Case{{"book.pdf"}, false, {"book.pdf"}},
           Case{{"book.pdf", "--automation", "", "-"}, true, {"book.pdf", "", "-"}},
           Case{{"--automation=1", "--AUTOMATION"}, false, {"--automation=1", "--AUTOMATION"}},
           Case{{"--automation", "--scripted-dialogs-x=/a"}, true, {"--scripted-dialogs-x=/a"}},
       }) {
    auto options = parse(c.words);
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->automation, c.automation) << c.words.front();
    EXPECT_EQ(options->ignored, c.ignored);
    EXPECT_FALSE(options->scripted_dialogs);
  }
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
  // Both a missing "=" and an empty path are refused, and the error quotes the bad word.
  for (const char* malformed : {"--scripted-dialogs=", "--scripted-dialogs"}) {
    auto bad = parse({"--automation", malformed});
    ASSERT_FALSE(bad) << malformed;
    EXPECT_NE(bad.error().find(malformed), std::string::npos);
  }
}

// setenv changes the whole process. The variable survives the call with automation and is removed
// by the call without it, leaving it unset for later tests.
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
