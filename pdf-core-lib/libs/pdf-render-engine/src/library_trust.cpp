#include "library_trust.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "pagora/support/os_error.hpp"

namespace pdf_render {

using pagora::support::os_error_text;
using pagora::support::UniqueFd;

namespace {

namespace fs = std::filesystem;

bool owned_by_us(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

bool others_may_write(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string owner_text(uid_t owner) {
  return "owned by uid " + std::to_string(owner) + ", neither root nor the current user";
}

// Nobody but root and this user can add, remove or rename entries of the folder. Others may
// write a folder that root owns with the sticky bit: there they cannot touch our entries.
std::expected<void, std::string> check_folder(const fs::path& shown, const fs::path& folder) {
  const std::string where = shown.string() + " is in folder " + folder.string();
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return std::unexpected(where + ", whose metadata cannot be read: " + os_error_text(errno));
  }
  if (!owned_by_us(info.st_uid)) return std::unexpected(where + ", " + owner_text(info.st_uid));
  const bool root_sticky = info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
  if (others_may_write(info.st_mode) && !root_sticky) {
    return std::unexpected(where + ", which is writable by group or others (mode " + mode_text(info.st_mode) + ")");
  }
  return {};
}

// Every folder from the one that holds `file` up to the root.
std::expected<void, std::string> check_folders_above(const fs::path& shown, const fs::path& file) {
  for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (auto checked = check_folder(shown, folder); !checked) return checked;
    if (folder == folder.parent_path()) break;
  }
  return {};
}

// The path the kernel gives for the descriptor, when it still names the same file.
std::expected<fs::path, std::string> resolved_path(const fs::path& shown, int fd, const struct stat& file) {
  std::error_code ec;
  fs::path resolved = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec) return std::unexpected(shown.string() + ": cannot resolve the opened file: " + os_error_text(ec.value()));
  struct stat now {};
  if (!resolved.is_absolute() || ::stat(resolved.c_str(), &now) != 0 || now.st_dev != file.st_dev ||
      now.st_ino != file.st_ino) {
    return std::unexpected(shown.string() + " was moved or removed while it was checked");
  }
  return resolved;
}

}  // namespace

std::expected<TrustedLibraryFile, std::string> open_trusted_library(const fs::path& path) {
  // O_NONBLOCK: a FIFO at the path must not hold the open; it is refused below.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return std::unexpected(path.string() + ": cannot be opened: " + os_error_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return std::unexpected(path.string() + ": cannot read file metadata: " + os_error_text(errno));
  }
  if (!S_ISREG(info.st_mode)) return std::unexpected(path.string() + " is not a regular file");
  if (!owned_by_us(info.st_uid)) return std::unexpected(path.string() + " is " + owner_text(info.st_uid));
  if (others_may_write(info.st_mode)) {
    return std::unexpected(path.string() + " is writable by group or others (mode " + mode_text(info.st_mode) + ")");
  }

  std::error_code ec;
  const fs::path named = fs::absolute(path, ec).lexically_normal();
  if (ec) return std::unexpected(path.string() + ": cannot make the path absolute: " + os_error_text(ec.value()));
  if (auto checked = check_folders_above(path, named); !checked) return std::unexpected(checked.error());
  auto resolved = resolved_path(path, fd.get(), info);
  if (!resolved) return std::unexpected(resolved.error());
  if (*resolved != named) {
    if (auto checked = check_folders_above(path, *resolved); !checked) return std::unexpected(checked.error());
  }
  return TrustedLibraryFile(path, std::move(fd));
}

}  // namespace pdf_render
