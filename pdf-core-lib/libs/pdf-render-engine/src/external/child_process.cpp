/*
 * Starts an external program with posix_spawnp. The program's stdin and stdout go to /dev/null and
 * its stderr goes to a pipe, and the returned ChildProcess owns the read end.
 * run_collecting_stderr is the usual path: spawn, read stderr to end of file keeping at most a cap
 * of bytes, close the read end, then wait for the exit status. A ChildProcess dropped before wait
 * has reaped it kills its child with SIGKILL and reaps it, so no child is left running or unreaped
 * behind its owner.
 */
#include "external/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>

// Passed to posix_spawnp so the child gets this process's environment.
extern char** environ;

namespace pdf_render {

using pagora::support::UniqueFd;

namespace {

// The child starts with default signal handling and nothing blocked, whatever the host set.
struct SpawnAttributes {
  // Both settings take effect only because of the flags set at the end of the constructor.
  posix_spawnattr_t attributes;
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    // Ignored signals stay ignored across exec, so SIGPIPE is named here. A child writing to a
    // stderr pipe whose reader has closed then ends, instead of seeing EPIPE.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the default set and the empty mask above are not applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Owns the file actions so they are destroyed on every return path of spawn.
struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
};

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

std::expected<Pipe, int> make_pipe() {
  int fds[2];
  // O_CLOEXEC on both ends keeps the original descriptors out of the child's exec. Only the dup2
  // copy on fd 2 survives, so the parent's read sees end of file once every holder of that copy
  // has closed it.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(errno);
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

}  // namespace

ChildProcess::ChildProcess(pid_t pid, UniqueFd err) noexcept : pid_(pid), stderr_(std::move(err)) {}

// The source's pid becomes -1, so its destructor neither kills nor waits.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), stderr_(std::move(other.stderr_)) {}

ChildProcess::~ChildProcess() {
  stderr_.reset();
  // A positive pid means wait has not reaped the child yet. It is killed and then reaped, with
  // waitpid retried only on EINTR.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::expected<ChildProcess, int> ChildProcess::spawn(const std::string& program,
                                                     const std::vector<std::string>& args) {
  auto err = make_pipe();
  if (!err) return std::unexpected(err.error());

  SpawnActions file_actions;
  posix_spawn_file_actions_t* actions = &file_actions.actions;
  posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The dup2 copy on fd 2 does not carry close-on-exec, unlike the pipe's own descriptors.
  posix_spawn_file_actions_adddup2(actions, err->write_end.get(), STDERR_FILENO);

  std::vector<char*> argv;
  // Two extra slots hold argv[0] and the terminating null. The const_casts match posix_spawnp's
  // char* const[] parameter, and the strings outlive the call.
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  pid_t pid = -1;
  // posix_spawnp returns its error number directly rather than through errno.
  const int error = ::posix_spawnp(&pid, program.c_str(), actions, &attributes.attributes, argv.data(), environ);
  if (error != 0) return std::unexpected(error);
  // err's write end closes when spawn returns, leaving the child's fd 2 as the only writer.
  return ChildProcess(pid, std::move(err->read_end));
}

std::expected<int, int> ChildProcess::wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(errno);
  }
  // Marks the child as reaped, so the destructor never signals a pid the system may have handed to
  // another process.
  pid_ = -1;
  return status;
}

// A child killed by a signal, or exiting with any nonzero code, counts as failed.
bool FinishedChild::succeeded() const { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

std::expected<FinishedChild, int> run_collecting_stderr(const std::string& program,
                                                        const std::vector<std::string>& args,
                                                        std::size_t stderr_cap) {
  auto child = ChildProcess::spawn(program, args);
  if (!child) return std::unexpected(child.error());
  FinishedChild finished;
  std::array<std::uint8_t, 4096> block;
  // Stderr is drained before waiting because a child that fills the pipe would block, and wait
  // would never return. A read error other than EINTR ends the loop like end of file.
  for (;;) {
    const ssize_t n = ::read(child->stderr_fd().get(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The room left under the cap never underflows. With cap 10, 8 bytes kept and a 5-byte read,
    // room is 2 and 2 bytes are kept. The rest is dropped while reading continues.
    const std::size_t room = stderr_cap - std::min(stderr_cap, finished.stderr_bytes.size());
    const std::size_t kept = std::min(room, static_cast<std::size_t>(n));
    finished.stderr_bytes.insert(finished.stderr_bytes.end(), block.begin(), block.begin() + kept);
  }
  // After a read error the child may still be writing. Closing the read end here makes any further
  // write raise SIGPIPE in the child, instead of it blocking on a full pipe while wait blocks too.
  child->stderr_fd().reset();
  auto status = child->wait();
  if (!status) return std::unexpected(status.error());
  finished.wait_status = *status;
  return finished;
}

}  // namespace pdf_render
