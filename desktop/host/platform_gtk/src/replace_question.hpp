// The question whether to replace files a save writes in place of the path chosen, in the
// language of GTK's own question about the chosen file.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagora::desktop {

struct ReplaceWording {
  std::string primary;
  std::string secondary;

  friend bool operator==(const ReplaceWording&, const ReplaceWording&) = default;
};

using Translate = std::function<const char*(const char* msgid)>;

// The questions to ask in turn about one or two file names in `folder`. GTK's own for each
// file, except that two files are named in one question where we have one for two in
// `language` (GTK's catalog, as gtk_language names it); `translate` looks up GTK's words
// (gtk_text).
std::vector<ReplaceWording> replace_questions(std::span<const std::string> names, std::string_view folder,
                                              std::string_view language, const Translate& translate);

// Asks, modal over `parent`, whether to replace `existing` (one or two files of one folder);
// true for Replace to every question. The questions are off the screen when this returns.
bool ask_to_replace(GtkWindow* parent, std::span<const std::filesystem::path> existing);

}  // namespace pagora::desktop
