// Input made while commands held the main loop. The window system hands it over only when
// the loop runs again, after the answers went to the page, which would act on it in a state
// the user never saw (a disabled button enabled again). It is dropped instead, as a window
// that cannot take input drops it; input made after the answers goes on as always.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

namespace pagora::shell {

// One input event, timed by the window system's clock (milliseconds that wrap around).
struct InputEvent {
  enum class Kind {
    single,   // a scroll step, a double click
    press,    // a button, key or touch goes down
    moves,    // a touch or gesture goes on
    release,  // it comes up or ends
  };
  Kind kind;
  std::uint64_t source;  // what is pressed: ties a release to its press
  std::uint32_t time;    // 0: made by a program, not timed by the window system
};

class HeldInput {
 public:
  // Whether a hold of this length is one a user sees the window stop taking input in. Input
  // made in a shorter one (a page image rendered) goes on a moment late, as it always did:
  // dropped, it would be a click or a wheel step lost in a window that seemed to answer.
  static bool seen(std::chrono::steady_clock::duration held) noexcept { return held >= std::chrono::seconds(1); }

  // The commands of a hold that was seen have all answered, at `server_time`.
  void hold_ended(std::uint32_t server_time) noexcept { ended_ = server_time; }

  // Whether `event` goes on to the window. What continues or ends a press shares the press's
  // fate, so that a window never sees a release without its press, nor a press without its
  // release.
  bool admits(const InputEvent& event);

 private:
  bool made_in_hold(std::uint32_t time) const noexcept;

  std::optional<std::uint32_t> ended_;
  std::set<std::uint64_t> down_;     // pressed; the press went on
  std::set<std::uint64_t> dropped_;  // pressed; the press was dropped
};

}  // namespace pagora::shell
