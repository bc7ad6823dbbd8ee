// The GTK dialogs in a real (virtual) display, each answered from a timer as a user would.
#include "pagora_desktop/gtk_file_dialogs.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pagora::desktop {
namespace {

// While it lives, calls `step` every 50 ms with the visible file chooser, until the
// dialog is gone. A step may act on the dialog or wait for it by doing nothing.
class DialogScript {
 public:
  using Step = std::function<void(GtkFileChooser*, GtkDialog*)>;
  // The timeout holds `this`, so the script must outlive the dialog it drives. The destructor
  // removes the source, and copying is deleted so no second destructor can remove it twice.
  explicit DialogScript(Step step) : step_(std::move(step)), source_(g_timeout_add(50, &DialogScript::tick, this)) {}
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;
  ~DialogScript() { g_source_remove(source_); }

 private:
  // Fires from the nested main loop that gtk_dialog_run runs. It picks the last visible file
  // chooser among the toplevels and keeps firing until the script is destroyed.
  static gboolean tick(gpointer data) {
    auto* self = static_cast<DialogScript*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* chooser = nullptr;
    for (GList* w = windows; w != nullptr; w = w->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
        chooser = GTK_WIDGET(w->data);
      }
    }
    g_list_free(windows);
    // Between dialogs no chooser is visible, so the step is simply not called. While a replace
    // question is up, the chooser stays visible under it, so the step still runs.
    if (chooser != nullptr) self->step_(GTK_FILE_CHOOSER(chooser), GTK_DIALOG(chooser));
    return G_SOURCE_CONTINUE;
  }

  Step step_;
  guint source_;
};

bool filter_accepts(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  // Both the display name and the filename are set to the same text, so the pattern is tested
  // whichever field GTK's filter reads.
  info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  info.filename = name;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info) != FALSE;
}

// Checks the one "PDF" filter, which matches the extension in any letter case.
void expect_pdf_filter(GtkFileChooser* chooser) {
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  // An ASSERT failure here returns only from this helper; the calling step goes on.
  ASSERT_EQ(g_slist_length(filters), 1u);
  auto* filter = GTK_FILE_FILTER(filters->data);
  g_slist_free(filters);
  EXPECT_STREQ(gtk_file_filter_get_name(filter), "PDF");
  EXPECT_TRUE(filter_accepts(filter, "a.pdf"));
  EXPECT_TRUE(filter_accepts(filter, "B.PDF"));
  EXPECT_TRUE(filter_accepts(filter, "c.Pdf"));
  EXPECT_FALSE(filter_accepts(filter, "d.txt"));
  // A name without a dot is rejected, because the pattern needs "*." before the extension.
  EXPECT_FALSE(filter_accepts(filter, "pdf"));
}

class GtkDialogs : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    // Without a display there are no dialogs to run, so the test is skipped rather than failed.
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    ::alarm(30);  // a dialog left open ends the test instead of hanging it
  }
  void TearDown() override { ::alarm(0); }
  GtkFileDialogs dialogs_;
};

TEST_F(GtkDialogs, OpenOffersOnePdfFilterAndCancels) {
  const DialogScript script([](GtkFileChooser* chooser, GtkDialog* dialog) {
    EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
    expect_pdf_filter(chooser);
    gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
  });
  // A cancelled open dialog answers nullopt.
  EXPECT_EQ(dialogs_.choose_pdf_to_open(), std::nullopt);
}

TEST_F(GtkDialogs, SaveProposesTheNameConfirmsOverwritesAndAnswersThePath) {
  // A fresh folder, so no file of that name exists and no overwrite question comes up.
  std::string folder = testing::TempDir() + "pagora-gtk-save-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place in folder's buffer, so `folder` holds the real path
  // afterwards.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  bool checked = false;
  bool clicked = false;
  const DialogScript script([&](GtkFileChooser* chooser, GtkDialog* dialog) {
    // The first tick checks the dialog's setup and starts the folder change, then returns; later
    // ticks only wait for that change to finish.
    if (!checked) {
      checked = true;
      EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
      expect_pdf_filter(chooser);
      EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
      const std::unique_ptr<gchar, decltype(&g_free)> name(gtk_file_chooser_get_current_name(chooser), g_free);
      EXPECT_STREQ(name.get(), "report-pagora.pdf");
      gtk_file_chooser_set_current_folder(chooser, folder.c_str());
      return;
    }
    // The folder change completes asynchronously; click Save once it has. Saving checks
    // the target asynchronously too, and a second click would restart that check.
    const std::unique_ptr<gchar, decltype(&g_free)> current(gtk_file_chooser_get_current_folder(chooser), g_free);
    // `clicked` stops a second click once the folder matches on later ticks.
    if (!clicked && current && folder == current.get()) {
      clicked = true;
      gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_ACCEPT)));
    }
  });
  const auto chosen = dialogs_.choose_pdf_to_save("report-pagora.pdf");
  ::rmdir(folder.c_str());
  ASSERT_TRUE(chosen.has_value());
  // The answer is the chosen folder joined with the proposed name.
  EXPECT_EQ(chosen->native(), folder + "/report-pagora.pdf");
}

std::string label_of(GtkDialog* dialog, int response) {
  return gtk_button_get_label(GTK_BUTTON(gtk_dialog_get_widget_for_response(dialog, response)));
}

GtkMessageDialog* visible_question() {
  GtkMessageDialog* question = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
      question = GTK_MESSAGE_DIALOG(w->data);
    }
  }
  g_list_free(windows);
  return question;
}

std::string text_property(GtkMessageDialog* question, const char* name) {
  gchar* value = nullptr;
  g_object_get(question, name, &value, nullptr);
  // A string property that is unset comes back as nullptr, which is read as an empty string.
  std::string text = value ? value : "";
  g_free(value);
  return text;
}

// In the C locale GTK's words are its English ones.
TEST_F(GtkDialogs, TheTitleSaysWhatTheDialogDoesAndTheButtonsAreGtks) {
  struct Seen {
    std::string title, cancel, accept;
  };
  const auto seen_by = [](Seen& seen) {
    return [&seen](GtkFileChooser*, GtkDialog* dialog) {
      seen = {gtk_window_get_title(GTK_WINDOW(dialog)), label_of(dialog, GTK_RESPONSE_CANCEL),
              label_of(dialog, GTK_RESPONSE_ACCEPT)};
      gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    };
  };
  Seen open, save;
  {
    const DialogScript script(seen_by(open));
    EXPECT_EQ(dialogs_.choose_pdf_to_open(), std::nullopt);
  }
  {
    const DialogScript script(seen_by(save));
    EXPECT_EQ(dialogs_.choose_pdf_to_save("a.pdf"), std::nullopt);
  }
  // The title has its mnemonic removed by without_mnemonic, while the button labels keep their
  // underscores as GTK stores them.
  EXPECT_EQ(open.title + "|" + open.cancel + "|" + open.accept, "Open|_Cancel|_Open");
  EXPECT_EQ(save.title + "|" + save.cancel + "|" + save.accept, "Save|_Cancel|_Save");
}

// The chosen book.pdf does not exist; the files written in its place do.
TEST_F(GtkDialogs, ThePairSaveAsksAboutTheFilesWrittenAndNoGoesBackToTheChooser) {
  std::string folder = testing::TempDir() + "pagora-gtk-pair-XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path front = folder + "/book-front.pdf";
  const std::filesystem::path back = folder + "/book-back.pdf";
  // Creates both output files empty, so both count as existing.
  for (const auto& file : {front, back}) std::fclose(std::fopen(file.c_str(), "w"));
  int accepted = 0;
  std::vector<std::string> asked;
  // Starts true, so the later EXPECT_FALSE also fails if the step never read the setting.
  bool overwrite_confirmation = true;
  const DialogScript script([&](GtkFileChooser* chooser, GtkDialog* dialog) {
    // Answering Cancel on the question means No, which returns to the chooser.
    if (GtkMessageDialog* question = visible_question()) {
      asked.push_back(text_property(question, "text") + " | " + text_property(question, "secondary-text") + " | " +
                      label_of(GTK_DIALOG(question), GTK_RESPONSE_CANCEL) + " " +
                      label_of(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT));
      gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
      return;
    }
    // Folder and name are set only on the first visit; returns to the chooser after a No keep
    // them.
    if (accepted == 0) {
      overwrite_confirmation = gtk_file_chooser_get_do_overwrite_confirmation(chooser);
      gtk_file_chooser_set_current_folder(chooser, folder.c_str());
      gtk_file_chooser_set_current_name(chooser, "book.pdf");
    }
    const std::unique_ptr<gchar, decltype(&g_free)> current(gtk_file_chooser_get_current_folder(chooser), g_free);
    if (!current || folder != current.get()) return;
    // Trace: accepted 0 and asked 0, so Save is clicked and accepted becomes 1; after the first
    // question, asked is 1 and Save is clicked again, making accepted 2; after the second
    // question, asked is 2 and accepted becomes 3, which is above 2, so the chooser is cancelled.
    if (accepted == static_cast<int>(asked.size())) {
      // Back at the chooser after each question: answer it, then cancel after the second.
      ++accepted;
      if (accepted <= 2) {
        gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_ACCEPT)));
      } else {
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
      }
    }
  });
  // The pair ignores the chosen path and is always the two existing files.
  const auto chosen = dialogs_.choose_pdf_pair_to_save("report-pagora.pdf", [&](const std::filesystem::path&) {
    return std::array{front, back};
  });
  for (const auto& file : {front, back}) std::filesystem::remove(file);
  ::rmdir(folder.c_str());
  EXPECT_EQ(chosen, std::nullopt);
  // The pair save turns off the chooser's own overwrite question, which would ask about book.pdf.
  EXPECT_FALSE(overwrite_confirmation);
  // One question names both files. The folder appears as its last component, as display_name gives
  // it.
  const std::string question = "Files named “book-front.pdf” and “book-back.pdf” already exist.  Do you want to "
                               "replace them? | The files already exist in “" +
                               std::filesystem::path(folder).filename().string() +
                               "”.  Replacing them will overwrite their contents. | _Cancel _Replace";
  // Each of the two Save clicks asked the same question once.
  EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
}

// The command's work holds the main loop once the answer is returned: by then the window
// the dialog covered must have drawn itself again.
TEST_F(GtkDialogs, TheWindowUnderTheDialogIsDrawnBeforeTheAnswerReturns) {
  struct Counts {
    bool answered = false;
    int draws_after_answer = 0;
  } counts;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  g_signal_connect(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) -> gboolean {
                     auto* c = static_cast<Counts*>(data);
                     // Counts only the draws that happen after the dialog was answered.
                     if (c->answered) ++c->draws_after_answer;
                     return FALSE;
                   }),
                   &counts);
  // The loop that follows waits until the window is viewable; redraw_shown_windows in
  // dismiss_dialog watches only viewable windows.
  gtk_widget_show(window);
  while (!gdk_window_is_viewable(gtk_widget_get_window(window))) gtk_main_iteration();

  const DialogScript script([&](GtkFileChooser*, GtkDialog* dialog) {
    counts.answered = true;
    gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
  });
  EXPECT_EQ(dialogs_.choose_pdf_to_open(), std::nullopt);
  // The draws have already happened when choose_pdf_to_open returns, because dismiss_dialog runs
  // the main loop until every shown window has painted again.
  EXPECT_GT(counts.draws_after_answer, 0);
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace pagora::desktop
