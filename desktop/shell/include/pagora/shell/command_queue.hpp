// Runs commands one at a time in arrival order. A call that arrives while a command runs
// (a dialog's nested main loop delivers it) waits until the running command has answered.
#pragma once

#include <deque>
#include <functional>

namespace pagora::shell {

class CommandQueue {
 public:
  using Job = std::move_only_function<void() noexcept>;

  // Runs `job` now when idle; otherwise queues it for the outermost submit to run.
  void submit(Job job);
  bool busy() const noexcept { return running_; }
  std::size_t waiting() const noexcept { return pending_.size(); }

 private:
  std::deque<Job> pending_;
  bool running_ = false;
};

}  // namespace pagora::shell
