/*
 * Writes small PDFs through PdfWriter and reads back rendered PNGs for the render tests. Each
 * maker builds its page dictionaries as text and passes them to assemble, which adds the catalog
 * and page tree first so that pages start at object 3, then finishes the file from the catalog.
 * png_header and decode_png_rgba inspect the output, and test_name turns case labels into names
 * googletest accepts.
 */
#include "test_pdf.hpp"

#include <spng.h>

#include <cctype>
#include <memory>

#include "pdf_writer.hpp"

namespace pdf_render::testing_support {
namespace {

std::string number(double value) { return pagora::testing_pdf::pdf_number(value); }

// Objects 1 (catalog) and 2 (pages) followed by `page_objects`.
std::vector<std::uint8_t> assemble(const std::string& kids, std::uint32_t count,
                                   const std::vector<std::string>& page_objects) {
  pagora::testing_pdf::PdfWriter pdf;
  // The catalog and page tree are added before any page, which is why page i is referenced as
  // object i + 3.
  const std::uint32_t catalog = pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  for (const auto& page : page_objects) pdf.add(page);
  const std::string out = std::move(pdf).finish(catalog);
  return {out.begin(), out.end()};
}

}  // namespace

std::vector<std::uint8_t> make_pdf(const std::vector<PageBox>& pages) {
  std::string kids;
  std::vector<std::string> objects;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // For two pages, kids becomes "3 0 R 4 0 R".
    kids += (i ? " " : "") + std::to_string(i + 3) + " 0 R";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pages[i].width_pt) + " " +
                      number(pages[i].height_pt) + "] >>");
  }
  return assemble(kids, static_cast<std::uint32_t>(pages.size()), objects);
}

std::vector<std::uint8_t> make_pdf_with_page_count(std::uint32_t count, PageBox box) {
  std::string kids;
  // Reserves about ten characters per reference; "1003 0 R" plus a space is nine.
  kids.reserve(std::size_t{count} * 10);
  // Every page gets the same dictionary text, but each is still added as its own object.
  std::vector<std::string> objects(count, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(box.width_pt) +
                                              " " + number(box.height_pt) + "] >>");
  for (std::uint32_t i = 0; i < count; ++i) kids += (i ? " " : "") + std::to_string(i + 3) + " 0 R";
  return assemble(kids, count, objects);
}

std::vector<std::uint8_t> make_pdf_with_crop_box(PageBox media, const std::array<double, 4>& crop_box) {
  return assemble("3 0 R", 1,
                  {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(media.width_pt) + " " +
                   number(media.height_pt) + "] /CropBox [" + number(crop_box[0]) + " " + number(crop_box[1]) + " " +
                   number(crop_box[2]) + " " + number(crop_box[3]) + "] >>"});
}

PngHeader png_header(const std::vector<std::uint8_t>& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 33 bytes cover the 8-byte signature and the whole IHDR chunk: 4 length, 4 type, 13 data and 4
  // CRC bytes. Width sits at offset 16, height at 20, bit depth at 24 and colour type at 25.
  if (png.size() < 33 || !std::equal(kSignature, kSignature + 8, png.begin())) return {};
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
           std::uint32_t(png[at + 3]);
  };
  return {be32(16), be32(20), png[24], png[25]};
}

std::vector<std::uint8_t> decode_png_rgba(const std::vector<std::uint8_t>& png) {
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx || spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0) return {};
  std::size_t size = 0;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return {};
  std::vector<std::uint8_t> pixels(size);
  // A failure in setup, sizing or decoding returns an empty vector.
  if (spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0) return {};
  return pixels;
}

std::string test_name(const char* label) {
  std::string name = label;
  for (char& ch : name) {
    // For example, "empty, first" becomes "empty__first"; the cast keeps isalnum defined for bytes
    // above 127.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace pdf_render::testing_support
