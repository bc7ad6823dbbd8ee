/*
 * Tests HeldInput, which decides which input events to drop after a hold ends. Each case is a list
 * of steps run in order against one HeldInput. A hold_end step calls hold_ended with the hold's
 * length and a callable giving the server time. A read step calls waiting_input_read. An event
 * step checks admits against the expected verdict. Events made up to the hold's end time are
 * dropped, and so are later events that continue a dropped press on the same source. Events with
 * time 0, holds too short to be seen and holds with no server time drop nothing.
 */
#include "pagora/shell/held_input.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using pagora::shell::HeldInput;
using pagora::shell::InputEvent;
using Kind = InputEvent::Kind;

// Source ids for the events. touch and other_touch differ so a case can show that dropping follows
// one source without touching another.
constexpr std::uint64_t button = 1;
constexpr std::uint64_t key = 2;
constexpr std::uint64_t touch = 3;
constexpr std::uint64_t other_touch = 4;

// The end of a hold, the waiting input read, or an event and whether it goes on.
struct Step {
  // What selects the fields in use: held and server_time for hold_end, event and admitted for
  // event. A read uses none.
  enum class What { hold_end, read, event } what;
  std::chrono::milliseconds held{};
  std::optional<std::uint32_t> server_time;  // at the hold's end; nothing off X
  InputEvent event{};
  bool admitted = false;
};
// Uses HeldInput::kSeenHold as the length, so the hold always counts as one the user saw.
Step ended(std::uint32_t time) { return {Step::What::hold_end, HeldInput::kSeenHold, time}; }
Step ended_after(std::chrono::milliseconds held, std::optional<std::uint32_t> time) {
  return {Step::What::hold_end, held, time};
}
Step read() { return {Step::What::read, {}, {}}; }
Step pass(Kind kind, std::uint64_t source, std::uint32_t time) {
  return {Step::What::event, {}, {}, {kind, source, time}, true};
}
Step drop(Kind kind, std::uint64_t source, std::uint32_t time) {
  return {Step::What::event, {}, {}, {kind, source, time}, false};
}

struct Case {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HeldInputTest : public testing::TestWithParam<Case> {};

TEST_P(HeldInputTest, DropsWhatWasMadeInAHoldWithWhatContinuesIt) {
  HeldInput held;
  // Holds the last hold_ended result, which the test treats as "input is waiting to be read". A
  // read step expects it to be true and clears it.
  bool dropping = false;
  int n = 0;
  for (const Step& step : GetParam().steps) {
    ++n;
    switch (step.what) {
      case Step::What::hold_end:
        // The server time is handed over as a callable, so HeldInput asks for it only when it
        // needs it.
        dropping = held.hold_ended(step.held, [&] { return step.server_time; });
        break;
      case Step::What::read:
        EXPECT_TRUE(dropping) << "step " << n << ": nothing was waiting to be read";
        held.waiting_input_read();
        dropping = false;
        break;
      case Step::What::event:
        // Reports the step number and the event's time, because many steps in one case share a
        // kind and source.
        EXPECT_EQ(held.admits(step.event), step.admitted) << "step " << n << ", made at " << step.event.time;
        break;
    }
  }
}

using namespace std::chrono_literals;
// Input at the hold's time plus this lies exactly half the 32-bit clock away, where a wrapping
// comparison cannot tell later from earlier. The case that uses it checks that such input still
// goes on after a read.
constexpr std::uint32_t kHalfClock = 1u << 31;  // 24.9 days of milliseconds

// Worked cases. After ended(1000), a standalone event at 1000 is dropped and one at 1001 passes. A
// key press at 998 is dropped, and so is its release at 1002 although it comes after the answer.
// With ended(5), time 0xfffffff0 is 21 ms before 5 modulo 2^32, so it is dropped, while 10 passes.
// A 999 ms hold drops nothing, but a 1000 ms hold does.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HeldInputTest,
    testing::Values(
        Case{"nothing is dropped before a hold ends",
             {pass(Kind::press, button, 100), pass(Kind::standalone, 0, 120), pass(Kind::release, button, 150)}},
        Case{"a click made in the hold is dropped whole, one after it goes on",
             {ended(1000), drop(Kind::press, button, 900), drop(Kind::standalone, button, 900),
              drop(Kind::release, button, 950), pass(Kind::press, button, 1001), pass(Kind::release, button, 1100)}},
        Case{"a press let go after the answer is dropped with its release",
             {ended(1000), drop(Kind::press, button, 990), drop(Kind::release, button, 1200)}},
        Case{"a press made before the hold keeps its release made in it",
             {pass(Kind::press, button, 500), ended(1000), drop(Kind::press, key, 700),
              pass(Kind::release, button, 900)}},
        Case{"scroll and keys to the answer's millisecond are dropped",
             {ended(1000), drop(Kind::standalone, 0, 999), drop(Kind::standalone, 0, 1000),
              pass(Kind::standalone, 0, 1001), drop(Kind::press, key, 998), drop(Kind::release, key, 1002)}},
        Case{"a key held through the hold loses its repeats, not its release",
             {pass(Kind::press, key, 100), ended(1000), drop(Kind::press, key, 500), pass(Kind::release, key, 990)}},
        Case{"a touch begun in the hold is dropped to its end, another goes on",
             {ended(1000), drop(Kind::press, touch, 900), drop(Kind::continuation, touch, 950),
              pass(Kind::press, other_touch, 1100), drop(Kind::continuation, touch, 1100),
              pass(Kind::continuation, other_touch, 1150), drop(Kind::release, touch, 1200),
              pass(Kind::release, other_touch, 1250)}},
        Case{"a press after the answer goes on though the dropped one's release was never seen",
             {ended(1000), drop(Kind::press, key, 900), pass(Kind::press, key, 1500), pass(Kind::release, key, 1600)}},
        Case{"input between two holds goes on, the second hold's is dropped",
             {ended(1000), pass(Kind::press, button, 1500), pass(Kind::release, button, 1600), ended(2000),
              drop(Kind::press, button, 1900), pass(Kind::standalone, 0, 2001)}},
        Case{"events a program made carry no time and go on",
             {ended(1000), pass(Kind::press, button, 0), pass(Kind::standalone, 0, 0), pass(Kind::release, button, 0)}},
        Case{"the clock wraps around",
             {ended(5), drop(Kind::standalone, 0, 0xfffffff0u), pass(Kind::standalone, 0, 10), ended(0xfffffff0u),
              drop(Kind::standalone, 0, 0xffffff00u), pass(Kind::standalone, 0, 3)}},
        Case{"a hold the user does not see drops nothing",
             {ended_after(999ms, 1000), pass(Kind::press, button, 900), pass(Kind::standalone, 0, 950),
              pass(Kind::release, button, 990)}},
        Case{"a hold of a second is seen, and so is a long one",
             {ended_after(1000ms, 1000), drop(Kind::standalone, 0, 900), ended_after(15s, 20000),
              drop(Kind::standalone, 0, 19000)}},
        Case{"a short hold after a seen one leaves the seen one's rule",
             {ended(1000), ended_after(140ms, 1500), drop(Kind::standalone, 0, 900), pass(Kind::standalone, 0, 1200)}},
        Case{"off X a hold has no time and drops nothing",
             {ended_after(5s, std::nullopt), pass(Kind::press, button, 900), pass(Kind::release, button, 950)}},
        Case{"once the waiting input is read, input weeks later goes on",
             {ended(1000), drop(Kind::standalone, 0, 900), read(), pass(Kind::standalone, 0, 1000 + kHalfClock),
              pass(Kind::press, button, 1000 + kHalfClock + 10), pass(Kind::release, button, 1000 + kHalfClock + 90),
              pass(Kind::standalone, 0, 1000 + kHalfClock + 0x10000000u)}},
        Case{"a press dropped in the hold loses its release made after the read",
             {ended(1000), drop(Kind::press, button, 950), read(), drop(Kind::release, button, 1100),
              pass(Kind::press, button, 1200), pass(Kind::release, button, 1300)}},
        Case{"a later hold is dropped again after a read",
             {ended(1000), read(), ended(5000), drop(Kind::standalone, 0, 4900),
              pass(Kind::standalone, 0, 5001)}}));

}  // namespace
