/*
 * Turns on WebKit automation for this context and lets a WebDriver session drive the window's
 * existing view. The constructor connects on_started with this object as user data, and the
 * destructor disconnects the handlers on the context that carry it. When a session starts,
 * on_started names the application to it and connects on_create_web_view, which hands out the view
 * at most once.
 */
#include "automation.hpp"

namespace pagora::shell::gtk {

Automation::Automation(WebKitWebContext* context, WebKitWebView* view) : context_(context), view_(view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_started), this);
}

Automation::~Automation() { g_signal_handlers_disconnect_by_data(context_, this); }

void Automation::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) noexcept {
  // The info is released right after it is set on the session, so nothing here keeps a reference
  // past this call.
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "pagora_desktop");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
}

// The session drives the one window; it gets no second one.
WebKitWebView* Automation::on_create_web_view(WebKitAutomationSession*, gpointer self) noexcept {
  auto* automation = static_cast<Automation*>(self);
  // view_handed_out_ is never reset, so only the first request in this object's life gets the
  // window; each later request gets null.
  if (automation->view_handed_out_) return nullptr;
  automation->view_handed_out_ = true;
  return automation->view_;
}

}  // namespace pagora::shell::gtk
