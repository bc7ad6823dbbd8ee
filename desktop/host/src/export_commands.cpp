/*
 * Carries the export commands from the locked open document to written PDF files.
 * copy_open_document copies the document's bytes, name, page count and file identity while the
 * lock is held, so the lock is released before any dialog or rendering starts. Each dialog command
 * then parses the page list and checks it against the page count, asks for a target, and refuses a
 * target that is the open file itself. Only then does it hand the copy to the raster exporter. A
 * cancelled dialog yields an empty optional rather than an error.
 */
#include "export_commands.hpp"

#include <array>
#include <utility>

#include "export_file_names.hpp"
#include "file_read.hpp"
#include "page_list.hpp"
#include "path_text.hpp"
#include "raster_export/export.hpp"

namespace pagora::desktop {

std::expected<DocumentCopy, std::string> copy_open_document(PagoraDesktopState& state,
                                                            std::string_view not_open_error) {
  // The access lives only until this function returns, so the lock is dropped as soon as the copy
  // exists.
  auto access = state.lock_document();
  if (!access) return std::unexpected(std::move(access.error()));
  const OpenPdfDocument* document = access->document();
  if (document == nullptr) return std::unexpected(std::string(not_open_error));
  return DocumentCopy{document->bytes, document->name, document->page_count, document->file};
}

std::expected<void, std::string> check_pages_in_document(std::span<const std::uint32_t> indices,
                                                         std::uint32_t page_count) {
  for (const std::uint32_t index : indices) {
    // Indices are zero-based, but the message counts from one: index 4 of a 4-page document
    // reports "Page 5 is outside the open PDF page count 4.". Widening to 64 bits keeps index
    // 4294967295 from wrapping to 0 when one is added.
    if (index >= page_count) {
      return std::unexpected("Page " + std::to_string(std::uint64_t{index} + 1) +
                             " is outside the open PDF page count " + std::to_string(page_count) + ".");
    }
  }
  return {};
}

std::expected<std::vector<std::uint32_t>, std::string> export_page_indices(const DesktopPagoraExportRequest& request,
                                                                           std::uint32_t page_count) {
  // A parse error is passed through unchanged; only a list that parsed is checked against the
  // count.
  auto indices = parse_page_list(request.pages);
  if (!indices) return indices;
  if (auto inside = check_pages_in_document(*indices, page_count); !inside) {
    return std::unexpected(std::move(inside.error()));
  }
  return indices;
}

std::expected<void, std::string> refuse_open_document_target(const std::filesystem::path& target,
                                                             const std::optional<FileIdentity>& document_file) {
  // With no known file identity nothing is refused. file_identity gives nullopt for a target that
  // does not exist yet, and nullopt never equals a present identity, so new files always pass.
  if (document_file && file_identity(target) == document_file) {
    return std::unexpected("pagora-export-target-is-open-document: " + display_path(target));
  }
  return {};
}

RasterExportRequest raster_export_request(const DesktopPagoraExportRequest& request,
                                          std::vector<std::uint32_t> page_indices) {
  // The parsed indices take the place of the request's pages text; print_workflow is not carried
  // into the raster request.
  return RasterExportRequest{std::move(page_indices), request.layout,     request.orientation,
                             request.page_order,      request.signature_page_count,
                             request.binding_edge,    request.binding_margin_mm,
                             request.quality,         request.page_numbering};
}

std::expected<RasterExportSummary, std::string> export_pdf_to_path(std::span<const std::uint8_t> pdf_bytes,
                                                                   const DesktopPagoraExportRequest& request,
                                                                   std::vector<std::uint32_t> page_indices,
                                                                   const std::filesystem::path& path) {
  return export_raster_pdf(pdf_bytes, raster_export_request(request, std::move(page_indices)), path);
}

std::expected<std::optional<RasterExportSummary>, std::string> export_pagora_dialog(
    PagoraDesktopState& state, const DesktopPagoraExportRequest& request, FileDialogs& dialogs) {
  // Manual simplex needs two output files, so this single-file command refuses it before locking
  // or showing any dialog. An unset workflow counts as not manual simplex.
  if (request.print_workflow == DesktopPrintWorkflow::ManualSimplex) {
    return std::unexpected(std::string("pagora-manual-simplex-requires-split-export-command"));
  }
  auto document = copy_open_document(state, "pagora-export-document-not-open");
  if (!document) return std::unexpected(std::move(document.error()));
  auto indices = export_page_indices(request, document->page_count);
  if (!indices) return std::unexpected(std::move(indices.error()));
  // The dialog runs only after the copy has been taken, so no lock is held while the user chooses.
  const auto target = dialogs.choose_pdf_to_save(default_export_file_name(document->name));
  // A nullopt from the dialog means the user cancelled, which is success with no summary.
  if (!target) return std::optional<RasterExportSummary>{};
  if (auto refused = refuse_open_document_target(*target, document->file); !refused) {
    return std::unexpected(std::move(refused.error()));
  }
  auto summary = export_pdf_to_path(document->bytes, request, std::move(*indices), *target);
  if (!summary) return std::unexpected(std::move(summary.error()));
  return std::optional<RasterExportSummary>{std::move(*summary)};
}

std::expected<std::optional<FrontBackExportSummary>, std::string> export_manual_simplex_pagora_dialog(
    PagoraDesktopState& state, const DesktopPagoraExportRequest& request, FileDialogs& dialogs) {
  auto document = copy_open_document(state, "pagora-export-document-not-open");
  if (!document) return std::unexpected(std::move(document.error()));
  auto indices = export_page_indices(request, document->page_count);
  if (!indices) return std::unexpected(std::move(indices.error()));
  // Gives the dialog the pair of files that will really be written for whatever name the user
  // picks, so it can check them. For example, report.pdf becomes report-front.pdf and
  // report-back.pdf.
  const auto target = dialogs.choose_pdf_pair_to_save(
      default_export_file_name(document->name), [](const std::filesystem::path& chosen) {
        FrontBackPaths paths = front_back_paths(chosen);
        return std::array{std::move(paths.front), std::move(paths.back)};
      });
  if (!target) return std::optional<FrontBackExportSummary>{};
  // The paths are derived again from the returned choice with the same function the dialog used,
  // so both sides agree.
  const FrontBackPaths paths = front_back_paths(*target);
  // Both outputs are checked before either is written, so neither file can overwrite the open
  // document.
  for (const std::filesystem::path* path : {&paths.front, &paths.back}) {
    if (auto refused = refuse_open_document_target(*path, document->file); !refused) {
      return std::unexpected(std::move(refused.error()));
    }
  }
  auto summary = export_raster_front_back(document->bytes, raster_export_request(request, std::move(*indices)),
                                          paths.front, paths.back);
  if (!summary) return std::unexpected(std::move(summary.error()));
  return std::optional<FrontBackExportSummary>{std::move(*summary)};
}

}  // namespace pagora::desktop
