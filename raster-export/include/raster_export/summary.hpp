// The description of one written file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "pagora/plan_types.hpp"
#include "raster_export/records.hpp"

namespace pagora {

// Fills a summary from the request, the plan made from it, the written path, the number
// of sheet sides written and the writer's byte count. Touches no file.
RasterExportSummary summarize_raster_export(const RasterExportRequest& request, const PagoraPlan& plan,
                                            const std::filesystem::path& path, std::uint64_t output_page_count,
                                            std::uint64_t byte_len);

}  // namespace pagora
