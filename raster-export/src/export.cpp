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

}  // namespace

std::expected<RasterExportSummary, std::string> export_single(const RasterExportRequest& request,
                                                              const PagoraPlan& plan, PageRenderer& renderer,
                                                              const std::filesystem::path& path) {
  std::vector<std::uint64_t> placed;
  placed.reserve(plan.sheets.size());
  for (const PagoraSheet& side : plan.sheets) placed.push_back(count_placed(side));

  auto writer = RasterPdfWriter::open(path, placed, request.page_numbering);
  if (!writer) return std::unexpected(std::move(writer.error()));
  const SheetFrame frame = sheet_frame(plan);
  for (const PagoraSheet& side : plan.sheets) {
    auto sheet = render_raster_sheet(side, frame, renderer);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    if (auto ok = writer->add_sheet(*sheet); !ok) return std::unexpected(std::move(ok.error()));
  }
  auto size = writer->finish();
  if (!size) return std::unexpected(std::move(size.error()));
  if (auto ok = writer->commit(); !ok) return std::unexpected(std::move(ok.error()));
  return summarize_raster_export(request, plan, path, plan.sheets.size(), *size);
}

std::expected<FrontBackExportSummary, std::string> export_front_back(const RasterExportRequest& request,
                                                                     const PagoraPlan& plan, PageRenderer& renderer,
                                                                     const std::filesystem::path& front_path,
                                                                     const std::filesystem::path& back_path) {
  const std::size_t sides = plan.sheets.size();
  const bool padded = sides % 2 == 1;
  std::vector<std::uint64_t> front_placed;
  std::vector<std::uint64_t> back_placed;
  for (std::size_t i = 0; i < sides; ++i) {
    (i % 2 == 0 ? front_placed : back_placed).push_back(count_placed(plan.sheets[i]));
  }
  if (padded) back_placed.push_back(0);

  auto front = RasterPdfWriter::open(front_path, front_placed, request.page_numbering);
  if (!front) return std::unexpected(std::move(front.error()));
  // A back file that fails is reported only once the front is complete and in place.
  std::optional<std::string> back_error;
  auto back = RasterPdfWriter::open(back_path, back_placed, request.page_numbering);
  if (!back) back_error = std::move(back.error());

  const SheetFrame frame = sheet_frame(plan);
  // Back sides are still rendered after the back has failed: a render failure outranks
  // a write failure and leaves both files untouched.
  for (std::size_t i = 0; i < sides; ++i) {
    auto sheet = render_raster_sheet(plan.sheets[i], frame, renderer);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    if (i % 2 == 0) {
      if (auto ok = front->add_sheet(*sheet); !ok) return std::unexpected(std::move(ok.error()));
    } else if (!back_error) {
      if (auto ok = back->add_sheet(*sheet); !ok) back_error = std::move(ok.error());
    }
  }
  if (padded && !back_error) {
    if (auto ok = back->add_sheet(padding_sheet(plan.sheets.back(), frame)); !ok) back_error = std::move(ok.error());
  }

  auto front_size = front->finish();
  if (!front_size) return std::unexpected(std::move(front_size.error()));
  std::uint64_t back_size = 0;
  if (!back_error) {
    if (auto size = back->finish()) {
      back_size = *size;
    } else {
      back_error = std::move(size.error());
    }
  }
  if (auto ok = front->commit(); !ok) return std::unexpected(std::move(ok.error()));
  if (back_error) return std::unexpected(std::move(*back_error));
  if (auto ok = back->commit(); !ok) return std::unexpected(std::move(ok.error()));

  return FrontBackExportSummary{
      .front = summarize_raster_export(request, plan, front_path, front_placed.size(), *front_size),
      .back = summarize_raster_export(request, plan, back_path, back_placed.size(), back_size),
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
