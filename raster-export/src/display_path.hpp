// A file path as display text.
#pragma once

#include <filesystem>
#include <string>

#include "pagora/support/utf8.hpp"

namespace pagora::raster {

// The path's bytes as UTF-8, each maximal invalid sequence replaced by U+FFFD.
inline std::string display_path(const std::filesystem::path& path) { return utf8::decode_lossy(path.native()); }

}  // namespace pagora::raster
