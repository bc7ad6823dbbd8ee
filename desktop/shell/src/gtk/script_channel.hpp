// The WebKit side of the command bridge: the page's script message handler with replies
// and the document-start script that carries this run's token.
#pragma once

#include "gobject_ptr.hpp"
#include "pagora/shell/command_bridge.hpp"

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
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self) noexcept;

  GObjectPtr<WebKitUserContentManager> content_;
  CommandBridge* bridge_ = nullptr;
  WebKitWebView* view_ = nullptr;
  gulong handler_id_ = 0;
};

}  // namespace pagora::shell::gtk
