#include "pagora_desktop/gtk_file_dialogs.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

#include "dialog_dismissal.hpp"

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

DialogOwner new_chooser(GtkFileChooserAction action, const char* accept_label) {
  // No title of its own, no owner window, no starting folder.
  DialogOwner dialog(gtk_file_chooser_dialog_new(nullptr, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                 accept_label, GTK_RESPONSE_ACCEPT, nullptr));
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog.get()), TRUE);
  add_pdf_filter(GTK_FILE_CHOOSER(dialog.get()));
  return dialog;
}

std::optional<std::filesystem::path> run_chooser(DialogOwner dialog) {
  std::optional<std::filesystem::path> chosen;
  if (gtk_dialog_run(GTK_DIALOG(dialog.get())) == GTK_RESPONSE_ACCEPT) {
    const std::unique_ptr<gchar, decltype(&g_free)> file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.get())),
                                                         g_free);
    if (file) chosen = std::filesystem::path(file.get());
  }
  // The command's work holds the main loop next: the screen must show the window by then.
  dismiss_dialog(dialog.release());
  return chosen;
}

}  // namespace

std::optional<std::filesystem::path> GtkFileDialogs::choose_pdf_to_open() {
  return run_chooser(new_chooser(GTK_FILE_CHOOSER_ACTION_OPEN, "_Open"));
}

std::optional<std::filesystem::path> GtkFileDialogs::choose_pdf_to_save(std::string_view default_name) {
  DialogOwner dialog = new_chooser(GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, std::string(default_name).c_str());
  return run_chooser(std::move(dialog));
}

}  // namespace pagora::desktop
