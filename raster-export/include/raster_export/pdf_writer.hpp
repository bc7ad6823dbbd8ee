// The image-only PDF writer.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "raster_export/records.hpp"

namespace pagora {

// Writes one page per sheet side to `path` and returns the file's size. The file is
// built beside the target and renamed over it once complete, so on failure the target
// keeps its earlier content (or stays absent).
std::expected<std::uint64_t, std::string> write_raster_pdf(std::span<const RasterSheet> sheets,
                                                           const std::filesystem::path& path,
                                                           const std::optional<PagoraPageNumberOptions>& numbering);

}  // namespace pagora
