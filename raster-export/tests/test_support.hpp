// Helpers shared by the raster export tests: temporary folders, PNG and PDF fixtures,
// a scripted page renderer and checks of written PDF files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "page_renderer.hpp"

namespace pagora::raster::testing_support {

// A fresh folder under the system temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> entries() const;  // file names, sorted

 private:
  std::filesystem::path path_;
};

// A tmpfs of `bytes` over a fresh folder, for writes that run out of space. It is mounted
// in a mount namespace of the process's own, so it never outlives the process; mounting
// needs root, and mounted() is false without it.
class TinyFileSystem {
 public:
  explicit TinyFileSystem(std::size_t bytes);
  ~TinyFileSystem();
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  std::vector<std::string> entries() const { return dir_.entries(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

// `source` mounted over the file `target` in the process's own mount namespace, where a
// rename onto `target` is refused (EBUSY). Needs root; mounted() is false without it.
class BindMount {
 public:
  BindMount(const std::filesystem::path& source, const std::filesystem::path& target);
  ~BindMount();
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path target_;
  bool mounted_ = false;
};

// Sets the process's umask for its lifetime.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskScope() { ::umask(saved_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t saved_;
};

struct Rgb {
  std::uint8_t r, g, b;
};

std::vector<std::uint8_t> solid_rgb(std::uint32_t width, std::uint32_t height, Rgb colour);
// PNG of 8-bit RGB samples.
std::vector<std::uint8_t> encode_png_rgb(const std::vector<std::uint8_t>& rgb, std::uint32_t width,
                                         std::uint32_t height);
// PNG of any colour type (spng's numbering) and bit depth from raw samples.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& samples, std::uint32_t width,
                                     std::uint32_t height, std::uint8_t colour_type, std::uint8_t bit_depth);

// A PNG of 320 by 320 pixels of noise, which does not compress (about 300 KB of image
// data in a PDF).
std::vector<std::uint8_t> noise_png(std::uint32_t seed);

// A renderer that answers from a script and records what it was asked for. Pages
// without a scripted answer render as a small solid PNG whose red level is the index.
class FakeRenderer final : public PageRenderer {
 public:
  pdf_render::RenderPageResult render(std::uint32_t page_index) override;
  std::optional<std::uint32_t> document_page_count() override { return pages_in_document; }

  std::map<std::uint32_t, pdf_render::RenderPageResult> script;
  std::vector<std::uint32_t> calls;
  std::optional<std::uint32_t> pages_in_document;
  std::function<void()> before_render;  // called ahead of every render when set
  std::uint32_t width = 6;
  std::uint32_t height = 8;
};

pdf_render::RenderPageResult blocked_result(std::optional<std::string> message);
pdf_render::RenderPageResult rendered_result(std::optional<std::vector<std::uint8_t>> png);

// A PDF whose pages are filled with one colour each, with a square of a second colour in
// the top left quarter. Sizes in points.
struct TinyPage {
  float width_pt;
  float height_pt;
  Rgb fill;
  Rgb mark;
};
std::vector<std::uint8_t> tiny_pdf(const std::vector<TinyPage>& pages);

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
std::string read_text(const std::filesystem::path& path);
void write_text(const std::filesystem::path& path, const std::string& text);

// Checks the cross-reference table: one 20-byte entry per object, each pointing at
// "{n} 0 obj", startxref pointing at "xref", nothing after "%%EOF\n". Empty when sound.
std::string xref_faults(const std::string& file);

// The inflated data of every image stream, in object order.
std::vector<std::vector<std::uint8_t>> inflated_images(const std::string& file);

// Output of `qpdf --check` when it fails, empty when it passes.
std::string qpdf_faults(const std::filesystem::path& path);

}  // namespace pagora::raster::testing_support
