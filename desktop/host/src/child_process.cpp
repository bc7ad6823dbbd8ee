/*
 * Starts a program from an argument vector with posix_spawnp and owns its process ID until the
 * child is reaped. spawn builds the null-terminated argument array, wait blocks until the child
 * ends and turns its status into a ChildExit, and the destructor kills and reaps any child still
 * owned. A pid_ of -1 means nothing is owned, and both the move constructor and wait leave that
 * value behind.
 */
#include "child_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <utility>

#include "pagora/support/os_error.hpp"

extern char** environ;

namespace pagora::desktop {

std::string ChildExit::text() const {
  return (signalled ? "signal: " : "exit code: ") + std::to_string(code);
}

std::expected<ChildProcess, std::string> ChildProcess::spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // posix_spawnp takes non-const char pointers but does not write through them; the strings in
  // argv must stay alive until the call returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns its error number rather than setting errno, so that number is what gets
  // turned into text.
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) return std::unexpected(support::os_error_text(error));
  return ChildProcess(pid);
}

// The moved-from object is left with -1, so only one destructor can kill and reap this child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // A wait that a signal interrupts is retried; without the reap the killed child would stay a
  // zombie.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::expected<ChildExit, std::string> ChildProcess::wait() {
  int status = 0;
  pid_t done = -1;
  while ((done = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  if (done < 0) return std::unexpected(support::os_error_text(errno));
  // The child is reaped, so the destructor must not signal this ID again, because the system may
  // already have given it to another process.
  pid_ = -1;
  if (WIFSIGNALED(status)) return ChildExit{true, WTERMSIG(status)};
  return ChildExit{false, WEXITSTATUS(status)};
}

}  // namespace pagora::desktop
