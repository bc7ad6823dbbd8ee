// Where the window system's input reaches GTK: input made while commands held the main loop
// is dropped there (see HeldInput).
#pragma once

#include "pagora/shell/held_input.hpp"

#include <gtk/gtk.h>

namespace pagora::shell::gtk {

class InputGate {
 public:
  // Takes every event of the display from GTK and hands on what `HeldInput` admits; the
  // window system's time is read through `main`.
  explicit InputGate(GtkWindow* main);
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;
  ~InputGate();

  // The held commands have answered after `held`: input made until now is dropped when
  // the user saw the hold, until the main loop has handed over what waited.
  void hold_ended(std::chrono::steady_clock::duration held);

 private:
  static void on_event(GdkEvent* event, gpointer self) noexcept;
  static gboolean on_waiting_input_read(gpointer self) noexcept;

  GtkWindow* main_;
  HeldInput held_;
  guint read_idle_ = 0;
};

}  // namespace pagora::shell::gtk
