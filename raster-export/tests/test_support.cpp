/*
 * Helpers for the raster export tests. TempDir owns a random directory that is deleted when it is
 * destroyed. TinyFileSystem and BindMount first move the process into its own mount namespace,
 * once per process, and then mount over a path, so tests can fill a small tmpfs or swap a
 * directory. encode_png, noise_png and FakeRenderer produce scripted or deterministic render
 * results. tiny_pdf builds input documents. xref_faults, inflated_images and qpdf_faults inspect a
 * written PDF and return empty text or empty data when something is wrong.
 */
#include "test_support.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include <sched.h>
#include <spng.h>
#include <sys/mount.h>
#include <zlib.h>

#include "pdf_writer.hpp"

namespace pagora::raster::testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device entropy;
  // The name joins two random_device draws under the system temp directory.
  path_ = fs::temp_directory_path() / ("raster-export-test-" + std::to_string(entropy()) + std::to_string(entropy()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  // directory_iterator order is unspecified, so names are sorted to give tests a stable list.
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

bool in_own_mount_namespace() {
  // The static local means unshare runs only once, and its result is reused by every later mount.
  // Marking / recursively private keeps the test mounts out of the parent namespace. If either
  // step fails, every mount helper reports that nothing was mounted.
  static const bool entered =
      ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return entered;
}

}  // namespace

TinyFileSystem::TinyFileSystem(std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  // The tmpfs, capped at the given byte size, covers the TempDir's own path. mounted_ records
  // whether the mount succeeded, so the destructor only unmounts what this object mounted.
  mounted_ = in_own_mount_namespace() &&
             ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

TinyFileSystem::~TinyFileSystem() {
  // Runs before the dir_ member is destroyed, so the mount is gone before its directory is
  // removed. MNT_DETACH unmounts lazily even if files are still open.
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

BindMount::BindMount(const fs::path& source, const fs::path& target) : target_(target) {
  mounted_ = in_own_mount_namespace() && ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

BindMount::~BindMount() {
  if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
}

std::vector<std::uint8_t> solid_rgb(std::uint32_t width, std::uint32_t height, Rgb colour) {
  // The size is computed in size_t, so width × height × 3 cannot wrap in 32 bits.
  std::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = colour.r;
    rgb[i + 1] = colour.g;
    rgb[i + 2] = colour.b;
  }
  return rgb;
}

std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& samples, std::uint32_t width,
                                     std::uint32_t height, std::uint8_t colour_type, std::uint8_t bit_depth) {
  // The unique_ptr frees the encoder context on every exit, including the throw.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = width;
  header.height = height;
  header.bit_depth = bit_depth;
  header.color_type = colour_type;
  spng_set_ihdr(ctx.get(), &header);
  if (spng_encode_image(ctx.get(), samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    throw std::runtime_error("test PNG encoding failed");
  }
  std::size_t size = 0;
  int error = 0;
  void* data = spng_get_png_buffer(ctx.get(), &size, &error);
  // The encoded buffer is copied into a vector and then released with free.
  std::vector<std::uint8_t> png(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  std::free(data);
  return png;
}

std::vector<std::uint8_t> encode_png_rgb(const std::vector<std::uint8_t>& rgb, std::uint32_t width,
                                         std::uint32_t height) {
  return encode_png(rgb, width, height, SPNG_COLOR_TYPE_TRUECOLOR, 8);
}

std::vector<std::uint8_t> noise_png(std::uint32_t seed) {
  constexpr std::uint32_t kEdge = 320;
  std::vector<std::uint8_t> rgb(kEdge * kEdge * 3);
  std::uint32_t state = seed;
  // A linear congruential step per byte, taking the top 8 bits, so the same seed always gives the
  // same 320 × 320 image.
  for (auto& byte : rgb) byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  return encode_png_rgb(rgb, kEdge, kEdge);
}

pdf_render::RenderPageResult blocked_result(std::optional<std::string> message) {
  pdf_render::RenderPageResult result;
  result.blocked = true;
  // A blocked result with PixelEngineFailed and an optional message; nullopt tests the fallback
  // error text.
  result.blocker = pdf_render::RenderBlocker::PixelEngineFailed;
  result.message = std::move(message);
  return result;
}

pdf_render::RenderPageResult rendered_result(std::optional<std::vector<std::uint8_t>> png) {
  pdf_render::RenderPageResult result;
  // Only png is set. Passing nullopt models a render that reports success with no bytes.
  result.png = std::move(png);
  return result;
}

pdf_render::RenderPageResult FakeRenderer::render(std::uint32_t page_index) {
  // The hook runs before the call is logged, and scripted pages are logged too. A page with no
  // script entry gets a solid image whose red channel is the page index, truncated to 8 bits.
  if (before_render) before_render();
  calls.push_back(page_index);
  if (auto it = script.find(page_index); it != script.end()) return it->second;
  const Rgb colour{static_cast<std::uint8_t>(page_index), 0x40, 0x80};
  return rendered_result(encode_png_rgb(solid_rgb(width, height, colour), width, height));
}

std::vector<std::uint8_t> tiny_pdf(const std::vector<TinyPage>& pages) {
  using testing_pdf::pdf_number;
  using testing_pdf::pdf_ref;
  const auto colour = [](Rgb c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f rg", c.r / 255.0, c.g / 255.0, c.b / 255.0);
    return std::string(text);
  };
  testing_pdf::PdfWriter pdf;
  // The catalog and page tree are reserved first, so each page leaf can name its parent before the
  // tree is written.
  const std::uint32_t catalog = pdf.reserve();
  const std::uint32_t tree = pdf.reserve();
  std::string kids;
  for (const TinyPage& page : pages) {
    char body[256];
    // Fills the whole page, then paints the mark over a rectangle at x 0, y h/2 with size w/2 by
    // h/2: the top-left quarter, since PDF y runs upward.
    std::snprintf(body, sizeof body, "%s 0 0 %.2f %.2f re f %s 0 %.2f %.2f %.2f re f", colour(page.fill).c_str(),
                  page.width_pt, page.height_pt, colour(page.mark).c_str(), page.height_pt / 2, page.width_pt / 2,
                  page.height_pt / 2);
    const std::uint32_t content = pdf.add(testing_pdf::pdf_stream("", body));
    const std::uint32_t leaf = pdf.add("<< /Type /Page /Parent " + pdf_ref(tree) + " /MediaBox [0 0 " +
                                       pdf_number(page.width_pt) + " " + pdf_number(page.height_pt) +
                                       "] /Resources << >> /Contents " + pdf_ref(content) + " >>");
    kids += (kids.empty() ? "" : " ") + pdf_ref(leaf);
  }
  pdf.write(catalog, "<< /Type /Catalog /Pages " + pdf_ref(tree) + " >>");
  pdf.write(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  // The catalog object is passed as the document root.
  const std::string file = std::move(pdf).finish(catalog);
  return {file.begin(), file.end()};
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file leaves the stream failed, so the result is empty.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& path) {
  const auto bytes = read_file(path);
  return {bytes.begin(), bytes.end()};
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Checks a single classic xref subsection that starts at object 0. Problems are collected as ";
// "-separated text, a missing startxref or a misplaced table ends the check early, and an empty
// result means no fault was found.
std::string xref_faults(const std::string& file) {
  std::ostringstream faults;
  const std::string eof = "%%EOF\n";
  if (file.size() < eof.size() || file.compare(file.size() - eof.size(), eof.size(), eof) != 0) {
    faults << "file does not end with %%EOF and a line feed; ";
  }
  const std::size_t startxref = file.rfind("startxref\n");
  if (startxref == std::string::npos) return "no startxref";
  // The offset of 10 skips "startxref\n", and stoull stops at the next line feed.
  const std::size_t xref = std::stoull(file.substr(startxref + 10));
  if (file.compare(xref, 7, "xref\n0 ") != 0) return "startxref does not point at the table";
  const std::size_t count_end = file.find('\n', xref + 7);
  const std::size_t count = std::stoull(file.substr(xref + 7, count_end - xref - 7));
  const std::size_t entries = count_end + 1;
  // Entry 0 must be the standard free-list head.
  if (file.compare(entries, 20, "0000000000 65535 f \n") != 0) faults << "bad free entry; ";
  for (std::size_t n = 1; n < count; ++n) {
    const std::string entry = file.substr(entries + 20 * n, 20);
    if (entry.size() != 20 || entry.compare(10, 10, " 00000 n \n") != 0) {
      faults << "entry " << n << " is not 20 bytes; ";
      continue;
    }
    // Each in-use entry's offset must land on "n 0 obj\n" for its own number n.
    const std::size_t offset = std::stoull(entry.substr(0, 10));
    const std::string head = std::to_string(n) + " 0 obj\n";
    if (file.compare(offset, head.size(), head) != 0) faults << "entry " << n << " misses its object; ";
  }
  // With count 3, entries 0 to 2 take 60 bytes and the trailer must begin right after them.
  if (file.compare(entries + 20 * count, 8, "trailer\n") != 0) faults << "table is not followed by the trailer; ";
  return faults.str();
}

std::vector<std::vector<std::uint8_t>> inflated_images(const std::string& file) {
  std::vector<std::vector<std::uint8_t>> images;
  const std::string marker = "/Subtype /Image ";
  for (std::size_t at = file.find(marker); at != std::string::npos; at = file.find(marker, at + 1)) {
    // Takes the first /Length and stream start after each image marker.
    const std::size_t length_at = file.find("/Length ", at) + 8;
    const std::size_t length = std::stoull(file.substr(length_at));
    const std::size_t data = file.find(">>\nstream\n", length_at) + 10;
    std::vector<std::uint8_t> out(1u << 16);
    int rc = Z_BUF_ERROR;
    uLongf size = 0;
    // The buffer grows fourfold before each try, from 256 KiB, while zlib reports it too small, up
    // to 1 GiB.
    while (rc == Z_BUF_ERROR && out.size() < (1u << 30)) {
      out.resize(out.size() * 4);
      size = out.size();
      rc = uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(file.data() + data), length);
    }
    if (rc != Z_OK) {
      // A failed image still adds an empty entry, so indices match the order of the image objects.
      images.emplace_back();
      continue;
    }
    out.resize(size);
    images.push_back(std::move(out));
    // If the stream does not end exactly Length bytes later, the image is cleared to show the
    // mismatch.
    if (file.compare(data + length, 10, "\nendstream") != 0) images.back().clear();
  }
  return images;
}

std::string qpdf_faults(const fs::path& path) {
  // Runs qpdf --check through the shell, with stderr merged into the captured output.
  const std::string command = "qpdf --check '" + path.string() + "' 2>&1";
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "cannot run qpdf";
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  // release hands the stream back before pclose, so the unique_ptr does not close it a second
  // time.
  const int status = pclose(pipe.release());
  // Exit status 0 gives empty text; a failure with no output still gives a non-empty message.
  return status == 0 ? std::string() : output.empty() ? "qpdf failed" : output;
}

}  // namespace pagora::raster::testing_support
