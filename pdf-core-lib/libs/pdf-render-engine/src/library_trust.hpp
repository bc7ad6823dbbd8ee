// Refuses a library file that someone other than root or this user could have replaced, and
// holds the file open from the check to the load, so the loader gets the file that was checked.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

class TrustedLibraryFile {
 public:
  const std::filesystem::path& path() const noexcept { return path_; }  // as asked for
  int fd() const noexcept { return fd_.get(); }

 private:
  friend std::expected<TrustedLibraryFile, std::string> open_trusted_library(const std::filesystem::path& path);
  TrustedLibraryFile(std::filesystem::path path, pagora::support::UniqueFd fd) noexcept
      : path_(std::move(path)), fd_(std::move(fd)) {}

  std::filesystem::path path_;
  pagora::support::UniqueFd fd_;
};

// Opens `path` once and judges what the descriptor holds. Fails, naming the path and the reason,
// when it cannot be opened, is not a regular file, is owned by neither root nor the effective
// user, or may be written by group or others; and when a folder on the way to it (as named, and
// as the descriptor resolves) is owned by neither root nor the effective user, or may be written
// by group or others without being root's and sticky.
std::expected<TrustedLibraryFile, std::string> open_trusted_library(const std::filesystem::path& path);

}  // namespace pdf_render
