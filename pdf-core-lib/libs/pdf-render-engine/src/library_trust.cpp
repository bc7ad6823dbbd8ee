#include "library_trust.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "pagora/support/os_error.hpp"

namespace pdf_render {

using pagora::support::os_error_text;

std::expected<void, std::string> check_library_trust(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::unexpected(path.string() + ": cannot read file metadata: " + os_error_text(errno));
  }
  if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
    return std::unexpected(path.string() + " is owned by uid " + std::to_string(info.st_uid) +
                           ", neither root nor the current user");
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return std::unexpected(path.string() + " is writable by group or others (mode " + mode + ")");
  }
  return {};
}

}  // namespace pdf_render
