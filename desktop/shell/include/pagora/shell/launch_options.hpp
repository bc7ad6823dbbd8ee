// The program's command line:
//   pagora_desktop [--automation [--scripted-dialogs=FILE]]
// --automation lets a WebDriver session in. --scripted-dialogs, accepted only together with
// it, answers the open and save dialogs from FILE instead of showing them (dialog_script.hpp).
// Any other argument is ignored; the caller says so on standard error.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pagora::shell {

struct LaunchOptions {
  bool automation = false;
  std::optional<std::filesystem::path> scripted_dialogs;
  std::vector<std::string> ignored;  // arguments that are neither switch, in order
};

std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args);

// Without automation, the inspector server variables are cleared so no remote
// inspector can attach to the web view.
void apply_launch_environment(const LaunchOptions& options);

}  // namespace pagora::shell
