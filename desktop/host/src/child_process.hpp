// A child process started from an argument list (never a shell), and its owner.
#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <vector>

namespace pagora::desktop {

// How a child ended: "exit code: N" or "signal: N" for its status text.
struct ChildExit {
  bool signalled = false;
  int code = 0;  // exit code, or the signal number
  bool success() const noexcept { return !signalled && code == 0; }
  std::string text() const;
};

class ChildProcess {
 public:
  // Starts `argv[0]`, looked up on PATH, with the program's environment and streams.
  // The error is the system's text of why it could not start.
  static std::expected<ChildProcess, std::string> spawn(const std::vector<std::string>& argv);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child that was not waited for is killed and reaped.
  ~ChildProcess();

  // Waits, with no time limit, for the child to end.
  std::expected<ChildExit, std::string> wait();

 private:
  explicit ChildProcess(pid_t pid) noexcept : pid_(pid) {}
  pid_t pid_ = -1;
};

}  // namespace pagora::desktop
