// A file path as display text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pagora::raster {

// `bytes` as UTF-8, each maximal invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

inline std::string display_path(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

}  // namespace pagora::raster
