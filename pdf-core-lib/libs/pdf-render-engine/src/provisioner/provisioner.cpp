/*
 * Hands the caller a PDFium library file by trying, in order, an explicit path, a previously
 * cached copy, and a fresh download. A download is checked against the pinned archive digest and
 * then unpacked into a staged file beside the cache target. The unpacked library's digest is
 * checked before the file is renamed into place. The committed file then goes through the same
 * `verify_cached_library` checks as any cached file, so every cache path ends on one verified
 * descriptor.
 */
#include "provisioner/provisioner.hpp"

#include <sys/stat.h>

#include <iostream>

#include "provisioner/archive_entry.hpp"
#include "provisioner/https_download.hpp"
#include "provisioner/private_folder.hpp"
#include "provisioner/sha256.hpp"
#include "provisioner/staged_file.hpp"
#include "provisioner/verified_library.hpp"

namespace pdf_render {
namespace {

// Any `stat` failure counts as missing, not only a file that is absent, and symbolic links are
// followed.
bool file_exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string bind_failure(const std::filesystem::path& path, const std::string& reason) {
  return "Failed to bind PDFium from '" + path.string() + "': " + reason;
}

// The whole archive is hashed before anything is extracted from it, so no byte of an unpinned
// archive reaches the disk.
std::expected<std::vector<std::uint8_t>, std::string> fetch_archive(const ProvisionerSettings& settings) {
  auto archive = download_https({.url = settings.archive_url,
                                 .size_cap = settings.archive_size_cap,
                                 .connect_timeout = settings.connect_timeout,
                                 .total_timeout = settings.total_timeout,
                                 .ca_file = settings.ca_file});
  if (!archive) return std::unexpected("Download failed: " + archive.error());
  if (const auto digest = sha256_hex(*archive); digest != settings.archive_sha256) {
    return std::unexpected("Download failed: " + settings.archive_url + ": archive SHA-256 " + digest +
                           " does not match the pinned " + settings.archive_sha256);
  }
  return archive;
}

std::expected<void, std::string> unpack_library(const ProvisionerSettings& settings,
                                                std::span<const std::uint8_t> archive,
                                                const std::filesystem::path& target) {
  auto fail = [](const std::string& why) { return std::unexpected("Archive extraction failed: " + why); };
  // The staged file lives in the target's folder, so the later rename stays within one filesystem.
  auto staged = StagedFile::create(target);
  if (!staged) return fail(target.parent_path().string() + ": " + staged.error());
  auto digest = extract_tar_gz_entry(archive, settings.archive_entry, staged->fd());
  if (!digest) return fail(digest.error());
  // The digest is compared before `commit`. On a mismatch, or any earlier return, `staged` is
  // destroyed uncommitted and its temporary file is unlinked, so a wrong library never appears
  // under the target name.
  if (*digest != settings.library_sha256) {
    return fail("entry '" + settings.archive_entry + "' has SHA-256 " + *digest + ", not the pinned " +
                settings.library_sha256);
  }
  if (auto committed = staged->commit(); !committed) return fail(target.string() + ": " + committed.error());
  return {};
}

}  // namespace

std::expected<TrustedLibraryFile, std::string> supply_pdfium_library(const ProvisionerSettings& settings) {
  if (settings.explicit_library) {
    const auto& path = *settings.explicit_library;
    // An existing explicit file that fails `open_trusted_library` is an error with no fallback to
    // the cache. Only a missing one falls through, after the warning.
    if (file_exists(path)) {
      auto file = open_trusted_library(path);
      if (!file) return std::unexpected(bind_failure(path, file.error()));
      return file;
    }
    std::cerr << "warning: FOLVIO_PDFIUM_LIBRARY names '" << path.string()
              << "', which does not exist; trying the PDFium cache\n";
  }

  if (settings.cache_dir.empty()) return std::unexpected("Cache directory error: no per-user cache folder is known");
  // For example, a cache folder `~/.cache/folvio-pdfium` gives
  // `~/.cache/folvio-pdfium/chromium-8125/libpdfium.so`.
  const auto folder = settings.cache_dir / settings.build_folder;
  const auto library = folder / settings.library_file;
  if (file_exists(library)) {
    // A cached file that fails its checks is reported, never silently replaced.
    auto verified = verify_cached_library(library, settings.library_sha256);
    if (!verified) return std::unexpected(bind_failure(library, verified.error()));
    return verified;
  }

  // The folders must exist before `StagedFile::create`, because its temporary file is made
  // directly inside `folder`.
  if (auto created = create_private_folders(folder); !created) {
    return std::unexpected("Cache directory error: " + created.error());
  }
  auto archive = fetch_archive(settings);
  if (!archive) return std::unexpected(archive.error());
  if (auto unpacked = unpack_library(settings, *archive, library); !unpacked) return std::unexpected(unpacked.error());
  // Checking again after commit confirms that the renamed file passes the ownership and mode
  // checks of `open_trusted_library`. It also returns the descriptor the caller will bind, and it
  // re-hashes the file.
  auto verified = verify_cached_library(library, settings.library_sha256);
  if (!verified) return std::unexpected(bind_failure(library, verified.error()));
  return verified;
}

}  // namespace pdf_render
