// The command handler the window's bridge calls: nine named commands with JSON arguments.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"
#include "pagora_desktop/document_state.hpp"
#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

// Answers one call. Exactly one of the two is called for a dispatched call; neither may throw.
class CommandResponder {
 public:
  virtual ~CommandResponder() = default;
  // `value_json` is the result's compact JSON text ("null" for a command without a value).
  virtual void resolve(std::string value_json) noexcept = 0;
  // `error` is the error text itself; the bridge sends it as a JSON string.
  virtual void reject(std::string error) noexcept = 0;
};

// Runs the command `name` with the arguments object `args` on the calling thread and
// answers through `responder`; returns true. Returns false, answering nothing, when
// `name` is none of the nine commands (compared byte for byte). Arguments that cannot be
// read are rejected with invalid_arguments_error before anything runs; a body that throws
// is rejected with command_failed_error (poisoning the document lock if it held it).
bool dispatch_command(std::string_view name, const json::Value& args, CommandResponder& responder,
                      PagoraDesktopState& state, DesktopPlatform& platform) noexcept;

// One call owned by the dispatcher.
struct CommandCall {
  std::string name;
  json::Value args;
  std::unique_ptr<CommandResponder> responder;
};

// Takes over the call and dispatches it. When it returns false, the call and its
// responder have been released unanswered.
bool dispatch_command_once(CommandCall call, PagoraDesktopState& state, DesktopPlatform& platform) noexcept;

// "pagora-command-not-found: `{name}`", for the bridge to answer a call dispatch refused.
std::string command_not_found_error(std::string_view name);

// "pagora-invalid-arguments: `{command}` argument `{key}`: {detail}".
std::string invalid_arguments_error(std::string_view command, std::string_view key, std::string_view detail);

// "pagora-command-failed: `{command}` ended abnormally: {detail}".
std::string command_failed_error(std::string_view command, std::string_view detail);

}  // namespace pagora::desktop
