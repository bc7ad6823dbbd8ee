#include "replace_question.hpp"

#include <cassert>
#include <memory>
#include <vector>

#include "dialog_dismissal.hpp"
#include "gtk_words.hpp"

namespace pagora::desktop {
namespace {

constexpr const char* kOneFile = "A file named “%s” already exists.  Do you want to replace it?";
constexpr const char* kOneFolder = "The file already exists in “%s”.  Replacing it will overwrite its contents.";

struct TwoFileWording {
  const char* one_file;  // GTK's question for one file in the row's language
  const char* primary;
  const char* secondary;
};

// GTK has a question for one file only. The one for two is written in the language GTK's
// one-file question reads in, so that the dialog reads in one language; in English where
// no row has that language.
constexpr TwoFileWording kTwoFiles[] = {
    {kOneFile, "Files named “%s” and “%s” already exist.  Do you want to replace them?",
     "The files already exist in “%s”.  Replacing them will overwrite their contents."},
    {"已经存在名为“%s”的文件。您想要替换它吗？", "已经存在名为“%s”和“%s”的文件。您想要替换它们吗？",
     "文件已经在“%s”中了。替换这些文件将覆盖它们的内容。"},
};

// `format` with each "%s" replaced by the next of `values`.
std::string fill(std::string_view format, std::span<const std::string_view> values) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t at = format.find("%s"); at != std::string_view::npos && next < values.size();
       at = format.find("%s")) {
    text.append(format.substr(0, at)).append(values[next++]);
    format.remove_prefix(at + 2);
  }
  return text.append(format);
}

std::string display_name(const std::filesystem::path& path) {
  const std::unique_ptr<char, decltype(&g_free)> name(g_filename_display_basename(path.c_str()), g_free);
  return name.get();
}

}  // namespace

ReplaceWording replace_wording(std::span<const std::string> names, std::string_view folder,
                               const Translate& translate) {
  assert(names.size() == 1 || names.size() == 2);
  const std::string_view in_folder[] = {folder};
  if (names.size() == 1) {
    const std::string_view name[] = {names[0]};
    return {fill(translate(kOneFile), name), fill(translate(kOneFolder), in_folder)};
  }
  const std::string_view language = translate(kOneFile);
  const TwoFileWording* wording = &kTwoFiles[0];
  for (const TwoFileWording& row : kTwoFiles) {
    if (language == row.one_file) wording = &row;
  }
  const std::string_view both[] = {names[0], names[1]};
  return {fill(wording->primary, both), fill(wording->secondary, in_folder)};
}

bool ask_to_replace(GtkWindow* parent, std::span<const std::filesystem::path> existing) {
  std::vector<std::string> names;
  for (const std::filesystem::path& file : existing) names.push_back(display_name(file));
  const ReplaceWording wording = replace_wording(names, display_name(existing.front().parent_path()), gtk_text);
  // As GTK asks about the chosen file: the same buttons, Replace the default.
  GtkWidget* question = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", wording.primary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s", wording.secondary.c_str());
  gtk_dialog_add_button(GTK_DIALOG(question), gtk_text("_Cancel"), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(question), gtk_text("_Replace"), GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  const bool replace = gtk_dialog_run(GTK_DIALOG(question)) == GTK_RESPONSE_ACCEPT;
  dismiss_dialog(question);
  return replace;
}

}  // namespace pagora::desktop
