/*
 * Creates each missing component of a folder path with mode 0700, leaving existing folders as they
 * are.
 */
#include "provisioner/private_folder.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "pagora/support/os_error.hpp"

namespace pdf_render {

using pagora::support::os_error_text;

std::expected<void, std::string> create_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  // For an absolute path the first part is "/", and `mkdir` on it fails with EEXIST on a
  // directory, so it passes through the check below.
  for (const auto& part : folder.lexically_normal()) {
    partial /= part;
    if (part.empty()) continue;  // the trailing "" of "a/b/"
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    const int error = errno;
    struct stat info {};
    // `stat` follows symbolic links, so a link to a folder counts as an existing folder. An
    // existing non-folder is reported as ENOTDIR rather than EEXIST.
    if (error == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    return std::unexpected(partial.string() + ": " + os_error_text(error == EEXIST ? ENOTDIR : error));
  }
  return {};
}

}  // namespace pdf_render
