// The file dialogs of automation mode: answered from a DialogScript, never shown.
#pragma once

#include "pagora/shell/dialog_script.hpp"
#include "pagora_desktop/platform.hpp"

#include <utility>

namespace pagora::shell {

class ScriptedFileDialogs final : public desktop::FileDialogs {
 public:
  explicit ScriptedFileDialogs(DialogScript script) : script_(std::move(script)) {}

  std::optional<std::filesystem::path> choose_pdf_to_open() override { return script_.next_open(); }
  std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view) override { return script_.next_save(); }

 private:
  DialogScript script_;
};

}  // namespace pagora::shell
