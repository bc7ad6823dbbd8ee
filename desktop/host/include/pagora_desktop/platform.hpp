// What the commands need from the desktop: file dialogs, printing a file, opening a link.
// The program passes the Linux implementations; tests pass scripted ones.
#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pagora::desktop {

// Turns the path the user chose into the two files a save writes in its place.
using PairForChosen = std::function<std::array<std::filesystem::path, 2>(const std::filesystem::path& chosen)>;

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Shows an open dialog with one filter "PDF" (*.pdf); nullopt when cancelled.
  virtual std::optional<std::filesystem::path> choose_pdf_to_open() = 0;
  // Shows a save dialog with the filter "PDF" and `default_name` preset, confirming an
  // overwrite; nullopt when cancelled.
  virtual std::optional<std::filesystem::path> choose_pdf_to_save(std::string_view default_name) = 0;
  // The same save dialog for a chosen path that is never written: `files_for` gives the files
  // written instead. When either exists the user is asked about those that do before the dialog
  // closes; No goes back to the dialog. nullopt when cancelled.
  virtual std::optional<std::filesystem::path> choose_pdf_pair_to_save(std::string_view default_name,
                                                                       const PairForChosen& files_for) = 0;
};

class FilePrinter {
 public:
  virtual ~FilePrinter() = default;
  // Hands the file to the system's printing and waits until it has taken it. The error
  // is the command's text ("pagora-system-print-...").
  virtual std::expected<void, std::string> print_pdf_file(const std::filesystem::path& path) = 0;
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Opens a checked http or https URL in the default browser. The error is the
  // launcher's own description, without a code.
  virtual std::expected<void, std::string> open_link(std::string_view url) = 0;
};

struct DesktopPlatform {
  FileDialogs& dialogs;
  FilePrinter& printer;
  LinkOpener& links;
};

}  // namespace pagora::desktop
