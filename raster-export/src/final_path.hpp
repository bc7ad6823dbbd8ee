// The file a path names once symbolic links are followed, as open() would find it.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace pagora::raster {

// Follows links at the last component until it names no link: a regular file, some other
// kind of file, or nothing (a dangling link names the file it would create). Folders on
// the way are left to the kernel. Errors are os_error_text's; too many links is ELOOP, and
// a link another user planted in a shared sticky folder is EACCES, as the kernel refuses it.
std::expected<std::filesystem::path, std::string> follow_links(const std::filesystem::path& path);

}  // namespace pagora::raster
