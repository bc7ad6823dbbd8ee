// Dialogs answered from a script, links recorded instead of opened.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pagora_desktop/platform.hpp"

namespace pagora::driver {

// One dialog as it was shown: its kind and the file name it proposed.
struct ShownDialog {
  std::string kind;  // "open" or "save"
  std::optional<std::string> default_name;
  bool scripted = true;  // false: no answer was left, so it was cancelled
};

class ScriptedDialogs final : public desktop::FileDialogs {
 public:
  // Answers for the next dialogs, in order: a path, or nullopt for cancel.
  void script(std::vector<std::optional<std::filesystem::path>> answers);
  std::vector<ShownDialog> take_shown();

  std::optional<std::filesystem::path> choose_pdf_to_open() override;
  std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view default_name) override;

 private:
  std::optional<std::filesystem::path> next(ShownDialog shown);

  std::deque<std::optional<std::filesystem::path>> answers_;
  std::vector<ShownDialog> shown_;
};

class RecordingLinks final : public desktop::LinkOpener {
 public:
  std::expected<void, std::string> open_link(std::string_view url) override;
  std::vector<std::string> take_opened();

 private:
  std::vector<std::string> opened_;
};

}  // namespace pagora::driver
