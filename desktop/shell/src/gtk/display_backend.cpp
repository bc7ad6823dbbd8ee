#include "display_backend.hpp"

#include <gtk/gtk.h>

#include <cstdlib>

namespace pagora::shell::gtk {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(name) + "=" + value : std::string(name) + " unset";
}

}  // namespace

// GTK tries only the GDK_BACKEND entries that are also allowed: the list stays open then.
void prefer_x11_display() {
  if (std::getenv("GDK_BACKEND") == nullptr) gdk_set_allowed_backends("x11,wayland");
}

std::string no_display_error() {
  const char* backend = std::getenv("GDK_BACKEND");
  const std::string tried = backend != nullptr ? "cannot open a display for GDK_BACKEND=" + std::string(backend)
                                               : "cannot open an X11 or a Wayland display";
  return tried + " (" + variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY") + ")";
}

}  // namespace pagora::shell::gtk
