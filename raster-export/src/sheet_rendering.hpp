// The steps of sheet preparation, one side at a time, so that an export can write each
// side before rendering the next.
#pragma once

#include <expected>
#include <string>

#include "page_renderer.hpp"
#include "pagora/plan_types.hpp"
#include "raster_export/records.hpp"
#include "raster_export/sheet_preparation.hpp"

namespace pagora::raster {

// Plans the request with prepress all off; the error is "{code}: {message}".
std::expected<PagoraPlan, std::string> plan_raster_export(const RasterExportRequest& request);

// Page size and binding shared by every side of one export.
struct SheetFrame {
  float page_width_pt = 0;
  float page_height_pt = 0;
  float binding_margin_pt = 0;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
};

SheetFrame sheet_frame(const PagoraPlan& plan);

// Renders and decodes the placed pages of one side; blanks are not rendered.
std::expected<RasterSheet, std::string> render_raster_sheet(const PagoraSheet& side, const SheetFrame& frame,
                                                            PageRenderer& renderer);

// Renders every side of `plan` in order; the first failure ends it.
std::expected<PreparedRasterSheets, std::string> render_raster_sheets(PagoraPlan plan, PageRenderer& renderer);

}  // namespace pagora::raster
