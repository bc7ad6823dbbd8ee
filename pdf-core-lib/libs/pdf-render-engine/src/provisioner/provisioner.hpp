// Supplies a PDFium library file when no local one binds: an explicit path, the per-user
// cache, or a verified download of one pinned published build.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "library_trust.hpp"

namespace pdf_render {

struct ProvisionerSettings {
  // FOLVIO_PDFIUM_LIBRARY: a library file to use as it is (no digest check).
  std::optional<std::filesystem::path> explicit_library;
  // FOLVIO_PDFIUM_CACHE_DIR, else the per-user cache folder; empty when none can be found.
  std::filesystem::path cache_dir;
  std::string build_folder;  // cache subfolder of the pinned build, e.g. "chromium-8125"
  std::string library_file;  // the library's name inside build_folder
  std::string archive_url;   // HTTPS address of the build's .tgz
  std::uint64_t archive_size_cap = 0;
  std::string archive_sha256;  // lowercase hex
  std::string archive_entry;   // the library's path inside the archive
  std::string library_sha256;  // lowercase hex of the unpacked library
  std::chrono::seconds connect_timeout{0};
  std::chrono::seconds total_timeout{0};
  std::optional<std::filesystem::path> ca_file;  // trust store override (tests)
};

// The pinned build's settings, with the two environment variables applied.
ProvisionerSettings provisioner_settings_from_environment();

// The library file for the caller to bind, open on the descriptor its checks were made on, or
// the failure text: "Cache directory error: {e}", "Download failed: {e}", "Archive extraction
// failed: {e}", or "Failed to bind PDFium from '{path}': {reason}" for an explicit or cached
// file that fails its checks.
std::expected<TrustedLibraryFile, std::string> supply_pdfium_library(const ProvisionerSettings& settings);

}  // namespace pdf_render
