#include "pagora_desktop/gtk_file_dialogs.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dialog_dismissal.hpp"
#include "gtk_words.hpp"
#include "pagora_desktop/save_pair.hpp"
#include "replace_question.hpp"

namespace pagora::desktop {
namespace {

// Owns a top-level dialog widget.
class DialogOwner {
 public:
  explicit DialogOwner(GtkWidget* dialog) noexcept : dialog_(dialog) {}
  DialogOwner(DialogOwner&& other) noexcept : dialog_(std::exchange(other.dialog_, nullptr)) {}
  DialogOwner& operator=(DialogOwner&&) = delete;
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;
  ~DialogOwner() {
    if (dialog_ != nullptr) gtk_widget_destroy(dialog_);
  }
  GtkWidget* get() const noexcept { return dialog_; }
  GtkWidget* release() noexcept { return std::exchange(dialog_, nullptr); }

 private:
  GtkWidget* dialog_;
};

// One filter "PDF" for the extension pdf in any letter case.
void add_pdf_filter(GtkFileChooser* chooser) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, "PDF");
  gtk_file_filter_add_pattern(filter, "*.[pP][dD][fF]");
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
}

// Titled with what it does and with GTK's own buttons, in the user's language.
DialogOwner new_chooser(GtkFileChooserAction action, const char* accept_msgid) {
  const char* accept = gtk_text(accept_msgid);
  // No owner window, no starting folder.
  DialogOwner dialog(gtk_file_chooser_dialog_new(without_mnemonic(accept).c_str(), nullptr, action,
                                                 gtk_text("_Cancel"), GTK_RESPONSE_CANCEL, accept,
                                                 GTK_RESPONSE_ACCEPT, nullptr));
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog.get()), TRUE);
  add_pdf_filter(GTK_FILE_CHOOSER(dialog.get()));
  return dialog;
}

DialogOwner new_save_chooser(std::string_view default_name) {
  DialogOwner dialog = new_chooser(GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog.get()), std::string(default_name).c_str());
  return dialog;
}

// Runs the dialog until it is answered; it stays up.
std::optional<std::filesystem::path> chosen_path(GtkWidget* dialog) {
  if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  const std::unique_ptr<gchar, decltype(&g_free)> file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)), g_free);
  if (!file) return std::nullopt;
  return std::filesystem::path(file.get());
}

std::optional<std::filesystem::path> dismissed(DialogOwner dialog, std::optional<std::filesystem::path> chosen) {
  // The command's work holds the main loop next: the screen must show the window by then.
  dismiss_dialog(dialog.release());
  return chosen;
}

}  // namespace

std::optional<std::filesystem::path> GtkFileDialogs::choose_pdf_to_open() {
  DialogOwner dialog = new_chooser(GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
  auto chosen = chosen_path(dialog.get());
  return dismissed(std::move(dialog), std::move(chosen));
}

std::optional<std::filesystem::path> GtkFileDialogs::choose_pdf_to_save(std::string_view default_name) {
  DialogOwner dialog = new_save_chooser(default_name);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog.get()), TRUE);
  auto chosen = chosen_path(dialog.get());
  return dismissed(std::move(dialog), std::move(chosen));
}

std::optional<std::filesystem::path> GtkFileDialogs::choose_pdf_pair_to_save(std::string_view default_name,
                                                                            const PairForChosen& files_for) {
  // GTK's own question would ask about the chosen path, which is never written.
  DialogOwner dialog = new_save_chooser(default_name);
  GtkWidget* chooser = dialog.get();
  auto chosen = choose_pair_asking_to_replace(
      [chooser] { return chosen_path(chooser); }, files_for,
      [chooser](std::span<const std::filesystem::path> existing) {
        return ask_to_replace(GTK_WINDOW(chooser), existing);
      });
  return dismissed(std::move(dialog), std::move(chosen));
}

}  // namespace pagora::desktop
