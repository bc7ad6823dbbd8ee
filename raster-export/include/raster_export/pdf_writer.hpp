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

// Writes one page per sheet side to `path` and returns the file's size. The target is
// replaced only once the whole file is written, so on failure it keeps its earlier
// content (or stays absent); it is replaced as a plain write would replace it: a file
// that may not be written is refused, and a link's file, other links, owner and mode stay.
std::expected<std::uint64_t, std::string> write_raster_pdf(std::span<const RasterSheet> sheets,
                                                           const std::filesystem::path& path,
                                                           const std::optional<PagoraPageNumberOptions>& numbering);

}  // namespace pagora
