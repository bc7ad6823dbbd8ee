/*
 * Streams an image-only PDF to a ReplacementFile. open writes the header, catalog, page tree and
 * optional font; add_sheet writes each side's compressed images, content stream and page; finish
 * appends the cross-reference table and trailer. Objects must be begun in ascending number order.
 * All output passes through put, which counts bytes into position_ and batches small pieces in
 * buffer_. A missing file_ or compressor_ marks a failure, and later steps then quietly do
 * nothing.
 */
#include "raster_pdf_writer.hpp"

#include <cassert>
#include <utility>

#include "export_timings.hpp"
#include "side_operators.hpp"

namespace pagora::raster {
namespace {

constexpr std::size_t kFlushBytes = 1 << 18;

std::string write_failed(const std::string& error) { return "pagora-write-failed: " + error; }
std::string compress_failed(const std::string& error) { return "pagora-image-compress-failed: " + error; }

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

RasterPdfWriter RasterPdfWriter::open(const std::filesystem::path& path,
                                      std::span<const std::uint64_t> placed_per_side,
                                      const std::optional<PagoraPageNumberOptions>& numbering) {
  std::optional<PageNumberStamp> stamp = page_number_stamp(numbering);
  RasterPdfWriter writer(number_side_objects(placed_per_side, stamp.has_value()), stamp);
  // The compressor is made first: without it the writer does no more work, so the file is never
  // created.
  auto compressor = ZlibCompressor::make(kImageCompressionLevel);
  if (!compressor) {
    writer.fail_compress(compressor.error());
    return writer;
  }
  writer.compressor_ = std::move(*compressor);
  auto file = ReplacementFile::create(path);
  if (!file) {
    writer.fail_write(file.error());
    return writer;
  }
  writer.file_ = std::move(*file);

  writer.put(kPdfHeader);
  writer.put_object(1, kCatalogText);
  writer.put_object(kPageTreeObject, page_tree_text(writer.sides_));
  // The font object is written only when numbering, matching the number 3 that number_side_objects
  // reserved.
  if (writer.stamp_) writer.put_object(kFontObject, kFontText);
  return writer;
}

RasterPdfWriter::RasterPdfWriter(std::vector<SideObjects> sides, std::optional<PageNumberStamp> stamp)
    : sides_(std::move(sides)), stamp_(stamp) {
  buffer_.reserve(kFlushBytes * 2);
}

void RasterPdfWriter::fail_write(const std::string& error) {
  // Removing the temporary file at once also gives back the space it took.
  file_.reset();
  buffer_.clear();
  error_ = write_failed(error);
}

void RasterPdfWriter::fail_compress(const std::string& error) {
  file_.reset();
  compressor_.reset();
  buffer_.clear();
  // A compress failure replaces a write failure held before it.
  error_ = compress_failed(error);
}

void RasterPdfWriter::add_sheet(const RasterSheet& sheet) {
  assert(next_side_ < sides_.size());
  // The side index advances even after a failure, so the check in finish that all sides arrived
  // still holds.
  const SideObjects& objects = sides_[next_side_++];
  assert(count_placed(sheet) == objects.placed);
  if (!compressor_) return;

  std::uint64_t image = objects.first_image;
  for (const RasterCell& cell : sheet.cells) {
    if (!cell.placed()) continue;
    assert(cell.rgb->size() == std::size_t{cell.width_px} * cell.height_px * 3);
    auto compressed = [&] {
      const TimedStep step(&ExportTimings::deflate_s);
      return compressor_->compress(*cell.rgb);
    }();
    if (!compressed) {
      fail_compress(compressed.error());
      return;
    }
    // Once the file has failed, begin_object and put do nothing, so the image is compressed only
    // to catch a compress failure.
    begin_object(image++);
    put(image_head(cell.width_px, cell.height_px, compressed->size()));
    put(*compressed);
    put("\nendstream");
    end_object();
  }
  if (!writing()) return;

  const std::string ops = side_operators(sheet, stamp_ ? &*stamp_ : nullptr);
  // There is no line feed before endstream, so the Length given is exactly the size of the
  // operators.
  put_object(objects.content(), content_head(ops.size()) + ops + "endstream");
  put_object(objects.page(), page_text(sheet, objects, stamp_.has_value()));
}

std::expected<std::uint64_t, std::string> RasterPdfWriter::finish() {
  assert(next_side_ == sides_.size());
  // This is where the cross-reference table will start, the offset that startxref must name.
  const std::uint64_t xref_offset = position_;
  put(xref_table(offsets_));
  put(trailer_text(offsets_.size(), xref_offset));
  flush();
  if (error_) return std::unexpected(*error_);
  const TimedStep step(&ExportTimings::write_s);
  // Reached only with no failure held, so the file is fully written.
  auto size = file_->sync();
  if (!size) {
    fail_write(size.error());
    return std::unexpected(*error_);
  }
  return *size;
}

std::expected<void, std::string> RasterPdfWriter::commit() {
  assert(writing());
  const TimedStep step(&ExportTimings::write_s);
  if (auto ok = file_->commit(); !ok) {
    fail_write(ok.error());
    return std::unexpected(*error_);
  }
  return {};
}

void RasterPdfWriter::begin_object(std::uint64_t number) {
  if (!writing()) return;
  // Objects must come in order, because object n's offset sits at index n - 1.
  assert(number == offsets_.size() + 1);
  // Checked before the offset is recorded, so every entry in xref_table fits its 10 digits.
  if (position_ > kMaxXrefOffset) {
    fail_write("the file outgrows the 10-digit offsets of its cross-reference table");
    return;
  }
  offsets_.push_back(position_);
  put(object_start(number));
}

void RasterPdfWriter::end_object() { put(kObjectEnd); }

void RasterPdfWriter::put_object(std::uint64_t number, std::string_view text) {
  begin_object(number);
  put(text);
  end_object();
}

void RasterPdfWriter::put(std::string_view text) { put(as_bytes(text)); }

void RasterPdfWriter::put(std::span<const std::uint8_t> bytes) {
  if (!writing()) return;
  // Counted before buffering, so position_ is the file offset of the next piece.
  position_ += bytes.size();
  // For example, with 200 KiB buffered, a 100 KiB piece flushes the 200 KiB and is then buffered,
  // while a 1 MiB piece flushes the 200 KiB and goes straight to the file.
  if (buffer_.size() + bytes.size() < kFlushBytes) {
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return;
  }
  // Large pieces (compressed images) go to the file directly, after what is buffered.
  flush();
  if (!writing()) return;
  if (bytes.size() < kFlushBytes) {
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return;
  }
  const TimedStep step(&ExportTimings::write_s);
  if (auto ok = file_->write(bytes); !ok) fail_write(ok.error());
}

void RasterPdfWriter::flush() {
  if (!writing() || buffer_.empty()) return;
  const TimedStep step(&ExportTimings::write_s);
  auto ok = file_->write(as_bytes(buffer_));
  buffer_.clear();
  if (!ok) fail_write(ok.error());
}

}  // namespace pagora::raster
