#include "pagora/shell/launch_options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using pagora::shell::parse_launch_options;

TEST(LaunchOptions, OnlyTheAutomationFlag) {
  char prog[] = "pagora_desktop", flag[] = "--automation", other[] = "--inspect";
  char* none[] = {prog};
  char* automation[] = {prog, flag};
  char* unknown[] = {prog, other};
  EXPECT_FALSE(parse_launch_options(none)->automation);
  EXPECT_TRUE(parse_launch_options(automation)->automation);
  auto bad = parse_launch_options(unknown);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("--inspect"), std::string::npos);
}

TEST(LaunchOptions, InspectorServerIsClearedWithoutAutomation) {
  setenv("WEBKIT_INSPECTOR_SERVER", "127.0.0.1:9222", 1);
  pagora::shell::apply_launch_environment({.automation = true});
  EXPECT_NE(std::getenv("WEBKIT_INSPECTOR_SERVER"), nullptr);
  pagora::shell::apply_launch_environment({.automation = false});
  EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_SERVER"), nullptr);
}

}  // namespace
