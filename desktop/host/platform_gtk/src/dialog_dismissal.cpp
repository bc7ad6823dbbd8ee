#include "dialog_dismissal.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace pagora::desktop {
namespace {

// Each wait ends after this long: a window manager or a window that does not answer only
// delays the command.
constexpr guint kWaitLimitMs = 500;

#ifdef GDK_WINDOWING_X11
// The dialog's outermost window below the root: the frame of a reparenting window
// manager, or the dialog's own window. It is what the screen shows.
struct ScreenWindow {
  GdkDisplay* display;
  Window xid;
};

std::optional<ScreenWindow> outermost_window(GtkWidget* dialog) {
  GdkWindow* window = gtk_widget_get_window(dialog);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return std::nullopt;
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Window current = GDK_WINDOW_XID(window);
  gdk_x11_display_error_trap_push(display);
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(xdisplay, current, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    if (parent == 0 || parent == root) break;
    current = parent;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return ScreenWindow{display, current};
}

bool shown(const ScreenWindow& window) {
  XWindowAttributes attributes{};
  gdk_x11_display_error_trap_push(window.display);
  const auto found = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(window.display), window.xid, &attributes);
  const int error = gdk_x11_display_error_trap_pop(window.display);
  return found != 0 && error == 0 && attributes.map_state == IsViewable;
}

// The window manager takes the frame down in its own time; until then a window drawn
// under it is drawn where nobody sees it, and without a compositor the uncovered part
// waits for an expose that the held main loop would not handle.
void wait_until_gone(const ScreenWindow& window) {
  const gint64 deadline = g_get_monotonic_time() + gint64{kWaitLimitMs} * 1000;
  while (shown(window) && g_get_monotonic_time() < deadline) g_usleep(2000);
}
#endif

// Notes the first frame a window's frame clock paints after it is made.
class PaintWatch {
 public:
  explicit PaintWatch(GdkFrameClock* clock)
      : clock_(GDK_FRAME_CLOCK(g_object_ref(clock))),
        handler_(g_signal_connect(clock_, "after-paint", G_CALLBACK(on_after_paint), this)) {}
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;
  ~PaintWatch() {
    g_signal_handler_disconnect(clock_, handler_);
    g_object_unref(clock_);
  }
  bool painted() const noexcept { return painted_; }

 private:
  static void on_after_paint(GdkFrameClock*, gpointer self) noexcept {
    static_cast<PaintWatch*>(self)->painted_ = true;
  }

  GdkFrameClock* clock_;
  gulong handler_;
  bool painted_ = false;
};

// A timeout that ends a wait on the main loop; removed with the wait if it has not fired.
class WaitLimit {
 public:
  WaitLimit() : source_(g_timeout_add(kWaitLimitMs, &WaitLimit::on_timeout, this)) {}
  WaitLimit(const WaitLimit&) = delete;
  WaitLimit& operator=(const WaitLimit&) = delete;
  ~WaitLimit() {
    if (!reached_) g_source_remove(source_);
  }
  bool reached() const noexcept { return reached_; }

 private:
  static gboolean on_timeout(gpointer self) noexcept {
    static_cast<WaitLimit*>(self)->reached_ = true;
    return G_SOURCE_REMOVE;
  }

  guint source_;
  bool reached_ = false;
};

// Runs the main loop as the dialog's own loop did (page messages that arrive queue behind
// the running command) until every window on the screen has painted a new frame.
void redraw_shown_windows() {
  std::vector<std::unique_ptr<PaintWatch>> watches;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w->data));
    if (window == nullptr || !gdk_window_is_viewable(window)) continue;  // a hidden window paints nothing
    GdkFrameClock* clock = gdk_window_get_frame_clock(window);
    if (clock == nullptr) continue;
    watches.push_back(std::make_unique<PaintWatch>(clock));
    gtk_widget_queue_draw(GTK_WIDGET(w->data));
  }
  g_list_free(windows);
  const auto all_painted = [&] { return std::ranges::all_of(watches, [](const auto& w) { return w->painted(); }); };
  const WaitLimit limit;
  while (!all_painted() && !limit.reached()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace

void dismiss_dialog(GtkWidget* dialog) {
  GdkDisplay* display = gtk_widget_get_display(dialog);
#ifdef GDK_WINDOWING_X11
  const std::optional<ScreenWindow> on_screen = outermost_window(dialog);
#endif
  gtk_widget_hide(dialog);
  gtk_widget_destroy(dialog);
  gdk_display_flush(display);
#ifdef GDK_WINDOWING_X11
  if (on_screen) wait_until_gone(*on_screen);
#endif
  redraw_shown_windows();
  gdk_display_sync(display);
}

}  // namespace pagora::desktop
