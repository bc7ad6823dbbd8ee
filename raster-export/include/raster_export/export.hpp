// Export entry points: one laid-out PDF, or a front file and a back file for printing
// both sides on a one-sided printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "raster_export/records.hpp"

namespace pagora {

std::expected<RasterExportSummary, std::string> export_raster_pdf(std::span<const std::uint8_t> pdf_bytes,
                                                                  const RasterExportRequest& request,
                                                                  const std::filesystem::path& path);

// Fronts are the sides at positions 0, 2, 4..., backs those at 1, 3, 5...; an odd number
// of sides gets one blank padding side at the end of the backs. Neither file changes when
// preparation fails; a failed front leaves the back untouched; a failed back still puts
// the complete front in place.
std::expected<FrontBackExportSummary, std::string> export_raster_front_back(
    std::span<const std::uint8_t> pdf_bytes, const RasterExportRequest& request,
    const std::filesystem::path& front_path, const std::filesystem::path& back_path);

std::vector<RasterCell> blank_cells(std::size_t count);

}  // namespace pagora
