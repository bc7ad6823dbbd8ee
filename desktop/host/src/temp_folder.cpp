/*
 * Creates private temporary folders and removes them, and creates empty private files, using POSIX
 * calls whose errors are turned into text by os_error_text.
 */
#include "temp_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include "pagora/support/os_error.hpp"
#include "pagora/support/unique_fd.hpp"

namespace pagora::desktop {

std::expected<TempFolder, std::string> TempFolder::create(std::string_view prefix) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(support::os_error_text(error.value()));
  // The pattern is kept as a mutable string because mkdtemp rewrites the Xs in place, so
  // afterwards it holds the created folder's path.
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).native();
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(support::os_error_text(errno));
  return TempFolder(std::filesystem::path(std::move(pattern)));
}

// Clearing the source means only one destructor removes the folder.
TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

// Removal errors are ignored so the destructor never throws; an empty path marks an object that
// was moved from.
TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::expected<void, std::string> create_private_file(const std::filesystem::path& path) {
  // O_EXCL fails if anything already exists at the path, and O_NOFOLLOW refuses a symbolic link as
  // the last component. The descriptor is closed when fd goes out of scope.
  support::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return std::unexpected(support::os_error_text(errno));
  return {};
}

}  // namespace pagora::desktop
