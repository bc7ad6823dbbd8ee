// Answers for the open and save dialogs, read from a file in automation mode so that a
// WebDriver test can drive the program without a person at the dialogs.
//
// One answer a line; blank lines and lines starting with "#" are skipped:
//   open /absolute/path.pdf     the next open dialog chooses that file
//   open cancel                 the next open dialog is cancelled
//   save /absolute/path.pdf     the next save dialog chooses that path
//   save cancel                 the next save dialog is cancelled
//   replace yes                 the next question whether to replace files is answered yes
//   replace no                  ... no, which goes back to the save dialog
//   hold 12                     the dialog of the next answer line stays up 12 s (whole
//                               seconds, up to 3600) before it answers, as a person's would
// The path is the rest of the line, taken as it is (blanks and any other bytes included).
// Each kind is answered in its own order; a dialog with no answer left is cancelled, a
// question with none left is answered no.
#pragma once

#include <chrono>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pagora::shell {

class DialogScript {
 public:
  struct Answer {
    std::optional<std::filesystem::path> path;  // none: cancel
    std::chrono::seconds hold{0};                // how long the dialog stays up first

    friend bool operator==(const Answer&, const Answer&) = default;
  };

  struct Reply {
    bool replace = false;
    std::chrono::seconds hold{0};

    friend bool operator==(const Reply&, const Reply&) = default;
  };

  // The error names the line ("line 3: ...").
  static std::expected<DialogScript, std::string> parse(std::string_view text);
  // The error names the file.
  static std::expected<DialogScript, std::string> load(const std::filesystem::path& file);

  Answer next_open();
  Answer next_save();
  Reply next_replace();

 private:
  std::deque<Answer> open_;
  std::deque<Answer> save_;
  std::deque<Reply> replace_;
};

}  // namespace pagora::shell
