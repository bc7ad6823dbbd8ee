// Creates a folder and its missing parents, each new one with mode 0700.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace pdf_render {

// An existing folder is fine; an existing non-folder is an error naming the path.
std::expected<void, std::string> create_private_folders(const std::filesystem::path& folder);

}  // namespace pdf_render
