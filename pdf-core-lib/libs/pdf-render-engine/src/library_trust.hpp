// Refuses a library file that someone other than root or this user could have replaced.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace pdf_render {

// Fails, naming the path and the reason, when the file's metadata cannot be read, when it is
// owned by neither root nor the effective user, or when group or others may write it.
std::expected<void, std::string> check_library_trust(const std::filesystem::path& path);

}  // namespace pdf_render
