/*
 * Runs a context-building body on its own pthread with a set stack size, waits for it, and returns
 * either the built AppContext or a StartupFailure. obtain_app_context puts the table and body into
 * a StartupJob on its own stack frame and passes the job's address to the thread. It reads the
 * result only after the join, so the job outlives the thread. Errors while setting up, creating or
 * joining the thread become thread_not_created, and a body that left no result or returned an
 * error becomes context_failed.
 */
#include "pagora/shell/startup_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <optional>

namespace pagora::shell {
namespace {

struct StartupJob {
  std::optional<EmbeddedAssetTable> table;
  ContextBody body;
  // Written by the thread, read by the starter only after the join.
  std::optional<std::expected<AppContext, std::string>> result;
};

// A failure that unwinds out of the body ends the process, as an allocation failure does.
void* startup_trampoline(void* arg) noexcept {
  auto* job = static_cast<StartupJob*>(arg);
  pthread_setname_np(pthread_self(), startup_thread_name);
  job->result = job->body(std::move(*job->table));
  return nullptr;
}

// status is declared after attr, so pthread_attr_init runs on the already laid-out attr; the
// destructor frees it only if init returned 0.
struct ThreadAttr {
  pthread_attr_t attr;
  int status = pthread_attr_init(&attr);
  ~ThreadAttr() {
    if (status == 0) pthread_attr_destroy(&attr);
  }
  ThreadAttr() = default;
  ThreadAttr(const ThreadAttr&) = delete;
  ThreadAttr& operator=(const ThreadAttr&) = delete;
};

StartupFailure thread_failure(const char* what, int code) {
  return {StartupFailure::Kind::thread_not_created,
          std::string("failed to spawn the start-up thread: ") + what + ": " + std::strerror(code)};
}

}  // namespace

std::expected<AppContext, StartupFailure> obtain_app_context(EmbeddedAssetTable table, ContextBody body) {
  // The job lives on this frame, which stays until the join below, so the thread's pointer to it
  // stays valid for the thread's whole run.
  StartupJob job{std::move(table), std::move(body), std::nullopt};
  ThreadAttr attr;
  if (attr.status != 0) return std::unexpected(thread_failure("attributes", attr.status));
  // A failing setstacksize leaves the initialized attributes to ~ThreadAttr, so no path here leaks
  // them.
  if (int rc = pthread_attr_setstacksize(&attr.attr, startup_stack_bytes); rc != 0) {
    return std::unexpected(thread_failure("stack size", rc));
  }
  pthread_t thread;
  if (int rc = pthread_create(&thread, &attr.attr, startup_trampoline, &job); rc != 0) {
    return std::unexpected(thread_failure("create", rc));
  }
  if (int rc = pthread_join(thread, nullptr); rc != 0) {
    return std::unexpected(thread_failure("join", rc));
  }
  // An empty result means the thread ended without storing one; it is reported as a context
  // failure, not dereferenced.
  if (!job.result) {
    return std::unexpected(StartupFailure{StartupFailure::Kind::context_failed, "the thread left no context"});
  }
  if (!*job.result) {
    return std::unexpected(StartupFailure{StartupFailure::Kind::context_failed, std::move(job.result->error())});
  }
  // The first dereference opens the optional and the second opens the expected, moving the context
  // out of the job.
  return std::move(**job.result);
}

}  // namespace pagora::shell
