// The application's one window: a GtkWindow holding the web view, with the declared size,
// title and icon, navigation kept on the own origin, file drops and page zoom swallowed.
#pragma once

#include "gobject_ptr.hpp"
#include "pagora/shell/app_configuration.hpp"
#include "pagora/shell/app_context.hpp"
#include "pagora/shell/permission_authority.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pagora::shell::gtk {

// Owns the window and view through GObjectPtr and keeps a reference to the authority, which must
// outlive it. The signal handlers hold a raw pointer to this object.
class AppWindow {
 public:
  AppWindow(const WindowSettings& settings, const WindowIcon& icon, const PermissionAuthority& authority,
            WebKitWebContext* context, WebKitUserContentManager* content, bool automation);
  // Copying is deleted because the connected handlers point at this exact object.
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;
  ~AppWindow();

  GtkWindow* window() const noexcept { return GTK_WINDOW(window_.get()); }
  WebKitWebView* view() const noexcept { return WEBKIT_WEB_VIEW(view_.get()); }
  // True once the GtkWindow has been destroyed; after that the destructor does not destroy it
  // again.
  bool closed() const noexcept { return closed_; }

  void load(const char* uri);
  void show();

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self) noexcept;
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) noexcept;
  static void on_close(WebKitWebView*, gpointer self) noexcept;
  static void on_destroy(GtkWidget*, gpointer self) noexcept;
  static void on_zoom(GObject*, GParamSpec*, gpointer) noexcept;
  static gboolean on_drag_motion(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer) noexcept;
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer) noexcept;

  // A null URI is refused, and any other is allowed only if the authority calls it local.
  bool navigation_allowed(const char* uri) const;

  const PermissionAuthority& authority_;
  GObjectPtr<GtkWidget> window_;
  GObjectPtr<GtkWidget> view_;
  bool closed_ = false;
};

}  // namespace pagora::shell::gtk
