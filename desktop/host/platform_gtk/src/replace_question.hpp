// The question whether to replace files a save writes in place of the path chosen, worded
// as GTK words its own question about the chosen file.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace pagora::desktop {

struct ReplaceWording {
  std::string primary;
  std::string secondary;

  friend bool operator==(const ReplaceWording&, const ReplaceWording&) = default;
};

using Translate = std::function<const char*(const char* msgid)>;

// For one or two file names in `folder`; `translate` looks up GTK's words (gtk_text).
ReplaceWording replace_wording(std::span<const std::string> names, std::string_view folder,
                               const Translate& translate);

// Asks, modal over `parent`, whether to replace `existing` (one or two files of one folder);
// true for Replace. The question is off the screen when this returns.
bool ask_to_replace(GtkWindow* parent, std::span<const std::filesystem::path> existing);

}  // namespace pagora::desktop
