// Open and save dialogs as GTK file choosers, worded by GTK's own translations. Call on the GTK main thread after gtk_init.
#pragma once

#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

class GtkFileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> choose_pdf_to_open() override;
  std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view default_name) override;
  std::optional<std::filesystem::path> choose_pdf_pair_to_save(std::string_view default_name,
                                                               const PairForChosen& files_for) override;
};

}  // namespace pagora::desktop
