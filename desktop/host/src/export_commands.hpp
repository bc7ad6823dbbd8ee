// export_pagora_dialog and export_manual_simplex_pagora_dialog, and the single-file
// export step they share with print_pagora.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export_request.hpp"
#include "pagora_desktop/document_state.hpp"
#include "pagora_desktop/platform.hpp"
#include "raster_export/records.hpp"

namespace pagora::desktop {

// What an export copies out of the open document before releasing the lock.
struct DocumentCopy {
  std::vector<std::uint8_t> bytes;
  std::string name;
  std::uint32_t page_count = 0;
  std::optional<FileIdentity> file;
};

// Copies the open document under the lock; `not_open_error` when none is open.
std::expected<DocumentCopy, std::string> copy_open_document(PagoraDesktopState& state, std::string_view not_open_error);

// "Page {n} is outside the open PDF page count {count}." for the first index not below the count.
std::expected<void, std::string> check_pages_in_document(std::span<const std::uint32_t> indices,
                                                         std::uint32_t page_count);

// The request's page list, parsed and checked against the document.
std::expected<std::vector<std::uint32_t>, std::string> export_page_indices(const DesktopPagoraExportRequest& request,
                                                                           std::uint32_t page_count);

// Refuses a target that is the open document's own file (same device and inode).
std::expected<void, std::string> refuse_open_document_target(const std::filesystem::path& target,
                                                             const std::optional<FileIdentity>& document_file);

RasterExportRequest raster_export_request(const DesktopPagoraExportRequest& request,
                                          std::vector<std::uint32_t> page_indices);

// Exports the pages `page_indices` (from export_page_indices) of `pdf_bytes` to `path`.
std::expected<RasterExportSummary, std::string> export_pdf_to_path(std::span<const std::uint8_t> pdf_bytes,
                                                                   const DesktopPagoraExportRequest& request,
                                                                   std::vector<std::uint32_t> page_indices,
                                                                   const std::filesystem::path& path);

// nullopt: the save dialog was cancelled.
std::expected<std::optional<RasterExportSummary>, std::string> export_pagora_dialog(
    PagoraDesktopState& state, const DesktopPagoraExportRequest& request, FileDialogs& dialogs);

std::expected<std::optional<FrontBackExportSummary>, std::string> export_manual_simplex_pagora_dialog(
    PagoraDesktopState& state, const DesktopPagoraExportRequest& request, FileDialogs& dialogs);

}  // namespace pagora::desktop
