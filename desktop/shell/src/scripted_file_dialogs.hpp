// The file dialogs of automation mode: answered from a DialogScript, never shown.
#pragma once

#include "pagora/shell/dialog_script.hpp"
#include "pagora_desktop/platform.hpp"

#include <glib.h>

#include <utility>

namespace pagora::shell {

class ScriptedFileDialogs final : public desktop::FileDialogs {
 public:
  explicit ScriptedFileDialogs(DialogScript script) : script_(std::move(script)) {}

  std::optional<std::filesystem::path> choose_pdf_to_open() override { return answer(script_.next_open()); }
  std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view) override {
    return answer(script_.next_save());
  }

 private:
  // A held answer runs a nested main loop for its time first, as a modal dialog does while
  // it is up: events, page messages and timers go on meanwhile.
  static std::optional<std::filesystem::path> answer(DialogScript::Answer answer) {
    if (answer.hold.count() > 0) {
      GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
      g_timeout_add_seconds_full(
          G_PRIORITY_DEFAULT, static_cast<guint>(answer.hold.count()),
          [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
          },
          loop, nullptr);
      g_main_loop_run(loop);
      g_main_loop_unref(loop);
    }
    return std::move(answer.path);
  }

  DialogScript script_;
};

}  // namespace pagora::shell
