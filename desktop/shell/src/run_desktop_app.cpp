/*
 * Starts the program. It parses the arguments, sets the environment, loads any scripted dialogs,
 * builds the application with the desktop host's handler, and runs it. Each failure ends the
 * process through std::exit: code 2 for bad arguments or a bad dialog script,
 * startup_failure_exit_code for context or build failures.
 */
#include "pagora/shell/run_desktop_app.hpp"

#include "host_command_handler.hpp"
#include "pagora/shell/desktop_app.hpp"
#include "pagora/shell/dialog_script.hpp"
#include "pagora/shell/launch_options.hpp"
#include "pagora/shell/startup_thread.hpp"
#include "pagora_desktop/gtk_file_dialogs.hpp"
#include "scripted_file_dialogs.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pagora::shell {
namespace {

// Prints what failed with its detail, then ends with startup_failure_exit_code.
[[noreturn]] void stop(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::fflush(stderr);
  std::exit(startup_failure_exit_code);
}

}  // namespace

void run_desktop_app(int argc, char** argv) {
  auto options = parse_launch_options(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
  if (!options) {
    std::fprintf(stderr, "pagora_desktop: %s\n", options.error().c_str());
    std::exit(2);
  }
  for (const std::string& arg : options->ignored) {
    std::fprintf(stderr, "pagora_desktop: ignoring unknown argument: %s\n", arg.c_str());
  }
  // Runs before GTK starts; without automation it removes the inspector server variables from the
  // environment.
  apply_launch_environment(*options);
  std::optional<DialogScript> dialog_script;
  if (options->scripted_dialogs) {
    auto script = DialogScript::load(*options->scripted_dialogs);
    if (!script) {
      std::fprintf(stderr, "pagora_desktop: --scripted-dialogs: %s\n", script.error().c_str());
      std::exit(2);
    }
    dialog_script = std::move(*script);
  }

  AppBuilder builder;
  builder.manage(std::make_unique<desktop::PagoraDesktopState>());
  // mutable so that the dialog script can be moved into ScriptedFileDialogs; with no script, the
  // GTK file choosers are used.
  builder.invoke_handler([script = std::move(dialog_script)](StateRegistry& states,
                                                             GtkWindow*) mutable -> std::unique_ptr<CommandHandler> {
    std::unique_ptr<desktop::FileDialogs> dialogs;
    if (script) {
      dialogs = std::make_unique<ScriptedFileDialogs>(std::move(*script));
    } else {
      dialogs = std::make_unique<desktop::GtkFileDialogs>();
    }
    // Expects the state registered by manage above to be present under this type.
    return std::make_unique<HostCommandHandler>(*states.get<desktop::PagoraDesktopState>(), std::move(dialogs));
  });
  builder.allow_automation(options->automation);

  EmbeddedAssetTable table = make_embedded_asset_table();
  auto context = obtain_app_context(std::move(table));
  if (!context) {
    // A thread that could not be created gets its own message; every other context failure gets
    // the general one.
    if (context.error().kind == StartupFailure::Kind::thread_not_created) {
      stop("fatal error", context.error().message);
    }
    stop("failed to create the generated application context", context.error().message);
  }

  {
    // The app lives in its own scope so that its destructor runs, releasing the window and GTK
    // objects, before std::exit, which does not destroy local objects.
    auto app = std::move(builder).build(std::move(*context));
    if (!app) stop("error while running pagora desktop app", app.error());
    app->run();
  }
  std::exit(0);
}

}  // namespace pagora::shell
