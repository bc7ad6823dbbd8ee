// Taking an answered dialog off the screen before the command's work holds the main loop.
#pragma once

#include <gtk/gtk.h>

namespace pagora::desktop {

// Hides and destroys `dialog` (taking its reference), waits until the window manager has
// taken its frame down, then until every shown window has drawn itself again, and until the
// display has carried that out.
void dismiss_dialog(GtkWidget* dialog);

}  // namespace pagora::desktop
