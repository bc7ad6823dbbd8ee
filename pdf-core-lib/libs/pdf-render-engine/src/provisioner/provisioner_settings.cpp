/*
 * Builds the settings for one pinned PDFium build from compile-time constants plus two environment
 * overrides. The library override is kept only when it is valid UTF-8. The cache folder comes from
 * the cache override as given, or else from the user's cache root joined with a fixed folder name.
 * When no root can be found, `cache_dir` stays empty, which `supply_pdfium_library` reports as a
 * cache directory error.
 */
#include "provisioner/provisioner.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "pagora/support/utf8.hpp"

namespace pdf_render {
namespace {

// The pinned build: pdfium-binaries release chromium/8125, Linux x64.
constexpr const char* kBuildFolder = "chromium-8125";
constexpr const char* kArchiveUrl =
    "https://github.com/bblanchon/pdfium-binaries/releases/download/chromium%2F8125/pdfium-linux-x64.tgz";
constexpr std::uint64_t kArchiveSize = 3'828'800;
constexpr const char* kArchiveSha256 = "e1c3ce6e270cb5e0c20816b379ad9f2c1309972697c505f508de92bf5e7d6659";
constexpr const char* kArchiveEntry = "lib/libpdfium.so";
constexpr const char* kLibrarySha256 = "1c251efce460d67437a4c76d4be9033ae2f17bf5603f5bff1af10209b94ca723";
constexpr const char* kLibraryFile = "libpdfium.so";
constexpr const char* kCacheFolderName = "folvio-pdfium";

// Treats an unset variable and an empty one alike, returning null for both.
const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// $XDG_CACHE_HOME (absolute only, as the base directory rules say), else ~/.cache.
std::filesystem::path user_cache_root() {
  // A relative XDG_CACHE_HOME is ignored and falls through to HOME rather than being resolved
  // against the current folder.
  if (const char* xdg = non_empty_env("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
  if (const char* home = non_empty_env("HOME")) return std::filesystem::path(home) / ".cache";
  // The password database is the last resort when HOME is unset or empty. It is looked up by the
  // effective user, the one whose permissions the cache files get.
  if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return std::filesystem::path(entry->pw_dir) / ".cache";
  }
  return {};
}

}  // namespace

ProvisionerSettings provisioner_settings_from_environment() {
  ProvisionerSettings settings;
  // This reads with plain `getenv`, not `non_empty_env`, so only an unset variable or a value that
  // fails UTF-8 validation leaves `explicit_library` unset.
  if (const char* explicit_path = std::getenv("FOLVIO_PDFIUM_LIBRARY");
      explicit_path != nullptr && pagora::utf8::validate(explicit_path)) {
    settings.explicit_library = explicit_path;
  }
  if (const char* cache = non_empty_env("FOLVIO_PDFIUM_CACHE_DIR")) {
    // The override is used as the cache folder itself; `kCacheFolderName` is not appended to it.
    settings.cache_dir = cache;
  } else if (auto root = user_cache_root(); !root.empty()) {
    settings.cache_dir = root / kCacheFolderName;
  }
  settings.build_folder = kBuildFolder;
  settings.library_file = kLibraryFile;
  settings.archive_url = kArchiveUrl;
  // The digest is pinned, so no archive of another size can pass; the cap bounds memory.
  settings.archive_size_cap = kArchiveSize;
  settings.archive_sha256 = kArchiveSha256;
  settings.archive_entry = kArchiveEntry;
  settings.library_sha256 = kLibrarySha256;
  settings.connect_timeout = std::chrono::seconds(30);
  settings.total_timeout = std::chrono::seconds(300);
  return settings;
}

}  // namespace pdf_render
