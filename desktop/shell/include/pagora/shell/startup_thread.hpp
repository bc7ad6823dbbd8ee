// The start-up thread that builds the application context while the main thread waits.
#pragma once

#include "pagora/shell/app_context.hpp"

#include <cstddef>
#include <functional>

namespace pagora::shell {

inline constexpr std::size_t startup_stack_bytes = 8u * 1024u * 1024u;
inline constexpr const char* startup_thread_name = "app-context";

struct StartupFailure {
  enum class Kind { thread_not_created, context_failed };
  Kind kind;
  std::string message;
};

using ContextBody = std::function<std::expected<AppContext, std::string>(EmbeddedAssetTable)>;

// Moves `table` into a thread with an 8 MiB stack, runs `body` there and waits for it.
std::expected<AppContext, StartupFailure> obtain_app_context(EmbeddedAssetTable table,
                                                             ContextBody body = app_context_thread_body);

}  // namespace pagora::shell
