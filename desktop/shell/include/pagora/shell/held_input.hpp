// Input made while commands held the main loop. The window system hands it over only when
// the loop runs again, after the answers went to the page, which would act on it in a state
// the user never saw (a disabled button enabled again). It is dropped instead, as a window
// that cannot take input drops it; input made after the answers goes on as always.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <set>

namespace pagora::shell {

// One input event, timed by the window system's clock (milliseconds that wrap around).
struct InputEvent {
  enum class Kind {
    standalone,    // complete in itself: a scroll step, a double click
    press,         // a button, key or touch goes down
    continuation,  // a touch or gesture goes on
    release,       // it comes up or ends
  };
  Kind kind;
  std::uint64_t source;  // what is pressed: ties a release to its press
  std::uint32_t time;    // 0: made by a program, not timed by the window system
};

class HeldInput {
 public:
  // The shortest hold a user sees the window stop taking input in. Input made in a shorter
  // one (a page image rendered) goes on a moment late, as it always did: dropped, it would
  // be a click or a wheel step lost in a window that seemed to answer.
  static constexpr std::chrono::seconds kSeenHold{1};

  // The commands of a hold have all answered after `held`. When the user saw the hold, the
  // input made until now is dropped: `server_time` reads the window system's time, nothing
  // where it has none. True when input is being dropped, until waiting_input_read().
  template <std::invocable ServerTime>
  bool hold_ended(std::chrono::steady_clock::duration held, ServerTime&& server_time) {
    if (held >= kSeenHold) {
      if (const std::optional<std::uint32_t> now = server_time()) ended_ = *now;
    }
    return ended_.has_value();
  }

  // What waited unread when the hold ended has all been handed over: whatever comes later
  // was made after the hold, however far the clock has run on (past half its range, 24.9
  // days, a time compared with the hold's would seem to lie before it).
  void waiting_input_read() noexcept { ended_.reset(); }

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
