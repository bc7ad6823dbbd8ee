#include "script_channel.hpp"

#include "callback_guard.hpp"
#include "pagora/shell/bridge_message.hpp"
#include "pagora/shell/bridge_script.hpp"

namespace pagora::shell::gtk {
namespace {

void add_top_frame_script(WebKitUserContentManager* content, const std::string& source,
                          const std::vector<const char*>& allow) {
  UserScriptPtr script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(), nullptr));
  webkit_user_content_manager_add_script(content, script.get());
}

// Sends the reply's JSON as a string value; the page script settles the promise from it.
void send_reply(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& json) {
  auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context, json.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

}  // namespace

ScriptChannel::ScriptChannel(WebKitUserContentManager* content, std::span<const std::string> local_origins,
                             std::string_view token, const std::vector<std::string>& extra_scripts)
    : content_(GObjectPtr<WebKitUserContentManager>::share(content)) {
  std::vector<std::string> patterns;
  for (const std::string& origin : local_origins) patterns.push_back(origin + "/*");
  std::vector<const char*> allow;
  for (const std::string& p : patterns) allow.push_back(p.c_str());
  allow.push_back(nullptr);

  add_top_frame_script(content, bridge_script(token), allow);
  for (const std::string& source : extra_scripts) add_top_frame_script(content, source, allow);
  const std::string name(bridge_handler_name);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, name.c_str(), nullptr);
}

ScriptChannel::~ScriptChannel() {
  if (handler_id_ != 0) g_signal_handler_disconnect(content_.get(), handler_id_);
  const std::string name(bridge_handler_name);
  webkit_user_content_manager_unregister_script_message_handler(content_.get(), name.c_str());
}

void ScriptChannel::connect(CommandBridge& bridge, WebKitWebView* view) {
  bridge_ = &bridge;
  view_ = view;
  const std::string signal = "script-message-with-reply-received::" + std::string(bridge_handler_name);
  handler_id_ = g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK(on_message), this);
}

gboolean ScriptChannel::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                   gpointer self) noexcept {
  return guard_callback("bridge message", FALSE, [&]() -> gboolean {
    auto* channel = static_cast<ScriptChannel*>(self);
    auto context = GObjectPtr<JSCContext>::share(jsc_value_get_context(value));
    ScriptReplyPtr owned(webkit_script_message_reply_ref(reply));
    if (!jsc_value_is_string(value)) {
      send_reply(owned.get(), context.get(),
                 bridge_reply_error(json::Value{nullptr}, "pagora-bridge-malformed-request: not a string"));
      return TRUE;
    }
    GCharPtr text(jsc_value_to_string(value));
    const char* uri = webkit_web_view_get_uri(channel->view_);
    // The reply may be sent later, after a running command has answered.
    auto sink = [reply = std::move(owned), context = std::move(context)](std::string json) noexcept {
      guard_callback("bridge reply", [&] { send_reply(reply.get(), context.get(), json); });
    };
    channel->bridge_->handle(text.get(), uri != nullptr ? uri : "", std::move(sink));
    return TRUE;
  });
}

}  // namespace pagora::shell::gtk
