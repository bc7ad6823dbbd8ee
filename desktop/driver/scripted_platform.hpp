// Dialogs answered from a script, links recorded instead of opened.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pagora_desktop/platform.hpp"

namespace pagora::driver {

// One dialog as it was shown: its kind, the file name it proposed, the files it asked about.
struct ShownDialog {
  std::string kind;  // "open", "save" or "replace"
  std::optional<std::string> default_name;
  std::vector<std::filesystem::path> files;  // replace: the existing files it names
  bool scripted = true;  // false: no answer of its kind was next, so it was cancelled (replace: no)
};

// The answer to a question whether to replace existing files.
struct ReplaceAnswer {
  bool replace = false;
};

// A path, nullopt for cancel, or the answer to a replace question.
using DialogAnswer = std::variant<std::optional<std::filesystem::path>, ReplaceAnswer>;

class ScriptedDialogs final : public desktop::FileDialogs {
 public:
  // Answers for the next dialogs, in order.
  void script(std::vector<DialogAnswer> answers);
  std::vector<ShownDialog> take_shown();

  std::optional<std::filesystem::path> choose_pdf_to_open() override;
  std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view default_name) override;
  std::optional<std::filesystem::path> choose_pdf_pair_to_save(std::string_view default_name,
                                                               const desktop::PairForChosen& files_for) override;

 private:
  // The next answer when it is of the kind `Kind`; the answer stays when it is not.
  template <typename Kind>
  std::optional<Kind> next(ShownDialog shown);

  std::deque<DialogAnswer> answers_;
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
