// The program's start-up: builder, managed state, command handler, asset table, context
// on the start-up thread, window, event loop. Start-up failures end the process with 101.
#pragma once

namespace pagora::shell {

inline constexpr int startup_failure_exit_code = 101;

[[noreturn]] void run_desktop_app(int argc, char** argv);

}  // namespace pagora::shell
