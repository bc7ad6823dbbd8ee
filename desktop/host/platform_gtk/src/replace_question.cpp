/*
 * Builds and asks the question whether to replace the one or two files a pair save writes in place
 * of the chosen path. replace_questions first looks up GTK's one-file question through
 * `translate`, then picks a wording for two files by the catalog's language. Two names with such a
 * wording become one question; otherwise each name gets GTK's own one-file question.
 * ask_to_replace builds the display names and the folder's display name, then shows each question
 * with ask and stops at the first that is not answered Replace. Each question is taken off the
 * screen with dismiss_dialog before the next one appears or the chooser resumes.
 */
#include "replace_question.hpp"

#include <cassert>
#include <memory>

#include "dialog_dismissal.hpp"
#include "gtk_words.hpp"

namespace pagora::desktop {
namespace {

// These are GTK's own msgids, so they must match GTK's text byte for byte, including the two
// spaces, or the catalog lookup returns them unchanged.
constexpr const char* kOneFile = "A file named “%s” already exists.  Do you want to replace it?";
constexpr const char* kOneFolder = "The file already exists in “%s”.  Replacing it will overwrite its contents.";

struct TwoFiles {
  const char* primary;
  const char* secondary;
};

// GTK has a question for one file only. Ours for two is worded as each catalog words that one.
constexpr TwoFiles kEnglish{"Files named “%s” and “%s” already exist.  Do you want to replace them?",
                            "The files already exist in “%s”.  Replacing them will overwrite their contents."};
constexpr TwoFiles kSimplified{"已经存在名为“%s”和“%s”的文件。您想要替换它们吗？",
                               "文件已经在“%s”中了。替换这些文件将覆盖它们的内容。"};
constexpr TwoFiles kTaiwan{"已存在名為「%s」和「%s」的檔案。您想要取代它們嗎？",
                           "這些檔案已存在於「%s」。取代它們會覆蓋它們的內容。"};
constexpr TwoFiles kHongKong{"已存在名為“%s”和“%s”的檔案。你想要取代它們嗎？",
                             "這些檔案已存在於“%s”。取代它們會覆蓋它們的內容。"};

struct Catalog {
  std::string_view language;
  const TwoFiles* words;
};
// zh_SG shares the Simplified wording and zh_MO shares the Hong Kong wording.
constexpr Catalog kChinese[] = {{"zh_CN", &kSimplified}, {"zh_SG", &kSimplified}, {"zh_TW", &kTaiwan},
                                {"zh_HK", &kHongKong},   {"zh_MO", &kHongKong}};

// Ours for two files in the language of GTK's catalog; none where we have no such words.
const TwoFiles* two_files_in(std::string_view language) {
  if (language.find('@') != std::string_view::npos) return nullptr;  // a script or variant: en@shaw
  // Drops the codeset: "zh_TW.UTF-8" becomes "zh_TW", and "en_GB.UTF-8" becomes "en_GB", which
  // gets English.
  language = language.substr(0, language.find('.'));
  if (language == "C" || language == "en" || language.starts_with("en_")) return &kEnglish;
  for (const Catalog& catalog : kChinese) {
    if (language == catalog.language) return catalog.words;
  }
  return nullptr;
}

// `format` with each "%s" replaced by the next of `values`.
std::string fill(std::string_view format, std::span<const std::string_view> values) {
  std::string text;
  std::size_t next = 0;
  // Each "%s" is searched for from the start of the remaining format. Example: fill("a “%s” b",
  // {"x"}) gives "a “x” b". A "%s" with no value left stays as it is, and extra values are
  // dropped.
  for (std::size_t at = format.find("%s"); at != std::string_view::npos && next < values.size();
       at = format.find("%s")) {
    text.append(format.substr(0, at)).append(values[next++]);
    format.remove_prefix(at + 2);
  }
  return text.append(format);
}

std::string display_name(const std::filesystem::path& path) {
  // g_filename_display_basename returns a newly allocated UTF-8 display form of the last
  // component, which is freed with g_free here.
  const std::unique_ptr<char, decltype(&g_free)> name(g_filename_display_basename(path.c_str()), g_free);
  return name.get();
}

// As GTK asks about the chosen file: the same buttons, Replace the default.
bool ask(GtkWindow* parent, const ReplaceWording& wording) {
  // The text is passed as a "%s" argument, so a file name containing '%' is not read as a format.
  GtkWidget* question = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", wording.primary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s", wording.secondary.c_str());
  gtk_dialog_add_button(GTK_DIALOG(question), gtk_text("_Cancel"), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(question), gtk_text("_Replace"), GTK_RESPONSE_ACCEPT);
  // Replace is the default response, so Enter replaces, as in GTK's own question.
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  const bool replace = gtk_dialog_run(GTK_DIALOG(question)) == GTK_RESPONSE_ACCEPT;
  dismiss_dialog(question);
  return replace;
}

}  // namespace

std::vector<ReplaceWording> replace_questions(std::span<const std::string> names, std::string_view folder,
                                              std::string_view language, const Translate& translate) {
  // Only one or two names are handled; the two-file branch indexes names[0] and names[1].
  assert(names.size() == 1 || names.size() == 2);
  const std::string_view in_folder[] = {folder};
  // GTK's question left untranslated is its English, whatever catalog was found.
  const std::string_view one_file = translate(kOneFile);
  // If `translate` returned the msgid unchanged, the question would stay English in any catalog,
  // so the two-file wording is English too. Example: language "de" without this GTK string gives
  // English throughout.
  const TwoFiles* two = one_file == kOneFile ? &kEnglish : two_files_in(language);
  // If no two-file wording exists, two names give two one-file questions. For example, two names
  // in "de" with a translated catalog give two questions.
  if (names.size() == 2 && two != nullptr) {
    const std::string_view both[] = {names[0], names[1]};
    return {{fill(two->primary, both), fill(two->secondary, in_folder)}};
  }
  std::vector<ReplaceWording> questions;
  for (const std::string_view name : names) {
    const std::string_view file[] = {name};
    questions.push_back({fill(one_file, file), fill(translate(kOneFolder), in_folder)});
  }
  return questions;
}

bool ask_to_replace(GtkWindow* parent, std::span<const std::filesystem::path> existing) {
  std::vector<std::string> names;
  for (const std::filesystem::path& file : existing) names.push_back(display_name(file));
  // The folder is taken from the first file only, so `existing` must be non-empty and all its
  // files must share one folder.
  for (const ReplaceWording& wording :
       replace_questions(names, display_name(existing.front().parent_path()), gtk_language(), gtk_text)) {
    if (!ask(parent, wording)) return false;
  }
  return true;
}

}  // namespace pagora::desktop
