#include "raster_export/export.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "export_streams.hpp"
#include "raster_export/summary.hpp"
#include "raster_pdf_writer.hpp"
#include "sheet_rendering.hpp"

namespace pagora::raster {
namespace {

std::uint64_t count_placed(const PagoraSheet& side) {
  std::uint64_t placed = 0;
  for (const PagoraSlot& item : side.items) placed += item.has_value() ? 1 : 0;
  return placed;
}

RasterSheet padding_sheet(const PagoraSheet& last, const SheetFrame& frame) {
  return RasterSheet{
      .cells = blank_cells(last.grid.cols * last.grid.rows),
      .cols = last.grid.cols,
      .rows = last.grid.rows,
      .page_width_pt = frame.page_width_pt,
      .page_height_pt = frame.page_height_pt,
      .binding_margin_pt = frame.binding_margin_pt,
      .binding_edge = frame.binding_edge,
  };
}

// True when the plan places a page that the document does not have.
bool places_page_beyond(const PagoraPlan& plan, std::optional<std::uint32_t> document_pages) {
  if (!document_pages) return false;
  for (const PagoraSheet& side : plan.sheets) {
    for (const PagoraSlot& item : side.items) {
      if (item && *item >= *document_pages) return true;
    }
  }
  return false;
}

// A render failure outranks any write failure, and a page beyond the document cannot
// render: such a plan is rendered in order, writing nothing, up to its first failure.
// Nothing when every side rendered after all (the export then goes ahead).
std::optional<std::string> failure_before_any_file(const PagoraPlan& plan, const SheetFrame& frame,
                                                   PageRenderer& renderer) {
  if (!places_page_beyond(plan, renderer.document_page_count())) return std::nullopt;
  for (const PagoraSheet& side : plan.sheets) {
    auto sheet = render_raster_sheet(side, frame, renderer);
    if (!sheet) return std::move(sheet.error());
  }
  return std::nullopt;
}

}  // namespace

std::expected<RasterExportSummary, std::string> export_single(const RasterExportRequest& request,
                                                              const PagoraPlan& plan, PageRenderer& renderer,
                                                              const std::filesystem::path& path) {
  const SheetFrame frame = sheet_frame(plan);
  if (auto failure = failure_before_any_file(plan, frame, renderer)) return std::unexpected(std::move(*failure));

  std::vector<std::uint64_t> placed;
  placed.reserve(plan.sheets.size());
  for (const PagoraSheet& side : plan.sheets) placed.push_back(count_placed(side));

  // A writer that has failed takes the remaining sides without writing them, so a later
  // render failure is still the one reported.
  auto writer = RasterPdfWriter::open(path, placed, request.page_numbering);
  for (const PagoraSheet& side : plan.sheets) {
    auto sheet = render_raster_sheet(side, frame, renderer);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    writer.add_sheet(*sheet);
  }
  auto size = writer.finish();
  if (!size) return std::unexpected(std::move(size.error()));
  if (auto ok = writer.commit(); !ok) return std::unexpected(std::move(ok.error()));
  return summarize_raster_export(request, plan, path, plan.sheets.size(), *size);
}

std::expected<FrontBackExportSummary, std::string> export_front_back(const RasterExportRequest& request,
                                                                     const PagoraPlan& plan, PageRenderer& renderer,
                                                                     const std::filesystem::path& front_path,
                                                                     const std::filesystem::path& back_path) {
  const SheetFrame frame = sheet_frame(plan);
  if (auto failure = failure_before_any_file(plan, frame, renderer)) return std::unexpected(std::move(*failure));

  const std::size_t sides = plan.sheets.size();
  const bool padded = sides % 2 == 1;
  std::vector<std::uint64_t> front_placed;
  std::vector<std::uint64_t> back_placed;
  for (std::size_t i = 0; i < sides; ++i) {
    (i % 2 == 0 ? front_placed : back_placed).push_back(count_placed(plan.sheets[i]));
  }
  if (padded) back_placed.push_back(0);

  // Every side is rendered whatever the writers meet: a render failure outranks a front
  // failure, which outranks a back failure. Once the front has failed the back no longer
  // matters and is not fed.
  auto front = RasterPdfWriter::open(front_path, front_placed, request.page_numbering);
  auto back = RasterPdfWriter::open(back_path, back_placed, request.page_numbering);
  for (std::size_t i = 0; i < sides; ++i) {
    auto sheet = render_raster_sheet(plan.sheets[i], frame, renderer);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    if (i % 2 == 0) {
      front.add_sheet(*sheet);
    } else if (!front.failed()) {
      back.add_sheet(*sheet);
    }
  }

  auto front_size = front.finish();
  if (!front_size) return std::unexpected(std::move(front_size.error()));
  if (padded) back.add_sheet(padding_sheet(plan.sheets.back(), frame));
  // A back file that fails is reported only once the front is complete and in place.
  auto back_size = back.finish();
  if (auto ok = front.commit(); !ok) return std::unexpected(std::move(ok.error()));
  if (!back_size) return std::unexpected(std::move(back_size.error()));
  if (auto ok = back.commit(); !ok) return std::unexpected(std::move(ok.error()));

  return FrontBackExportSummary{
      .front = summarize_raster_export(request, plan, front_path, front_placed.size(), *front_size),
      .back = summarize_raster_export(request, plan, back_path, back_placed.size(), *back_size),
  };
}

}  // namespace pagora::raster

namespace pagora {

std::vector<RasterCell> blank_cells(std::size_t count) { return std::vector<RasterCell>(count); }

std::expected<RasterExportSummary, std::string> export_raster_pdf(std::span<const std::uint8_t> pdf_bytes,
                                                                  const RasterExportRequest& request,
                                                                  const std::filesystem::path& path) {
  auto plan = raster::plan_raster_export(request);
  if (!plan) return std::unexpected(std::move(plan.error()));
  raster::SessionPageRenderer renderer(pdf_bytes, request);
  return raster::export_single(request, *plan, renderer, path);
}

std::expected<FrontBackExportSummary, std::string> export_raster_front_back(
    std::span<const std::uint8_t> pdf_bytes, const RasterExportRequest& request,
    const std::filesystem::path& front_path, const std::filesystem::path& back_path) {
  auto plan = raster::plan_raster_export(request);
  if (!plan) return std::unexpected(std::move(plan.error()));
  raster::SessionPageRenderer renderer(pdf_bytes, request);
  return raster::export_front_back(request, *plan, renderer, front_path, back_path);
}

}  // namespace pagora
