// One page message in, exactly one reply out: permission check, queueing, dispatch.
#pragma once

#include "pagora/shell/command_handler.hpp"
#include "pagora/shell/command_queue.hpp"
#include "pagora/shell/permission_authority.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace pagora::shell {

// Takes the reply's JSON text; called exactly once per message.
using ReplySink = std::move_only_function<void(std::string reply_json) noexcept>;

class CommandBridge {
 public:
  CommandBridge(const PermissionAuthority& authority, CommandHandler& handler, std::string token,
                std::string window_label);
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // `page_uri` is the calling web view's current URI. Refusals answer at once; permitted
  // calls run in arrival order, one at a time.
  void handle(std::string_view message, std::string_view page_uri, ReplySink reply) noexcept;

  // `ended` is called when the commands that held the main loop have all answered, before
  // the loop runs on; refusals hold nothing.
  void when_hold_ends(CommandQueue::Idle ended) { queue_.when_idle(std::move(ended)); }

  const std::string& token() const noexcept { return token_; }

 private:
  const PermissionAuthority& authority_;
  CommandHandler& handler_;
  std::string token_;
  std::string window_label_;
  CommandQueue queue_;
};

// 32 random bytes as hex, fresh for every run.
std::string make_bridge_token();

}  // namespace pagora::shell
