#include "pagora/shell/launch_options.hpp"

#include <cstdlib>
#include <string_view>

namespace pagora::shell {

std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args) {
  LaunchOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--automation") {
      options.automation = true;
    } else {
      return std::unexpected("unknown argument: " + std::string(arg) + " (usage: pagora_desktop [--automation])");
    }
  }
  return options;
}

void apply_launch_environment(const LaunchOptions& options) {
  if (options.automation) return;
  unsetenv("WEBKIT_INSPECTOR_SERVER");
  unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

}  // namespace pagora::shell
