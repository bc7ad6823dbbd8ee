#include "pagora/shell/held_input.hpp"

namespace pagora::shell {

// The clock wraps after 49 days: an event is earlier when it lies less than half the
// range behind.
bool HeldInput::made_in_hold(std::uint32_t time) const noexcept {
  return ended_ && time != 0 && static_cast<std::int32_t>(time - *ended_) <= 0;
}

bool HeldInput::admits(const InputEvent& event) {
  const bool held = made_in_hold(event.time);
  switch (event.kind) {
    case InputEvent::Kind::standalone:
      return !held;
    case InputEvent::Kind::press:
      if (held) {
        // A key held from before repeats: its release is still owed to the window.
        if (!down_.contains(event.source)) dropped_.insert(event.source);
        return false;
      }
      dropped_.erase(event.source);
      down_.insert(event.source);
      return true;
    case InputEvent::Kind::continuation:
      return !dropped_.contains(event.source);
    case InputEvent::Kind::release:
      if (dropped_.erase(event.source) != 0) return false;
      down_.erase(event.source);
      return true;
  }
  return true;
}

}  // namespace pagora::shell
