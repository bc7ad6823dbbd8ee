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

// The reply's JSON goes back as the reply's error message, which the page script reads as
// the reply. That route carries plain text, so this process makes no JavaScript value: a
// value needs a JSCContext, and the one WebKit unpacks messages into is replaced after a
// few idle seconds, while a reply may be sent much later (after a dialog). Values made in
// a context past its time crash the engine later, when it releases a context.
void send_reply(WebKitScriptMessageReply* reply, const std::string& json) {
  webkit_script_message_reply_return_error_message(reply, json.c_str());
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
  if (idle_id_ != 0) g_source_remove(idle_id_);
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

// Takes the message's text and nothing else of WebKit's values, and leaves the command to
// the main loop: a command may run a dialog's nested loop, which must not run inside
// WebKit's message handling.
gboolean ScriptChannel::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                   gpointer self) noexcept {
  return guard_callback("bridge message", FALSE, [&]() -> gboolean {
    auto* channel = static_cast<ScriptChannel*>(self);
    ScriptReplyPtr owned(webkit_script_message_reply_ref(reply));
    if (!jsc_value_is_string(value)) {
      send_reply(owned.get(),
                 bridge_reply_error(json::Value{nullptr}, "pagora-bridge-malformed-request: not a string"));
      return TRUE;
    }
    GCharPtr text(jsc_value_to_string(value));
    const char* uri = webkit_web_view_get_uri(channel->view_);
    channel->inbox_.push_back(Incoming{text.get(), uri != nullptr ? uri : "", std::move(owned)});
    if (channel->idle_id_ == 0) channel->idle_id_ = g_idle_add(on_idle, channel);
    return TRUE;
  });
}

gboolean ScriptChannel::on_idle(gpointer self) noexcept {
  auto* channel = static_cast<ScriptChannel*>(self);
  channel->idle_id_ = 0;
  guard_callback("bridge messages", [&] { channel->hand_over(); });
  return G_SOURCE_REMOVE;
}

// One message at a time from the front of the inbox: a command that runs a nested loop
// lets later messages be handed over from there (they queue behind it), in arrival order.
void ScriptChannel::hand_over() {
  while (!inbox_.empty()) {
    Incoming next = std::move(inbox_.front());
    inbox_.pop_front();
    // The reply may be sent later, after a running command has answered.
    auto sink = [reply = std::move(next.reply)](std::string json) noexcept {
      guard_callback("bridge reply", [&] { send_reply(reply.get(), json); });
    };
    bridge_->handle(next.text, next.page_uri, std::move(sink));
  }
}

}  // namespace pagora::shell::gtk
