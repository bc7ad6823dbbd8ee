// The file dialogs of automation mode: answered from a DialogScript, never shown.
#pragma once

#include "pagora/shell/dialog_script.hpp"
#include "pagora_desktop/platform.hpp"
#include "pagora_desktop/save_pair.hpp"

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
  std::optional<std::filesystem::path> choose_pdf_pair_to_save(std::string_view,
                                                               const desktop::PairForChosen& files_for) override {
    return desktop::choose_pair_asking_to_replace(
        [this] { return answer(script_.next_save()); }, files_for,
        [this](std::span<const std::filesystem::path>) {
          const DialogScript::Reply reply = script_.next_replace();
          stay_up(reply.hold);
          return reply.replace;
        });
  }

 private:
  static std::optional<std::filesystem::path> answer(DialogScript::Answer answer) {
    stay_up(answer.hold);
    return std::move(answer.path);
  }

  // A held answer runs a nested main loop for its time first, as a modal dialog does while
  // it is up: events, page messages and timers go on meanwhile.
  static void stay_up(std::chrono::seconds hold) {
    if (hold.count() <= 0) return;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(hold.count()),
        [](gpointer data) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(data));
          return G_SOURCE_REMOVE;
        },
        loop, nullptr);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  }

  DialogScript script_;
};

}  // namespace pagora::shell
