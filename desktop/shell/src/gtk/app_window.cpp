/*
 * Creates the single GTK window that hosts the web view. The constructor applies WindowSettings,
 * sets the icon, builds restricted WebKit settings and connects the signal handlers, each given
 * this as user data; the destructor disconnects them before destroying the window. Navigation is
 * allowed only to URIs the PermissionAuthority calls local, and requests for new windows are
 * refused. Zoom is pinned at 1.0, and destroying the window ends the GTK main loop.
 */
#include "app_window.hpp"

#include "callback_guard.hpp"

#include <string>

namespace pagora::shell::gtk {

AppWindow::AppWindow(const WindowSettings& settings, const WindowIcon& icon, const PermissionAuthority& authority,
                     WebKitWebContext* context, WebKitUserContentManager* content, bool automation)
    : authority_(authority) {
  window_ = GObjectPtr<GtkWidget>::share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWindow* w = window();
  const std::string title(settings.title);
  gtk_window_set_title(w, title.c_str());
  gtk_window_set_default_size(w, settings.width, settings.height);
  gtk_window_set_resizable(w, settings.resizable);
  gtk_window_set_decorated(w, settings.decorations);
  gtk_window_set_deletable(w, settings.closable);
  gtk_window_set_position(w, settings.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_keep_above(w, settings.always_on_top);
  gtk_window_set_keep_below(w, settings.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(w, settings.skip_taskbar);
  gtk_window_set_accept_focus(w, settings.focus);
  if (settings.maximized) gtk_window_maximize(w);
  if (settings.fullscreen) gtk_window_fullscreen(w);

  // The icon's pixels are compiled in and outlive the pixbuf.
  auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
      icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width), static_cast<int>(icon.height),
      static_cast<int>(icon.width) * 4, nullptr, nullptr));
  // gtk_window_set_icon takes its own reference, so the pixbuf can be released when this scope
  // ends.
  gtk_window_set_icon(w, pixbuf.get());

  WebKitSettings* web_settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(web_settings, settings.javascript);
  webkit_settings_set_enable_developer_extras(web_settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(web_settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(web_settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(web_settings, FALSE);
  view_ = GObjectPtr<GtkWidget>::share(GTK_WIDGET(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings", web_settings,
      "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr)));
  // The view holds its own reference to the settings, so only the local one is dropped.
  g_object_unref(web_settings);
  // The minimum applies to the content area, as the window's minimum size.
  gtk_widget_set_size_request(view_.get(), settings.min_width, settings.min_height);
  gtk_container_add(GTK_CONTAINER(w), view_.get());

  // Every handler receives this, so the object must stay at this address while connected.
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_.get(), "close", G_CALLBACK(on_close), this);
  g_signal_connect(view_.get(), "notify::zoom-level", G_CALLBACK(on_zoom), this);
  // Drag handlers are connected only when the host takes file drops.
  if (settings.file_drop_taken_by_host) {
    g_signal_connect(view_.get(), "drag-motion", G_CALLBACK(on_drag_motion), this);
    g_signal_connect(view_.get(), "drag-drop", G_CALLBACK(on_drag_drop), this);
  }
  g_signal_connect(window_.get(), "destroy", G_CALLBACK(on_destroy), this);
}

AppWindow::~AppWindow() {
  // Disconnecting first keeps on_destroy, and its gtk_main_quit, from running for a window torn
  // down here.
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::load(const char* uri) { webkit_web_view_load_uri(view(), uri); }

void AppWindow::show() {
  gtk_widget_show_all(window_.get());
  gtk_widget_grab_focus(view_.get());
}

// The decision does not say which frame navigates, so about:blank and about:srcdoc are
// refused for every frame: the main frame must never leave the own page. A new frame still
// gets its first empty document, which does not wait for the answer.
bool AppWindow::navigation_allowed(const char* uri) const {
  return uri != nullptr && authority_.is_local(uri);
}

gboolean AppWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self) noexcept {
  return guard_callback("navigation policy", FALSE, [&]() -> gboolean {
    // New-window actions are refused outright, whatever the target URI.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // Other decision types, such as responses, are left to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (static_cast<AppWindow*>(self)->navigation_allowed(uri)) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  });
}

// Returning null refuses every request from the page for a new web view.
GtkWidget* AppWindow::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) noexcept { return nullptr; }

void AppWindow::on_close(WebKitWebView*, gpointer self) noexcept {
  auto* window = static_cast<AppWindow*>(self);
  // A close request from the page destroys the window, which through on_destroy ends the main
  // loop.
  if (!window->closed_) gtk_widget_destroy(window->window_.get());
}

void AppWindow::on_destroy(GtkWidget*, gpointer self) noexcept {
  static_cast<AppWindow*>(self)->closed_ = true;
  // The end of this one window is the end of the program's main loop.
  gtk_main_quit();
}

void AppWindow::on_zoom(GObject* view, GParamSpec*, gpointer) noexcept {
  auto* web_view = WEBKIT_WEB_VIEW(view);
  // Any zoom change is undone. The handler fires again after the reset, finds 1.0 and stops.
  if (webkit_web_view_get_zoom_level(web_view) != 1.0) webkit_web_view_set_zoom_level(web_view, 1.0);
}

// A drag from outside the program (a file from the desktop) is taken here and dropped on
// the floor; drags inside the page keep working.
gboolean AppWindow::on_drag_motion(GtkWidget*, GdkDragContext* drag, gint, gint, guint time, gpointer) noexcept {
  // A source widget exists only for drags started in this program; returning FALSE leaves those to
  // the page.
  if (gtk_drag_get_source_widget(drag) != nullptr) return FALSE;
  // An action of 0 tells the source the drop is refused.
  gdk_drag_status(drag, static_cast<GdkDragAction>(0), time);
  return TRUE;
}

gboolean AppWindow::on_drag_drop(GtkWidget*, GdkDragContext* drag, gint, gint, guint time, gpointer) noexcept {
  if (gtk_drag_get_source_widget(drag) != nullptr) return FALSE;
  // The drop is finished as failed and without deleting the source, so the file is never
  // delivered.
  gtk_drag_finish(drag, FALSE, FALSE, time);
  return TRUE;
}

}  // namespace pagora::shell::gtk
