// The WebKit side of the command bridge: the page's script message handler with replies
// and the document-start script that carries this run's token.
#pragma once

#include "gobject_ptr.hpp"
#include "pagora/shell/command_bridge.hpp"

#include <deque>
#include <span>
#include <string>
#include <vector>

namespace pagora::shell::gtk {

class ScriptChannel {
 public:
  // Scripts are injected into the top frame of pages of `local_origins` only.
  ScriptChannel(WebKitUserContentManager* content, std::span<const std::string> local_origins,
                std::string_view token, const std::vector<std::string>& extra_scripts);
  ScriptChannel(const ScriptChannel&) = delete;
  ScriptChannel& operator=(const ScriptChannel&) = delete;
  ~ScriptChannel();

  // Messages go to `bridge`, checked against `view`'s current URI.
  void connect(CommandBridge& bridge, WebKitWebView* view);

 private:
  // A message as it arrived: its text, the page's URI then, and the reply to answer.
  struct Incoming {
    std::string text;
    std::string page_uri;
    ScriptReplyPtr reply;
  };

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self) noexcept;
  static gboolean on_idle(gpointer self) noexcept;
  void hand_over();

  GObjectPtr<WebKitUserContentManager> content_;
  CommandBridge* bridge_ = nullptr;
  WebKitWebView* view_ = nullptr;
  gulong handler_id_ = 0;
  std::deque<Incoming> inbox_;  // arrived, not yet handed to the bridge
  guint idle_id_ = 0;
};

}  // namespace pagora::shell::gtk
