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

std::expected<RasterPdfWriter, std::string> RasterPdfWriter::open(
    const std::filesystem::path& path, std::span<const std::uint64_t> placed_per_side,
    const std::optional<PagoraPageNumberOptions>& numbering) {
  auto compressor = ZlibCompressor::make(kImageCompressionLevel);
  if (!compressor) return std::unexpected(compress_failed(compressor.error()));
  auto file = ReplacementFile::create(path);
  if (!file) return std::unexpected(write_failed(file.error()));

  std::optional<PageNumberStamp> stamp = page_number_stamp(numbering);
  RasterPdfWriter writer(std::move(*file), std::move(*compressor),
                         number_side_objects(placed_per_side, stamp.has_value()), stamp);
  if (auto ok = writer.put(kPdfHeader); !ok) return std::unexpected(ok.error());
  if (auto ok = writer.put_object(1, kCatalogText); !ok) return std::unexpected(ok.error());
  if (auto ok = writer.put_object(kPageTreeObject, page_tree_text(writer.sides_)); !ok) {
    return std::unexpected(ok.error());
  }
  if (writer.stamp_) {
    if (auto ok = writer.put_object(kFontObject, kFontText); !ok) return std::unexpected(ok.error());
  }
  return writer;
}

RasterPdfWriter::RasterPdfWriter(ReplacementFile file, ZlibCompressor compressor, std::vector<SideObjects> sides,
                                 std::optional<PageNumberStamp> stamp)
    : file_(std::move(file)), compressor_(std::move(compressor)), sides_(std::move(sides)), stamp_(stamp) {
  buffer_.reserve(kFlushBytes * 2);
}

std::expected<void, std::string> RasterPdfWriter::add_sheet(const RasterSheet& sheet) {
  assert(next_side_ < sides_.size());
  const SideObjects& objects = sides_[next_side_++];
  assert(count_placed(sheet) == objects.placed);

  std::uint64_t image = objects.first_image;
  for (const RasterCell& cell : sheet.cells) {
    if (!cell.placed()) continue;
    assert(cell.rgb->size() == std::size_t{cell.width_px} * cell.height_px * 3);
    auto compressed = [&] {
      const TimedStep step(&ExportTimings::deflate_s);
      return compressor_.compress(*cell.rgb);
    }();
    if (!compressed) return std::unexpected(compress_failed(compressed.error()));
    if (auto ok = begin_object(image++); !ok) return ok;
    if (auto ok = put(image_head(cell.width_px, cell.height_px, compressed->size())); !ok) return ok;
    if (auto ok = put(*compressed); !ok) return ok;
    if (auto ok = put("\nendstream"); !ok) return ok;
    if (auto ok = end_object(); !ok) return ok;
  }

  const std::string ops = side_operators(sheet, stamp_ ? &*stamp_ : nullptr);
  if (auto ok = put_object(objects.content(), content_head(ops.size()) + ops + "endstream"); !ok) return ok;
  return put_object(objects.page(), page_text(sheet, objects, stamp_.has_value()));
}

std::expected<std::uint64_t, std::string> RasterPdfWriter::finish() {
  assert(next_side_ == sides_.size());
  const std::uint64_t xref_offset = position_;
  if (auto ok = put(xref_table(offsets_)); !ok) return std::unexpected(ok.error());
  if (auto ok = put(trailer_text(offsets_.size(), xref_offset)); !ok) return std::unexpected(ok.error());
  if (auto ok = flush(); !ok) return std::unexpected(ok.error());
  const TimedStep step(&ExportTimings::write_s);
  auto size = file_.sync();
  if (!size) return std::unexpected(write_failed(size.error()));
  return *size;
}

std::expected<void, std::string> RasterPdfWriter::commit() {
  const TimedStep step(&ExportTimings::write_s);
  if (auto ok = file_.commit(); !ok) return std::unexpected(write_failed(ok.error()));
  return {};
}

std::expected<void, std::string> RasterPdfWriter::begin_object(std::uint64_t number) {
  assert(number == offsets_.size() + 1);
  if (position_ > kMaxXrefOffset) {
    return std::unexpected(write_failed("the file outgrows the 10-digit offsets of its cross-reference table"));
  }
  offsets_.push_back(position_);
  return put(object_start(number));
}

std::expected<void, std::string> RasterPdfWriter::end_object() { return put(kObjectEnd); }

std::expected<void, std::string> RasterPdfWriter::put_object(std::uint64_t number, std::string_view text) {
  if (auto ok = begin_object(number); !ok) return ok;
  if (auto ok = put(text); !ok) return ok;
  return end_object();
}

std::expected<void, std::string> RasterPdfWriter::put(std::string_view text) { return put(as_bytes(text)); }

std::expected<void, std::string> RasterPdfWriter::put(std::span<const std::uint8_t> bytes) {
  position_ += bytes.size();
  if (buffer_.size() + bytes.size() < kFlushBytes) {
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {};
  }
  // Large pieces (compressed images) go to the file directly, after what is buffered.
  if (auto ok = flush(); !ok) return ok;
  if (bytes.size() < kFlushBytes) {
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {};
  }
  const TimedStep step(&ExportTimings::write_s);
  if (auto ok = file_.write(bytes); !ok) return std::unexpected(write_failed(ok.error()));
  return {};
}

std::expected<void, std::string> RasterPdfWriter::flush() {
  if (buffer_.empty()) return {};
  const TimedStep step(&ExportTimings::write_s);
  auto ok = file_.write(as_bytes(buffer_));
  buffer_.clear();
  if (!ok) return std::unexpected(write_failed(ok.error()));
  return {};
}

}  // namespace pagora::raster
