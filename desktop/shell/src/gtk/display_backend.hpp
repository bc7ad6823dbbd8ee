// Which of GTK's window systems the program opens its display on.
#pragma once

#include <string>

namespace pagora::shell::gtk {

// Before gtk_init: X11 first, Wayland after, so that on a Wayland desktop the window runs on
// XWayland, where input made during a hold is dropped and answered dialogs are waited off
// the screen. A GDK_BACKEND the user set is left to GTK.
void prefer_x11_display();

// Why gtk_init found no display: what was tried, and the variables that name the displays.
std::string no_display_error();

}  // namespace pagora::shell::gtk
