// The image-only PDF written side by side: each side's images are compressed and
// written as it arrives, so only one side's pixels and one image's compressed bytes are
// held at a time. Offsets for the cross-reference table come from the byte count.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "page_number_stamp.hpp"
#include "pdf_objects.hpp"
#include "raster_export/records.hpp"
#include "replacement_file.hpp"
#include "zlib_compressor.hpp"

namespace pagora::raster {

// Errors are the export's texts: "pagora-write-failed: {error}" and
// "pagora-image-compress-failed: {error}".
class RasterPdfWriter {
 public:
  // `placed_per_side` gives the number of placed cells of every side to come, which fixes
  // all object numbers (and so the page tree) before the first side is written.
  static std::expected<RasterPdfWriter, std::string> open(const std::filesystem::path& path,
                                                          std::span<const std::uint64_t> placed_per_side,
                                                          const std::optional<PagoraPageNumberOptions>& numbering);

  // The next side, in order; it must hold as many placed cells as announced.
  std::expected<void, std::string> add_sheet(const RasterSheet& sheet);

  // Writes the cross-reference table and trailer and flushes the file to the device;
  // returns its size. The target is not touched yet.
  std::expected<std::uint64_t, std::string> finish();

  // Puts the finished file in place of the target.
  std::expected<void, std::string> commit();

 private:
  RasterPdfWriter(ReplacementFile file, ZlibCompressor compressor, std::vector<SideObjects> sides,
                  std::optional<PageNumberStamp> stamp);

  std::expected<void, std::string> begin_object(std::uint64_t number);
  std::expected<void, std::string> end_object();
  std::expected<void, std::string> put(std::string_view text);
  std::expected<void, std::string> put(std::span<const std::uint8_t> bytes);
  std::expected<void, std::string> flush();
  std::expected<void, std::string> put_object(std::uint64_t number, std::string_view text);

  ReplacementFile file_;
  ZlibCompressor compressor_;
  std::vector<SideObjects> sides_;
  std::optional<PageNumberStamp> stamp_;
  std::size_t next_side_ = 0;
  std::vector<std::uint64_t> offsets_;  // of objects 1, 2, ...
  std::string buffer_;                  // bytes not yet handed to the file
  std::uint64_t position_ = 0;          // bytes emitted so far, buffered ones included
};

}  // namespace pagora::raster
