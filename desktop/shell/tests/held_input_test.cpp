#include "pagora/shell/held_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

using pagora::shell::HeldInput;
using pagora::shell::InputEvent;
using Kind = InputEvent::Kind;

constexpr std::uint64_t button = 1;
constexpr std::uint64_t key = 2;
constexpr std::uint64_t touch = 3;
constexpr std::uint64_t other_touch = 4;

// Either the end of a hold (`hold_end`), or an event and whether it goes on.
struct Step {
  std::optional<std::uint32_t> hold_end;
  InputEvent event{};
  bool admitted = false;
};
Step ended(std::uint32_t time) { return {time}; }
Step pass(Kind kind, std::uint64_t source, std::uint32_t time) { return {std::nullopt, {kind, source, time}, true}; }
Step drop(Kind kind, std::uint64_t source, std::uint32_t time) { return {std::nullopt, {kind, source, time}, false}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HeldInputTest : public testing::TestWithParam<Case> {};

TEST_P(HeldInputTest, DropsWhatWasMadeInAHoldWithWhatContinuesIt) {
  HeldInput held;
  int n = 0;
  for (const Step& step : GetParam().steps) {
    ++n;
    if (step.hold_end) {
      held.hold_ended(*step.hold_end);
      continue;
    }
    EXPECT_EQ(held.admits(step.event), step.admitted) << "step " << n << ", made at " << step.event.time;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HeldInputTest,
    testing::Values(
        Case{"nothing is dropped before a hold ends",
             {pass(Kind::press, button, 100), pass(Kind::single, 0, 120), pass(Kind::release, button, 150)}},
        Case{"a click made in the hold is dropped whole, one after it goes on",
             {ended(1000), drop(Kind::press, button, 900), drop(Kind::single, button, 900),
              drop(Kind::release, button, 950), pass(Kind::press, button, 1001), pass(Kind::release, button, 1100)}},
        Case{"a press let go after the answer is dropped with its release",
             {ended(1000), drop(Kind::press, button, 990), drop(Kind::release, button, 1200)}},
        Case{"a press made before the hold keeps its release made in it",
             {pass(Kind::press, button, 500), ended(1000), drop(Kind::press, key, 700),
              pass(Kind::release, button, 900)}},
        Case{"scroll and keys to the answer's millisecond are dropped",
             {ended(1000), drop(Kind::single, 0, 999), drop(Kind::single, 0, 1000), pass(Kind::single, 0, 1001),
              drop(Kind::press, key, 998), drop(Kind::release, key, 1002)}},
        Case{"a key held through the hold loses its repeats, not its release",
             {pass(Kind::press, key, 100), ended(1000), drop(Kind::press, key, 500), pass(Kind::release, key, 990)}},
        Case{"a touch begun in the hold is dropped to its end, another goes on",
             {ended(1000), drop(Kind::press, touch, 900), drop(Kind::moves, touch, 950),
              pass(Kind::press, other_touch, 1100), drop(Kind::moves, touch, 1100), pass(Kind::moves, other_touch, 1150),
              drop(Kind::release, touch, 1200), pass(Kind::release, other_touch, 1250)}},
        Case{"a press after the answer goes on though the dropped one's release was never seen",
             {ended(1000), drop(Kind::press, key, 900), pass(Kind::press, key, 1500), pass(Kind::release, key, 1600)}},
        Case{"input between two holds goes on, the second hold's is dropped",
             {ended(1000), pass(Kind::press, button, 1500), pass(Kind::release, button, 1600), ended(2000),
              drop(Kind::press, button, 1900), pass(Kind::single, 0, 2001)}},
        Case{"events a program made carry no time and go on",
             {ended(1000), pass(Kind::press, button, 0), pass(Kind::single, 0, 0), pass(Kind::release, button, 0)}},
        Case{"the clock wraps around",
             {ended(5), drop(Kind::single, 0, 0xfffffff0u), pass(Kind::single, 0, 10), ended(0xfffffff0u),
              drop(Kind::single, 0, 0xffffff00u), pass(Kind::single, 0, 3)}}));

// Page images render in a few milliseconds to a tenth of a second; an export holds for seconds.
TEST(HeldInput, OnlyAHoldOfASecondOrMoreIsSeen) {
  using namespace std::chrono_literals;
  EXPECT_FALSE(HeldInput::seen(140ms));
  EXPECT_FALSE(HeldInput::seen(999ms));
  EXPECT_TRUE(HeldInput::seen(1s));
  EXPECT_TRUE(HeldInput::seen(15s));
}

}  // namespace
