// Exports a long document 2-up and as a saddle-stitch booklet at both qualities and prints
// wall time, pages per second and peak memory, beside the bare render time of the same
// pages and how the export's time divides between its steps.
//
//   raster_bench [pdf] [page count]
//
// Each configuration runs in a child process of its own: first the bare renders, then the
// export, so that the two are measured close together on a shared machine and the peak
// resident memory is the configuration's own (the bare pass holds one page at a time).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <spng.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pdf_render/session.hpp>

#include "bench_document.hpp"
#include "export_timings.hpp"
#include "page_renderer.hpp"
#include "raster_export/export.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using pagora::ExportQuality;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Figures a child sends back through a pipe.
struct Figures {
  // run_in_child copies this struct through the pipe as raw bytes, so error is a fixed array
  // holding the text itself; a pointer would refer to the child's memory.
  double bare_render = 0;
  double png_encode = 0;  // the engine's PNG settings, re-encoded apart
  double wall = 0;
  pagora::raster::ExportTimings steps;
  std::uint64_t bytes = 0;
  bool ok = false;
  // copy_error truncates to 511 characters plus the terminator.
  char error[512] = {};
};

struct ChildRun {
  Figures figures;
  // Taken from ru_maxrss of the waited child only, which Linux reports in kilobytes.
  long peak_kib = 0;
};

// The child runs body and writes its Figures, then calls _exit so that no atexit handlers or
// inherited stdio buffers run twice. A short read in the parent marks the run as failed.
ChildRun run_in_child(const std::function<Figures()>& body) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const Figures figures = body();
    (void)!write(fds[1], &figures, sizeof figures);
    _exit(0);
  }
  close(fds[1]);
  ChildRun run;
  // If the child dies before writing, the read comes back short and ok is forced to false, so main
  // reports a failure.
  if (read(fds[0], &run.figures, sizeof run.figures) != sizeof run.figures) run.figures.ok = false;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  // wait4 returns the resource usage of this one child, which keeps peak memory separate for each
  // configuration.
  wait4(pid, &status, 0, &usage);
  run.peak_kib = usage.ru_maxrss;
  return run;
}

void copy_error(Figures& figures, const std::string& error) {
  std::snprintf(figures.error, sizeof figures.error, "%s", error.c_str());
}

// Pages 0 to pages-1, laid out two-up in landscape, in normal order or as a saddle stitch.
pagora::RasterExportRequest request_for(std::uint32_t pages, bool saddle, ExportQuality quality) {
  pagora::RasterExportRequest request;
  request.page_indices.resize(pages);
  std::iota(request.page_indices.begin(), request.page_indices.end(), 0u);
  request.layout = pagora::PagoraLayout::TwoUp;
  request.orientation = pagora::PagoraOrientation::Landscape;
  request.page_order = saddle ? pagora::PagoraPageOrder::SaddleStitch : pagora::PagoraPageOrder::Normal;
  request.quality = quality;
  return request;
}

// Time to encode the page again as the engine does: RGBA, level 1, no row filter.
double png_encode_seconds(const std::vector<std::uint8_t>& png) {
  // Decoding to RGBA and reading the header happen before the clock starts, so only the re-encode
  // is timed.
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> decoder(spng_ctx_new(0), spng_ctx_free);
  spng_set_png_buffer(decoder.get(), png.data(), png.size());
  spng_ihdr header{};
  spng_get_ihdr(decoder.get(), &header);
  std::size_t size = 0;
  spng_decoded_image_size(decoder.get(), SPNG_FMT_RGBA8, &size);
  std::vector<std::uint8_t> rgba(size);
  spng_decode_image(decoder.get(), rgba.data(), size, SPNG_FMT_RGBA8, 0);

  const auto start = Clock::now();
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> encoder(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_set_option(encoder.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(encoder.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  spng_set_option(encoder.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
  spng_set_ihdr(encoder.get(), &header);
  spng_encode_image(encoder.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  int error = 0;
  // Frees the buffer that spng hands over, so repeated calls do not accumulate output.
  std::free(spng_get_png_buffer(encoder.get(), &size, &error));
  return seconds_since(start);
}

// In the bare pass each page is rendered alone and its PNG is re-encoded. The first failure
// returns at once with ok still false and a one-based page number, e.g. index 4 is reported as
// "page 5".
Figures measure(const std::vector<std::uint8_t>& pdf, const pagora::RasterExportRequest& request,
                const std::filesystem::path& out) {
  Figures figures;
  // page_count is the number of requested pages, which main may have lowered below the document's
  // count.
  const pdf_render::RenderSession session{.bytes = pdf, .name = std::nullopt,
                                          .page_count = static_cast<std::uint32_t>(request.page_indices.size()),
                                          .platform = pdf_render::RenderPlatform::Desktop};
  const auto purpose = pagora::raster::export_render_purpose(request.quality);
  for (const std::uint32_t page : request.page_indices) {
    const auto start = Clock::now();
    const auto result = pdf_render::render_session_page(session, page, purpose);
    figures.bare_render += seconds_since(start);
    if (result.blocked || !result.png) {
      copy_error(figures, "page " + std::to_string(page + 1) + ": " + result.message.value_or("no image"));
      return figures;
    }
    figures.png_encode += png_encode_seconds(*result.png);
  }

  // figures.steps is handed to the timings scope before the export starts, and print later divides
  // wall time by these steps.
  const pagora::raster::ScopedExportTimings counting(figures.steps);
  const auto start = Clock::now();
  auto summary = pagora::export_raster_pdf(pdf, request, out);
  figures.wall = seconds_since(start);
  figures.ok = summary.has_value();
  if (summary) figures.bytes = summary->byte_len;
  else copy_error(figures, summary.error());
  // Every configuration writes to the same path, so the file is removed after each one.
  std::filesystem::remove(out);
  return figures;
}

void print(const char* name, std::uint32_t pages, const ChildRun& run) {
  const Figures& f = run.figures;
  const auto& s = f.steps;
  // Whatever the four counted steps do not cover: wall 10 s with 7 s of steps leaves rest 3 s,
  // shown as 30%.
  const double rest = f.wall - s.render_s - s.png_decode_s - s.deflate_s - s.write_s;
  const auto share = [&](double seconds) { return 100 * seconds / f.wall; };
  std::printf("%-24s %7.2f s  %6.1f pages/s  peak %6.1f MiB  file %6.1f MiB\n", name, f.wall, pages / f.wall,
              run.peak_kib / 1024.0, f.bytes / 1048576.0);
  // A ratio above 1 means the export takes longer than rendering the same pages alone.
  std::printf("  bare render %.2f s, export / bare render %.2f\n", f.bare_render, f.wall / f.bare_render);
  std::printf("  ms/page: render %.1f (of it PNG encode about %.1f), PNG decode %.1f, deflate %.1f, write %.1f, "
              "rest %.1f\n",
              1e3 * s.render_s / pages, 1e3 * f.png_encode / pages, 1e3 * s.png_decode_s / pages,
              1e3 * s.deflate_s / pages, 1e3 * s.write_s / pages, 1e3 * rest / pages);
  std::printf("  share:   render %.0f%% (PNG encode about %.0f%%), PNG decode %.0f%%, deflate %.0f%%, write %.0f%%, "
              "rest %.0f%%\n\n",
              share(s.render_s), share(f.png_encode), share(s.png_decode_s), share(s.deflate_s), share(s.write_s),
              share(rest));
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path pdf_path = argc > 1 ? argv[1] : pagora::bench::default_bench_document();
  const auto document = pagora::bench::read_bench_document(pdf_path);
  if (!document) return 1;
  const std::vector<std::uint8_t>& pdf = *document;
  // Counted in a child too, so that the parent never loads PDFium before forking.
  const ChildRun counted = run_in_child([&] {
    Figures figures;
    auto session = pdf_render::open_render_session(pdf, std::nullopt, pdf_render::RenderPlatform::Desktop);
    figures.ok = session.has_value();
    // The bytes field carries the page count back to the parent.
    if (session) figures.bytes = session->page_count;
    else copy_error(figures, session.error().message);
    return figures;
  });
  if (!counted.figures.ok) {
    std::fprintf(stderr, "cannot open %s: %s\n", pdf_path.c_str(), counted.figures.error);
    return 1;
  }
  auto pages = static_cast<std::uint32_t>(counted.figures.bytes);
  // A second argument can only lower the count: with a 352-page document, 50 gives 50 and 1,000
  // keeps 352.
  if (argc > 2) pages = std::min<std::uint32_t>(pages, static_cast<std::uint32_t>(std::stoul(argv[2])));
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "raster_bench_out.pdf";
  std::printf("%s: %u pages, one thread\n\n", pdf_path.c_str(), pages);

  for (const ExportQuality quality : {ExportQuality::Standard, ExportQuality::High}) {
    for (const bool saddle : {false, true}) {
      const auto request = request_for(pages, saddle, quality);
      // Each of the four configurations gets a fresh child, so one configuration's memory peak
      // cannot inflate the next.
      const ChildRun run = run_in_child([&] { return measure(pdf, request, out); });
      if (!run.figures.ok) {
        std::fprintf(stderr, "failed: %s\n", run.figures.error);
        return 1;
      }
      const std::string name = std::string(saddle ? "saddle stitch" : "2-up") + ", " +
                               (quality == ExportQuality::High ? "high" : "standard");
      print(name.c_str(), pages, run);
    }
  }
  return 0;
}
