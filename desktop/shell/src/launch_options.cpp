#include "pagora/shell/launch_options.hpp"

#include <cstdlib>
#include <string_view>

namespace pagora::shell {
namespace {

constexpr std::string_view usage = " (usage: pagora_desktop [--automation [--scripted-dialogs=FILE]])";
constexpr std::string_view scripted_dialogs_switch = "--scripted-dialogs";
constexpr std::string_view scripted_dialogs_flag = "--scripted-dialogs=";

}  // namespace

std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args) {
  LaunchOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--automation") {
      options.automation = true;
    } else if (arg == scripted_dialogs_switch || arg == scripted_dialogs_flag) {
      // The switch without its file is a slip in an automated run, where real dialogs would block.
      return std::unexpected("no file given: " + std::string(arg) + std::string(usage));
    } else if (arg.starts_with(scripted_dialogs_flag)) {
      options.scripted_dialogs = std::filesystem::path(std::string(arg.substr(scripted_dialogs_flag.size())));
    } else {
      options.ignored.emplace_back(arg);
    }
  }
  // Scripted answers are a test's stand-in for a person: never without automation.
  if (options.scripted_dialogs && !options.automation) {
    return std::unexpected("--scripted-dialogs needs --automation" + std::string(usage));
  }
  return options;
}

void apply_launch_environment(const LaunchOptions& options) {
  if (options.automation) return;
  unsetenv("WEBKIT_INSPECTOR_SERVER");
  unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

}  // namespace pagora::shell
