#include "scripted_platform.hpp"

#include <utility>

namespace pagora::driver {

void ScriptedDialogs::script(std::vector<std::optional<std::filesystem::path>> answers) {
  answers_.assign(answers.begin(), answers.end());
}

std::vector<ShownDialog> ScriptedDialogs::take_shown() { return std::exchange(shown_, {}); }

std::optional<std::filesystem::path> ScriptedDialogs::choose_pdf_to_open() { return next({"open", std::nullopt}); }

std::optional<std::filesystem::path> ScriptedDialogs::choose_pdf_to_save(std::string_view default_name) {
  return next({"save", std::string(default_name)});
}

std::optional<std::filesystem::path> ScriptedDialogs::next(ShownDialog shown) {
  shown.scripted = !answers_.empty();
  shown_.push_back(std::move(shown));
  if (answers_.empty()) return std::nullopt;
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::expected<void, std::string> RecordingLinks::open_link(std::string_view url) {
  opened_.emplace_back(url);
  return {};
}

std::vector<std::string> RecordingLinks::take_opened() { return std::exchange(opened_, {}); }

}  // namespace pagora::driver
