/*
 * Turns an export request into rendered sheets. The request is planned first, then each side of
 * the plan is rendered page by page through a PageRenderer, and each PNG is decoded to an RGB
 * cell. Every side shares one SheetFrame taken from the plan. Errors become strings that begin
 * with a code, and the first failure stops the work.
 */
#include "raster_export/sheet_preparation.hpp"

#include <utility>

#include "export_timings.hpp"
#include "pagora/imposition.hpp"
#include "png_decode.hpp"
#include "sheet_rendering.hpp"

namespace pagora::raster {
namespace {

std::string render_failed(std::uint32_t page_index, std::string_view message) {
  // Pages count from one in the message, and widening to 64 bits keeps the largest index from
  // wrapping to zero; index 4 gives pagora-render-failed-page-5.
  return "pagora-render-failed-page-" + std::to_string(std::uint64_t{page_index} + 1) + ": " + std::string(message);
}

std::expected<RasterCell, std::string> render_cell(std::uint32_t page_index, PageRenderer& renderer) {
  // Each TimedStep lives only inside its lambda, so render time and decode time are charged to
  // separate timing fields.
  pdf_render::RenderPageResult result = [&] {
    const TimedStep step(&ExportTimings::render_s);
    return renderer.render(page_index);
  }();
  // A blocked result fails whatever else it carries, and uses its own message when it has one.
  if (result.blocked) {
    return std::unexpected(
        render_failed(page_index, result.message ? *result.message : "Render session did not produce an image."));
  }
  if (!result.png) return std::unexpected(render_failed(page_index, "Render session returned no image bytes."));
  auto image = [&] {
    const TimedStep step(&ExportTimings::png_decode_s);
    return decode_png_rgb(*result.png);
  }();
  if (!image) return std::unexpected("pagora-rendered-png-decode-failed: " + image.error());
  return RasterCell{
      .rgb = std::move(image->rgb),
      .width_px = image->width,
      .height_px = image->height,
      .source_page_index = page_index,
  };
}

}  // namespace

std::expected<PagoraPlan, std::string> plan_raster_export(const RasterExportRequest& request) {
  // Prepress is always empty here, and fields such as quality and page numbering are not passed,
  // so they never change the plan.
  PagoraPlanRequest plan_request{
      .page_indices = request.page_indices,
      .layout = request.layout,
      .orientation = request.orientation,
      .page_order = request.page_order,
      .signature_page_count = request.signature_page_count,
      .binding_edge = request.binding_edge,
      .binding_margin_mm = request.binding_margin_mm,
      .prepress = {},
  };
  auto plan = plan_imposition(std::move(plan_request));
  if (!plan) return std::unexpected(format_plan_error(plan.error()));
  return std::move(*plan);
}

SheetFrame sheet_frame(const PagoraPlan& plan) {
  const bool portrait = plan.effective_orientation == PagoraOrientation::Portrait;
  // 595 by 842 points is A4, and landscape swaps the two; millimetres become points at 72 per
  // 25.4, so a 10 mm margin is about 28.35 pt.
  return SheetFrame{
      .page_width_pt = portrait ? 595.0f : 842.0f,
      .page_height_pt = portrait ? 842.0f : 595.0f,
      .binding_margin_pt = static_cast<float>(plan.binding_margin_mm) * 72.0f / 25.4f,
      .binding_edge = plan.binding_edge,
  };
}

std::expected<RasterSheet, std::string> render_raster_sheet(const PagoraSheet& side, const SheetFrame& frame,
                                                            PageRenderer& renderer) {
  RasterSheet sheet{
      .cells = {},
      .cols = side.grid.cols,
      .rows = side.grid.rows,
      .page_width_pt = frame.page_width_pt,
      .page_height_pt = frame.page_height_pt,
      .binding_margin_pt = frame.binding_margin_pt,
      .binding_edge = frame.binding_edge,
  };
  // Every slot gets a cell, blanks included, so a cell's index is its grid slot, which the drawing
  // operators use for image names.
  sheet.cells.reserve(side.items.size());
  for (const PagoraSlot& item : side.items) {
    // A blank slot is a default cell, which is not placed, and the renderer is never called for
    // it.
    if (!item) {
      sheet.cells.emplace_back();
      continue;
    }
    auto cell = render_cell(*item, renderer);
    if (!cell) return std::unexpected(std::move(cell.error()));
    sheet.cells.push_back(std::move(*cell));
  }
  return sheet;
}

std::expected<PreparedRasterSheets, std::string> render_raster_sheets(PagoraPlan plan, PageRenderer& renderer) {
  const SheetFrame frame = sheet_frame(plan);
  PreparedRasterSheets prepared;
  prepared.sheets.reserve(plan.sheets.size());
  for (const PagoraSheet& side : plan.sheets) {
    auto sheet = render_raster_sheet(side, frame, renderer);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    prepared.sheets.push_back(std::move(*sheet));
  }
  // The plan is moved only after the loop, since every side is read from it by reference while
  // rendering.
  prepared.plan = std::move(plan);
  return prepared;
}

}  // namespace pagora::raster

namespace pagora {

std::expected<PreparedRasterSheets, std::string> prepare_raster_sheets(std::span<const std::uint8_t> pdf_bytes,
                                                                       const RasterExportRequest& request) {
  // The plan comes first so that a refused request copies and renders nothing.
  auto plan = raster::plan_raster_export(request);
  if (!plan) return std::unexpected(std::move(plan.error()));
  raster::SessionPageRenderer renderer(pdf_bytes, request);
  return raster::render_raster_sheets(std::move(*plan), renderer);
}

}  // namespace pagora
