/*
 * Runs jobs in submission order without nesting. A submit made from inside a job only queues its
 * job, and the outer loop runs it before reporting the batch's duration to idle_.
 */
#include "pagora/shell/command_queue.hpp"

namespace pagora::shell {

void CommandQueue::submit(Job job) {
  pending_.push_back(std::move(job));
  if (running_) return;
  running_ = true;
  const auto began = std::chrono::steady_clock::now();
  while (!pending_.empty()) {
    Job next = std::move(pending_.front());
    pending_.pop_front();
    next();
  }
  running_ = false;
  if (idle_) idle_(std::chrono::steady_clock::now() - began);
}

}  // namespace pagora::shell
