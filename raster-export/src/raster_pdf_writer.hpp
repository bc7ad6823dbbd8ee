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
// "pagora-image-compress-failed: {error}". A writer holds its first failure until
// finish(). Once the file cannot be created or written it is removed, and the writer goes
// on compressing the sides it is given without writing them, since a compress failure
// outranks a write failure; after a compress failure it does no more work.
class RasterPdfWriter {
 public:
  // `placed_per_side` gives the number of placed cells of every side to come, which fixes
  // all object numbers (and so the page tree) before the first side is written.
  static RasterPdfWriter open(const std::filesystem::path& path, std::span<const std::uint64_t> placed_per_side,
                              const std::optional<PagoraPageNumberOptions>& numbering);

  // The next side, in order; it must hold as many placed cells as announced.
  void add_sheet(const RasterSheet& sheet);

  bool failed() const noexcept { return error_.has_value(); }

  // Writes the cross-reference table and trailer and flushes the file to the device;
  // returns its size, or the failure held. The target is not touched yet.
  std::expected<std::uint64_t, std::string> finish();

  // Puts the finished file in place of the target.
  std::expected<void, std::string> commit();

 private:
  RasterPdfWriter(std::vector<SideObjects> sides, std::optional<PageNumberStamp> stamp);

  void fail_write(const std::string& error);
  void fail_compress(const std::string& error);
  bool writing() const noexcept { return file_.has_value(); }

  void begin_object(std::uint64_t number);
  void end_object();
  void put(std::string_view text);
  void put(std::span<const std::uint8_t> bytes);
  void flush();
  void put_object(std::uint64_t number, std::string_view text);

  std::optional<ReplacementFile> file_;          // absent once the file has failed
  std::optional<ZlibCompressor> compressor_;     // absent once compression has failed
  std::optional<std::string> error_;
  std::vector<SideObjects> sides_;
  std::optional<PageNumberStamp> stamp_;
  std::size_t next_side_ = 0;
  std::vector<std::uint64_t> offsets_;  // of objects 1, 2, ...
  std::string buffer_;                  // bytes not yet handed to the file
  std::uint64_t position_ = 0;          // bytes emitted so far, buffered ones included
};

}  // namespace pagora::raster
