// Planning and rendering the sheet sides of an export, ready for the writer.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "pagora/plan_types.hpp"
#include "raster_export/records.hpp"

namespace pagora {

struct PreparedRasterSheets {
  PagoraPlan plan;
  std::vector<RasterSheet> sheets;  // one per plan side, in plan order
};

// Plans the request, renders every placed page and decodes it to RGB. Writes no file.
// The error is the export's error text ("pagora-render-failed-page-5: ...").
std::expected<PreparedRasterSheets, std::string> prepare_raster_sheets(std::span<const std::uint8_t> pdf_bytes,
                                                                       const RasterExportRequest& request);

}  // namespace pagora
