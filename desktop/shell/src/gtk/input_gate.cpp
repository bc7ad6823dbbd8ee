#include "input_gate.hpp"

#include "callback_guard.hpp"

#include <cstdint>
#include <optional>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace pagora::shell::gtk {
namespace {

// What is pressed, one range for each kind of thing.
enum class Source : std::uint64_t { button = 1, key, touch, gesture };

std::uint64_t source(Source kind, std::uint64_t id) { return (static_cast<std::uint64_t>(kind) << 32) | id; }

std::uint64_t touch_source(const GdkEventTouch& touch) {
  return source(Source::touch, reinterpret_cast<std::uintptr_t>(touch.sequence) & 0xffffffffu);
}

InputEvent::Kind gesture_kind(std::int8_t phase) {
  switch (phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
      return InputEvent::Kind::press;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
      return InputEvent::Kind::continuation;
    default:
      return InputEvent::Kind::release;
  }
}

// The user's input among GDK's events: buttons, keys, scroll steps, touches and gestures.
std::optional<InputEvent> input_event(const GdkEvent& e) {
  using Kind = InputEvent::Kind;
  const std::uint32_t time = gdk_event_get_time(&e);
  switch (e.type) {
    case GDK_BUTTON_PRESS:
      return InputEvent{Kind::press, source(Source::button, e.button.button), time};
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
      return InputEvent{Kind::standalone, source(Source::button, e.button.button), time};
    case GDK_BUTTON_RELEASE:
      return InputEvent{Kind::release, source(Source::button, e.button.button), time};
    case GDK_KEY_PRESS:
      return InputEvent{Kind::press, source(Source::key, e.key.hardware_keycode), time};
    case GDK_KEY_RELEASE:
      return InputEvent{Kind::release, source(Source::key, e.key.hardware_keycode), time};
    case GDK_SCROLL:
      return InputEvent{Kind::standalone, 0, time};
    case GDK_TOUCH_BEGIN:
      return InputEvent{Kind::press, touch_source(e.touch), time};
    case GDK_TOUCH_UPDATE:
      return InputEvent{Kind::continuation, touch_source(e.touch), time};
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      return InputEvent{Kind::release, touch_source(e.touch), time};
    case GDK_TOUCHPAD_SWIPE:
      return InputEvent{gesture_kind(e.touchpad_swipe.phase), source(Source::gesture, GDK_TOUCHPAD_SWIPE), time};
    case GDK_TOUCHPAD_PINCH:
      return InputEvent{gesture_kind(e.touchpad_pinch.phase), source(Source::gesture, GDK_TOUCHPAD_PINCH), time};
    default:
      return std::nullopt;
  }
}

}  // namespace

InputGate::InputGate(GtkWindow* main) : main_(main) { gdk_event_handler_set(on_event, this, nullptr); }

// GTK's own handling again, as gtk_init set it.
InputGate::~InputGate() {
  if (read_idle_ != 0) g_source_remove(read_idle_);
  gdk_event_handler_set([](GdkEvent* event, gpointer) noexcept { gtk_main_do_event(event); }, nullptr, nullptr);
}

// X events carry the server's time; a round trip reads it now, and leaves what the server
// made before, the input made in the hold, queued on the connection.
void InputGate::hold_ended(std::chrono::steady_clock::duration held) {
  const bool dropping = held_.hold_ended(held, [this]() -> std::optional<std::uint32_t> {
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(main_));
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) return gdk_x11_get_server_time(window);
#endif
    return std::nullopt;
  });
  // GDK hands over every queued event before an idle of the lowest priority runs: the hold
  // matters no longer then.
  if (dropping && read_idle_ == 0) read_idle_ = g_idle_add_full(G_PRIORITY_LOW, on_waiting_input_read, this, nullptr);
}

gboolean InputGate::on_waiting_input_read(gpointer self) noexcept {
  auto* gate = static_cast<InputGate*>(self);
  gate->read_idle_ = 0;
  gate->held_.waiting_input_read();
  return G_SOURCE_REMOVE;
}

void InputGate::on_event(GdkEvent* event, gpointer self) noexcept {
  auto* gate = static_cast<InputGate*>(self);
  const bool admitted = guard_callback("input event", true, [&] {
    const std::optional<InputEvent> input = input_event(*event);
    return !input || gate->held_.admits(*input);
  });
  if (admitted) gtk_main_do_event(event);
}

}  // namespace pagora::shell::gtk
