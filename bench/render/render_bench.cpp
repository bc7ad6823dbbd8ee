// Milliseconds per page for each render purpose: PDFium (bound afresh per page, as the engine
// does; split into drawing and PNG encoding) and each external renderer forced alone, on the
// same pages. Usage: pdf_render_bench [pdf] [first page] [page count].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pdf_render/render_contract.hpp>

#include "bench_document.hpp"
#include "engine/engine.hpp"
#include "engine/pdfium_page_pixels.hpp"
#include "external/external_renderers.hpp"
#include "png/png_encoder.hpp"

namespace {

using namespace pdf_render;
using Clock = std::chrono::steady_clock;

double elapsed_ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The viewport is sized from the purpose's maximum edge, and the target kind is taken from the
// same limits.
RenderRequest request_for(std::uint32_t index, const RenderPurposeLimits& limits) {
  RenderRequest request;
  request.target_kind = limits.target_kind;
  request.page_index = index;
  request.viewport = viewport_for_max_edge(limits.max_edge_px);
  return request;
}

struct Figures {
  double ms_per_page = 0;
  double kib_per_page = 0;
  int failures = 0;
};

// `render` returns the PNG length, or 0 on failure.
template <typename Render>
Figures measure(std::uint32_t first, std::uint32_t count, Render render) {
  Figures figures;
  std::uint64_t bytes = 0;
  const auto start = Clock::now();
  for (std::uint32_t i = first; i < first + count; ++i) {
    const std::uint64_t length = render(i);
    if (length == 0) ++figures.failures;
    bytes += length;
  }
  figures.ms_per_page = elapsed_ms(start) / count;
  figures.kib_per_page = double(bytes) / 1024.0 / count;
  return figures;
}

Figures external(const std::vector<std::uint8_t>& pdf, const RenderPurposeLimits& limits, std::uint32_t first,
                 std::uint32_t count, const char* forced) {
  // The first candidate wins when it succeeds: FOLVIO_PDF_RENDERER=mutool puts mutool first,
  // an unset variable puts pdftoppm first.
  if (forced != nullptr) {
    ::setenv("FOLVIO_PDF_RENDERER", forced, 1);
  } else {
    ::unsetenv("FOLVIO_PDF_RENDERER");
  }
  // Each call reads the variable set above, which stays set in this process until the next call to
  // external.
  return measure(first, count, [&](std::uint32_t i) -> std::uint64_t {
    auto outcome = render_with_external_renderers(pdf, request_for(i, limits), limits.dpi, limits.png_byte_budget);
    return outcome ? outcome->png.size() : 0;
  });
}

}  // namespace

// The defaults are first 10 and count 10, printed one-based as pages 11 to 20.
int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : pagora::bench::default_bench_document().native();
  const std::uint32_t first = argc > 2 ? std::uint32_t(std::strtoul(argv[2], nullptr, 10)) : 10;
  const std::uint32_t count = argc > 3 ? std::uint32_t(std::strtoul(argv[3], nullptr, 10)) : 10;
  const auto document = pagora::bench::read_bench_document(path);
  if (!document) return 1;
  // Checked after the document is read, so an unreadable path is reported first.
  if (count == 0) {
    std::fprintf(stderr, "the page count must be at least 1\n");
    return 1;
  }
  const std::vector<std::uint8_t>& pdf = *document;
  std::printf("%s, pages %u to %u, one thread, ms per page (PNG KiB per page)\n", path.c_str(), first + 1,
              first + count);
  std::printf("%-15s %9s %9s %9s %15s %15s %9s %9s\n", "purpose", "pdfium", "draw", "encode", "pdftoppm", "mutool",
              "pdftoppm/", "mutool/");

  const char* const names[] = {"thumbnail", "reading_page", "export_standard", "export_high"};
  // p runs from 0 to 3, cast straight to RenderPurpose, and names[p] labels each row in that same
  // order.
  for (int p = 0; p < 4; ++p) {
    const RenderPurposeLimits limits = purpose_limits(static_cast<RenderPurpose>(p));
    const Figures pdfium = measure(first, count, [&](std::uint32_t i) -> std::uint64_t {
      auto outcome = engine_render_page(pdf, request_for(i, limits), limits.dpi, limits.png_byte_budget);
      return outcome ? outcome->png.size() : 0;
    });

    // A second pass splits PDFium time into drawing and PNG encoding. A failed draw skips the
    // encode, yet both totals are still divided by the full count.
    double draw_ms = 0, encode_ms = 0;
    for (std::uint32_t i = first; i < first + count; ++i) {
      auto start = Clock::now();
      auto pixels = draw_page_with_pdfium(pdf, request_for(i, limits), limits.dpi, default_engine_backends().bind);
      draw_ms += elapsed_ms(start);
      if (!pixels) continue;
      start = Clock::now();
      auto png = encode_png_rgba(pixels->rgba, pixels->width, pixels->height);
      encode_ms += elapsed_ms(start);
    }

    // nullptr unsets the variable, which puts pdftoppm first.
    const Figures pdftoppm = external(pdf, limits, first, count, nullptr);
    const Figures mutool = external(pdf, limits, first, count, "mutool");
    // The last two columns are the external time divided by PDFium's, so a value above 1 means the
    // external renderer was slower.
    std::printf("%-15s %9.1f %9.1f %9.1f %7.1f (%5.0f) %7.1f (%5.0f) %8.2fx %8.2fx\n", names[p], pdfium.ms_per_page,
                draw_ms / count, encode_ms / count, pdftoppm.ms_per_page, pdftoppm.kib_per_page, mutool.ms_per_page,
                mutool.kib_per_page, pdftoppm.ms_per_page / pdfium.ms_per_page,
                mutool.ms_per_page / pdfium.ms_per_page);
    if (pdfium.failures + pdftoppm.failures + mutool.failures > 0) {
      std::printf("  failures: pdfium %d, pdftoppm %d, mutool %d\n", pdfium.failures, pdftoppm.failures,
                  mutool.failures);
    }
    std::printf("  pdfium PNG %.0f KiB per page\n", pdfium.kib_per_page);
  }
  return 0;
}
