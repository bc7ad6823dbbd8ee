/*
 * Prints an imposed document. print_pagora copies the open document, resolves the page indices,
 * and exports the PDF into a fresh private temporary folder and file. It then hands the file's
 * path to the FilePrinter. The TempFolder lives until the function returns, so its destructor
 * removes the folder and file on every way out, success or error.
 */
#include "print_command.hpp"

#include <unistd.h>

#include <chrono>

#include "export_commands.hpp"
#include "export_file_names.hpp"
#include "temp_folder.hpp"

namespace pagora::desktop {
namespace {

// A clock set before the epoch gives 0 instead of a wrapped huge value.
std::uint64_t unix_millis_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return millis < 0 ? 0 : static_cast<std::uint64_t>(millis);
}

}  // namespace

// The file goes into a folder of its own (mode 0700) rather than straight into the shared
// temporary folder, so no other user can foresee or replace it; both are removed once lp
// has taken the job.
std::expected<DesktopPagoraPrintResult, std::string> print_pagora(PagoraDesktopState& state,
                                                                  const DesktopPagoraExportRequest& request,
                                                                  FilePrinter& printer) {
  // Manual simplex is refused before the document state is touched.
  if (request.print_workflow == DesktopPrintWorkflow::ManualSimplex) {
    return std::unexpected(std::string("pagora-manual-simplex-print-requires-front-back-export"));
  }
  auto document = copy_open_document(state, "pagora-print-document-not-open");
  if (!document) return std::unexpected(std::move(document.error()));
  auto indices = export_page_indices(request, document->page_count);
  if (!indices) return std::unexpected(std::move(indices.error()));
  auto folder = TempFolder::create("pagora-print-");
  if (!folder) return std::unexpected("pagora-print-temp-failed: " + folder.error());
  // The process id and the current milliseconds are passed to print_file_name along with the
  // document's name.
  const std::filesystem::path path =
      folder->path() / print_file_name(document->name, ::getpid(), unix_millis_now());
  // The file is created exclusively with mode 0600 before the export writes to that path.
  if (auto created = create_private_file(path); !created) {
    return std::unexpected("pagora-print-temp-failed: " + created.error());
  }
  auto summary = export_pdf_to_path(document->bytes, request, std::move(*indices), path);
  if (!summary) return std::unexpected(std::move(summary.error()));
  // The printer's error text is returned unchanged; the temporary folder is still removed on
  // return.
  if (auto printed = printer.print_pdf_file(path); !printed) return std::unexpected(std::move(printed.error()));
  return DesktopPagoraPrintResult{std::move(*summary), true};
}

}  // namespace pagora::desktop
