/*
 * Passes each call on to desktop::dispatch_command with the held state and platform. A small
 * adapter turns the shell's responder into the desktop host's responder type.
 */
#include "host_command_handler.hpp"

namespace pagora::shell {
namespace {

class ResponderAdapter final : public desktop::CommandResponder {
 public:
  explicit ResponderAdapter(CallResponder& target) : target_(target) {}
  // Resolve and reject hand their string straight on to the wrapped responder.
  void resolve(std::string value_json) noexcept override { target_.resolve(std::move(value_json)); }
  void reject(std::string error) noexcept override { target_.reject(std::move(error)); }

 private:
  CallResponder& target_;
};

}  // namespace

bool HostCommandHandler::dispatch(std::string_view name, const json::Value& args, CallResponder& responder) noexcept {
  ResponderAdapter adapter(responder);
  return desktop::dispatch_command(name, args, adapter, state_, platform_);
}

// Unknown names get the desktop host's error text.
std::string HostCommandHandler::not_found_error(std::string_view name) const {
  return desktop::command_not_found_error(name);
}

}  // namespace pagora::shell
