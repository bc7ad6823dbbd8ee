// The checks a library file in the cache passes before it is handed out: trusted ownership
// and mode, and the pinned digest, all on the one descriptor that is then loaded.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "library_trust.hpp"

namespace pdf_render {

// The digest of an unchanged file (same path, inode, size, modification and change times) is
// remembered for the process, so repeated binds do not hash the library again.
std::expected<TrustedLibraryFile, std::string> verify_cached_library(const std::filesystem::path& path,
                                                                     std::string_view sha256_hex);

}  // namespace pdf_render
