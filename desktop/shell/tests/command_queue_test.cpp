#include "pagora/shell/command_queue.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// A job that re-enters submit (as a dialog's nested loop delivers a new call) does not run
// the new job inside itself: it waits until the running one has finished.
TEST(CommandQueue, CallsArrivingDuringACommandWaitTheirTurn) {
  pagora::shell::CommandQueue queue;
  std::string log;
  queue.submit([&]() noexcept {
    log += "[a";
    queue.submit([&]() noexcept {
      log += "[b";
      queue.submit([&]() noexcept { log += "[d]"; });
      log += "]";
    });
    queue.submit([&]() noexcept { log += "[c]"; });
    EXPECT_TRUE(queue.busy());
    EXPECT_EQ(queue.waiting(), 2u);
    log += "]";
  });
  EXPECT_EQ(log, "[a][b][c][d]");
  EXPECT_FALSE(queue.busy());
  queue.submit([&]() noexcept { log += "[e]"; });
  EXPECT_EQ(log, "[a][b][c][d][e]");
}

// The main loop runs on only once every waiting job has run: that is when the hold ends, and
// it lasted from the first job's start.
TEST(CommandQueue, IdleComesOnceTheLastWaitingJobHasRun) {
  using namespace std::chrono_literals;
  pagora::shell::CommandQueue queue;
  std::string log;
  std::chrono::steady_clock::duration held{};
  queue.when_idle([&](auto length) noexcept {
    log += queue.busy() ? "!" : ".";
    held = length;
  });
  queue.submit([&]() noexcept {
    log += "a";
    queue.submit([&]() noexcept {
      log += "b";
      std::this_thread::sleep_for(20ms);
    });
    std::this_thread::sleep_for(20ms);
  });
  EXPECT_GE(held, 40ms);
  queue.submit([&]() noexcept { log += "c"; });
  EXPECT_EQ(log, "ab.c.");
  EXPECT_LT(held, 40ms);
}

}  // namespace
