/*
 * Runs one renderer candidate against the workspace and checks the file it leaves.
 * run_renderer_candidate builds the arguments for a sizing. run_renderer_once removes the old
 * output, starts the program and collects its stderr; on success it hands the output path to
 * read_renderer_output. That function reads the file under the byte budget and takes the image
 * size from its header. For pdftoppm-style candidates, an image over the edge leads to up to two
 * more runs, each replacing the previous result.
 */
#include "external/renderer_run.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "external/child_process.hpp"
#include "external/external_renderers.hpp"
#include "pagora/support/os_error.hpp"
#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

using pagora::support::os_error_text;
using pagora::support::UniqueFd;

namespace {

// A renderer's diagnostic is a few lines; the rest of a flood is read and dropped.
constexpr std::size_t kStderrCap = 1 << 20;
// The output file must begin with exactly these eight bytes.
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The caller must ensure four bytes exist at `at`; read_renderer_output calls it only after its
// 24-byte check.
std::uint32_t big_endian_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::string unreadable(int error) { return "Renderer output was not readable: " + os_error_text(error); }

std::string over_budget(std::uint64_t length, std::uint64_t budget) {
  return "Rendered output is " + std::to_string(length) + " bytes, above the " + std::to_string(budget) +
         " byte budget.";
}

bool within_edge(const RendererPng& png, std::uint32_t max_edge_px) {
  return png.width_px <= max_edge_px && png.height_px <= max_edge_px;
}

// Over the edge by no more than the pixel a rounded-up side adds.
bool a_pixel_over_edge(const RendererPng& png, std::uint32_t max_edge_px) {
  // Widened to 64 bits so an edge of UINT32_MAX does not wrap. With edge 1000, 1001 x 1000 is a
  // pixel over, 1000 x 1000 is within, and 1002 x 900 is neither.
  const std::uint64_t limit = std::uint64_t{max_edge_px} + 1;
  return !within_edge(png, max_edge_px) && png.width_px <= limit && png.height_px <= limit;
}

std::string outside_edge(const RendererPng& png, std::uint32_t max_edge_px) {
  return "Rendered output is " + std::to_string(png.width_px) + " x " + std::to_string(png.height_px) +
         " pixels, above the " + std::to_string(max_edge_px) + " pixel edge.";
}

// One start of the program; its earlier output file is removed first.
std::expected<RendererPng, std::string> run_renderer_once(const RenderWorkspace& workspace,
                                                          const RendererCandidate& candidate,
                                                          const std::vector<std::string>& args,
                                                          std::uint64_t byte_budget) {
  const auto output = renderer_output_file(candidate, workspace.root());
  // An earlier candidate's or run's file must not pass for this one's output.
  ::unlink(output.c_str());
  auto finished = run_collecting_stderr(candidate.command, args, kStderrCap);
  // A program that could not be started is reported with its errno text, apart from one that ran
  // and failed.
  if (!finished) {
    return std::unexpected("Failed to launch " + std::string(style_name(candidate)) + ": " +
                           os_error_text(finished.error()));
  }
  // Any exit other than status 0, including death by a signal, is described from the captured
  // stderr.
  if (!finished->succeeded()) return std::unexpected(describe_renderer_exit(style_name(candidate), finished->stderr_bytes));
  return read_renderer_output(output, byte_budget);
}

}  // namespace

std::expected<RendererPng, std::string> read_renderer_output(const std::filesystem::path& file,
                                                             std::uint64_t byte_budget) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::unexpected(unreadable(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(unreadable(errno));
  // Only a regular file's st_size is relied on, and an oversized one fails before any byte is
  // read.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > byte_budget) {
    return std::unexpected(over_budget(static_cast<std::uint64_t>(info.st_size), byte_budget));
  }
  RendererPng png;
  if (S_ISREG(info.st_mode)) png.bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::array<std::uint8_t, 1 << 16> block;
  for (;;) {
    const ssize_t n = ::read(fd.get(), block.data(), block.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(unreadable(errno));
    }
    if (n == 0) break;
    png.bytes.insert(png.bytes.end(), block.begin(), block.begin() + n);
    // Checked after every block, so a source of any kind stops once past the budget, holding at
    // most the budget plus one 64 KiB block.
    if (png.bytes.size() > byte_budget) return std::unexpected(over_budget(png.bytes.size(), byte_budget));
  }
  // 24 bytes is the least that covers the signature and the two 4-byte fields read below.
  if (png.bytes.size() < 24 || !std::equal(kPngSignature.begin(), kPngSignature.end(), png.bytes.begin())) {
    return std::unexpected("Renderer output is not a PNG image.");
  }
  // Width is read big-endian from offset 16 and height from offset 20.
  png.width_px = big_endian_u32(png.bytes, 16);
  png.height_px = big_endian_u32(png.bytes, 20);
  if (png.width_px == 0 || png.height_px == 0) return std::unexpected("Renderer output PNG has invalid dimensions.");
  return png;
}

std::expected<RendererPng, std::string> run_renderer_candidate(const RenderWorkspace& workspace,
                                                               const RendererCandidate& candidate,
                                                               std::uint32_t page_index, std::uint32_t dpi,
                                                               std::uint32_t max_edge_px, std::uint64_t byte_budget) {
  // page_index + 1 is computed in 64 bits, so the largest uint32 index does not wrap to page 0.
  auto run = [&](RendererSizing sizing) {
    return run_renderer_once(workspace, candidate,
                             renderer_arguments(candidate, workspace.root(), workspace.input_pdf(),
                                                std::uint64_t{page_index} + 1, dpi, max_edge_px, sizing),
                             byte_budget);
  };
  // For example, with edge 1000, a pdftoppm first run that returns 1001 x 1001 is run again scaled
  // to 1000. If that returns 1001 x 1000, it runs a third time cut at 1000. An error from any run
  // ends the sequence with that error.
  auto png = run(RendererSizing::AtResolution);
  // mutool-style candidates run only once, since their -w and -h already bound the image.
  if (png && !within_edge(*png, max_edge_px) && !candidate.mutool_style) {
    png = run(RendererSizing::ScaledToEdge);
    if (png && a_pixel_over_edge(*png, max_edge_px)) png = run(RendererSizing::ScaledToEdgeCut);
  }
  // An image still over the edge after the last run is a failure, which lets the caller move on to
  // the next candidate.
  if (png && !within_edge(*png, max_edge_px)) return std::unexpected(outside_edge(*png, max_edge_px));
  return png;
}

}  // namespace pdf_render
