// Lets a WebDriver session control the window's web view. Off unless asked for.
#pragma once

#include <webkit2/webkit2.h>

namespace pagora::shell::gtk {

class Automation {
 public:
  // `view` must have been created controlled by automation and outlive this object.
  Automation(WebKitWebContext* context, WebKitWebView* view);
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;
  ~Automation();

 private:
  static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) noexcept;
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self) noexcept;

  WebKitWebContext* context_;
  WebKitWebView* view_;
  bool view_handed_out_ = false;
};

}  // namespace pagora::shell::gtk
