// The program's command line: nothing, or "--automation" to let a WebDriver session in.
#pragma once

#include <expected>
#include <span>
#include <string>

namespace pagora::shell {

struct LaunchOptions {
  bool automation = false;
};

std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args);

// Without automation, the inspector server variables are cleared so no remote
// inspector can attach to the web view.
void apply_launch_environment(const LaunchOptions& options);

}  // namespace pagora::shell
