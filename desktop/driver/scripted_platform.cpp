/*
 * Replays scripted dialog answers in queue order and records every dialog shown. Each dialog goes
 * through next, which logs a ShownDialog and consumes the front answer only when it holds the
 * wanted kind. Otherwise the answer stays queued and the dialog acts as cancelled, or for the
 * replace question falls back to a default-constructed ReplaceAnswer. Links are recorded instead
 * of opened, and the take methods hand over their logs and empty them.
 */
#include "scripted_platform.hpp"

#include <utility>

#include "pagora_desktop/save_pair.hpp"

namespace pagora::driver {

using Path = std::optional<std::filesystem::path>;

void ScriptedDialogs::script(std::vector<DialogAnswer> answers) {
  answers_.assign(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
}

std::vector<ShownDialog> ScriptedDialogs::take_shown() { return std::exchange(shown_, {}); }

std::optional<std::filesystem::path> ScriptedDialogs::choose_pdf_to_open() {
  // next returns an optional holding an optional path. value_or flattens it, so an unscripted
  // dialog and a scripted null both give nullopt.
  return next<Path>({"open", std::nullopt, {}}).value_or(std::nullopt);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_pdf_to_save(std::string_view default_name) {
  return next<Path>({"save", std::string(default_name), {}}).value_or(std::nullopt);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_pdf_pair_to_save(std::string_view default_name,
                                                                              const desktop::PairForChosen& files_for) {
  // The save dialog and the replace question both go through next, so one pair choice can use a
  // path answer followed by a replace answer from the same queue.
  return desktop::choose_pair_asking_to_replace(
      [&] { return choose_pdf_to_save(default_name); }, files_for,
      [&](std::span<const std::filesystem::path> existing) {
        ShownDialog shown{"replace", std::nullopt, {existing.begin(), existing.end()}};
        return next<ReplaceAnswer>(std::move(shown)).value_or(ReplaceAnswer{}).replace;
      });
}

template <typename Kind>
std::optional<Kind> ScriptedDialogs::next(ShownDialog shown) {
  // A mismatched answer is left at the front, so with [{"replace": true}] an open dialog is logged
  // as unscripted and cancelled, and the replace answer is still there for the next replace
  // question.
  shown.scripted = !answers_.empty() && std::holds_alternative<Kind>(answers_.front());
  shown_.push_back(std::move(shown));
  if (!shown_.back().scripted) return std::nullopt;
  Kind answer = std::get<Kind>(std::move(answers_.front()));
  answers_.pop_front();
  return answer;
}

std::expected<void, std::string> RecordingLinks::open_link(std::string_view url) {
  // Recording always succeeds, so commands see every link as opened.
  opened_.emplace_back(url);
  return {};
}

std::vector<std::string> RecordingLinks::take_opened() { return std::exchange(opened_, {}); }

}  // namespace pagora::driver
