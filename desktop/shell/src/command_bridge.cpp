/*
 * Carries page messages to the command handler. handle parses a message, asks the
 * PermissionAuthority whether this window's page may make the call, and queues the dispatch on
 * queue_; each queued call gets at most one reply through ReplyOnce. Whether the message's token
 * equals token_ is passed to the authority as part of the call. make_bridge_token produces that
 * random secret.
 */
#include "pagora/shell/command_bridge.hpp"

#include "pagora/shell/bridge_message.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>

namespace pagora::shell {
namespace {

// Empty tokens never match, so a message with no token counts as unmatched. The XOR loop visits
// every byte whatever the first difference is.
bool same_token(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Answers the page once; later answers are dropped.
class ReplyOnce final : public CallResponder {
 public:
  ReplyOnce(json::Value id, ReplySink sink) : id_(std::move(id)), sink_(std::move(sink)) {}

  void resolve(std::string value_json) noexcept override { send(true, value_json); }
  void reject(std::string error) noexcept override { send(false, error); }
  bool answered() const noexcept { return answered_; }

 private:
  // The first resolve or reject wins. An exception while forming or sending the reply is only
  // logged, keeping the noexcept promise.
  void send(bool ok, std::string_view text) noexcept {
    if (answered_) return;
    answered_ = true;
    try {
      sink_(ok ? bridge_reply_ok(id_, text) : bridge_reply_error(id_, text));
    } catch (...) {
      std::fputs("pagora: a bridge reply could not be formed\n", stderr);
    }
  }

  json::Value id_;
  ReplySink sink_;
  bool answered_ = false;
};

}  // namespace

CommandBridge::CommandBridge(const PermissionAuthority& authority, CommandHandler& handler, std::string token,
                             std::string window_label)
    : authority_(authority), handler_(handler), token_(std::move(token)), window_label_(std::move(window_label)) {}

void CommandBridge::handle(std::string_view message, std::string_view page_uri, ReplySink reply) noexcept {
  try {
    auto request = parse_bridge_request(message);
    if (!request) {
      reply(bridge_reply_error(request.error().id, request.error().error));
      return;
    }
    const PageCall call{request->command, window_label_, page_uri, same_token(request->token, token_)};
    if (authority_.check(call) == CallVerdict::not_allowed) {
      reply(bridge_reply_error(request->id, not_allowed_error(request->command)));
      return;
    }
    // The request and responder are shared so the job owns them even if it runs after handle
    // returns, which happens when handle is reached from a job already running on queue_.
    auto shared = std::make_shared<BridgeRequest>(std::move(*request));
    auto responder = std::make_shared<ReplyOnce>(shared->id, std::move(reply));
    queue_.submit([this, shared, responder]() noexcept {
      bool dispatched = handler_.dispatch(shared->command, shared->args, *responder);
      // A handler that did not answer during dispatch is rejected here. Because ReplyOnce drops
      // later answers, anything it sends afterwards is lost.
      if (responder->answered()) return;
      try {
        responder->reject(dispatched ? "pagora-command-failed: `" + shared->command + "` gave no answer"
                                     : handler_.not_found_error(shared->command));
      } catch (...) {
        responder->reject("pagora-command-failed");
      }
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pagora: bridge message dropped: %s\n", e.what());
  } catch (...) {
    std::fputs("pagora: bridge message dropped\n", stderr);
  }
}

// Thirty-two bytes from getrandom are read until the buffer is full, retrying on EINTR, and become
// 64 lowercase hex digits; any other getrandom failure aborts the program.
std::string make_bridge_token() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror("pagora: no random bytes for the bridge token");
      std::abort();
    }
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += hex[b >> 4];
    token += hex[b & 15];
  }
  return token;
}

}  // namespace pagora::shell
