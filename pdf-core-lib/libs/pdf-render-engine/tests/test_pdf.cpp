#include "test_pdf.hpp"

#include <spng.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace pdf_render::testing_support {
namespace {

std::string number(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

// Objects 1 (catalog) and 2 (pages) followed by `page_objects`; offsets from the byte count.
std::vector<std::uint8_t> assemble(const std::string& kids, std::uint32_t count,
                                   const std::vector<std::string>& page_objects) {
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  for (const auto& page : page_objects) object(page);
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (auto offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return {out.begin(), out.end()};
}

}  // namespace

std::vector<std::uint8_t> make_pdf(const std::vector<PageBox>& pages) {
  std::string kids;
  std::vector<std::string> objects;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    kids += (i ? " " : "") + std::to_string(i + 3) + " 0 R";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pages[i].width_pt) + " " +
                      number(pages[i].height_pt) + "] >>");
  }
  return assemble(kids, static_cast<std::uint32_t>(pages.size()), objects);
}

std::vector<std::uint8_t> make_pdf_with_page_count(std::uint32_t count, PageBox box) {
  std::string kids;
  kids.reserve(std::size_t{count} * 10);
  std::vector<std::string> objects(count, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(box.width_pt) +
                                              " " + number(box.height_pt) + "] >>");
  for (std::uint32_t i = 0; i < count; ++i) kids += (i ? " " : "") + std::to_string(i + 3) + " 0 R";
  return assemble(kids, count, objects);
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path corpus_file(const std::string& name) { return std::filesystem::path(PAGORA_CORPUS_DIR) / name; }

PngHeader png_header(const std::vector<std::uint8_t>& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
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
  if (spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0) return {};
  return pixels;
}

std::string test_name(const char* label) {
  std::string name = label;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace pdf_render::testing_support
