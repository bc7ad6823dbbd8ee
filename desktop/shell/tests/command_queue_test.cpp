#include "pagora/shell/command_queue.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
