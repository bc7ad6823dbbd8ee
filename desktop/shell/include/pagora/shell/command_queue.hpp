// Runs commands one at a time in arrival order. A call that arrives while a command runs
// (a dialog's nested main loop delivers it) waits until the running command has answered.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

namespace pagora::shell {

class CommandQueue {
 public:
  using Job = std::move_only_function<void() noexcept>;
  using Idle = std::move_only_function<void(std::chrono::steady_clock::duration held) noexcept>;

  // Runs `job` now when idle; otherwise queues it for the outermost submit to run.
  void submit(Job job);
  // `idle` is called each time the last waiting job has run, before the caller goes on, with
  // the time since the first of them began.
  void when_idle(Idle idle) { idle_ = std::move(idle); }
  bool busy() const noexcept { return running_; }
  std::size_t waiting() const noexcept { return pending_.size(); }

 private:
  std::deque<Job> pending_;
  Idle idle_;
  bool running_ = false;
};

}  // namespace pagora::shell
