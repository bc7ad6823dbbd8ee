// A started program and the pipe from its stderr. The owner kills and reaps a child it still holds.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

class ChildProcess {
 public:
  // Starts `program` (a bare name is looked up on PATH; never through a shell) with
  // argv[0] = program and `args` after it; stdin and stdout are /dev/null, stderr is a pipe.
  // The error is an errno value.
  static std::expected<ChildProcess, int> spawn(const std::string& program, const std::vector<std::string>& args);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  pagora::support::UniqueFd& stderr_fd() noexcept { return stderr_; }

  // Waits for the child with no time limit; returns its waitpid status.
  std::expected<int, int> wait();

 private:
  ChildProcess(pid_t pid, pagora::support::UniqueFd err) noexcept;

  pid_t pid_ = -1;
  pagora::support::UniqueFd stderr_;
};

struct FinishedChild {
  int wait_status = 0;
  std::vector<std::uint8_t> stderr_bytes;  // at most the cap given; the rest is drained

  bool succeeded() const;
};

// Starts the program, collects its stderr until it closes and waits for it to exit.
std::expected<FinishedChild, int> run_collecting_stderr(const std::string& program,
                                                        const std::vector<std::string>& args,
                                                        std::size_t stderr_cap);

}  // namespace pdf_render
