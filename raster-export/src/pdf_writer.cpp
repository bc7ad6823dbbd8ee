/*
 * Writes the sheets to a PDF in two passes: the placed cells are counted first so the writer can
 * number every object, and then each sheet is streamed in order. The target is replaced only after
 * finish has succeeded, and a held failure is returned before commit is reached.
 */
#include "raster_export/pdf_writer.hpp"

#include <vector>

#include "pdf_objects.hpp"
#include "raster_pdf_writer.hpp"

namespace pagora {

std::expected<std::uint64_t, std::string> write_raster_pdf(std::span<const RasterSheet> sheets,
                                                           const std::filesystem::path& path,
                                                           const std::optional<PagoraPageNumberOptions>& numbering) {
  std::vector<std::uint64_t> placed;
  placed.reserve(sheets.size());
  for (const RasterSheet& sheet : sheets) placed.push_back(raster::count_placed(sheet));

  auto writer = raster::RasterPdfWriter::open(path, placed, numbering);
  for (const RasterSheet& sheet : sheets) writer.add_sheet(sheet);
  auto size = writer.finish();
  if (!size) return std::unexpected(size.error());
  if (auto ok = writer.commit(); !ok) return std::unexpected(ok.error());
  return *size;
}

}  // namespace pagora
