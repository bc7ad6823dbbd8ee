/*
 * Counts a PDF's pages through a freshly bound PDFium, reporting each failure as a blocked result
 * built on a fixed validation request; the overload without a binder uses the default backends.
 */
#include <string>

#include "../pdfium/pdfium_document.hpp"
#include "engine.hpp"

namespace pdf_render {
namespace {

// Every counting failure carries this request: validation platform, snapshot target, page 0, edge
// 1.
RenderRequest count_request() {
  RenderRequest request;
  request.platform = RenderPlatform::Validation;
  request.target_kind = RenderTargetKind::ValidationSnapshot;
  request.page_index = 0;
  request.viewport = viewport_for_max_edge(1);
  return request;
}

std::unexpected<EngineBlocked> count_blocked(RenderBlocker blocker, std::optional<std::string> engine,
                                             const std::string& message) {
  return std::unexpected(engine_blocked_result(count_request(), blocker, std::move(engine), message));
}

}  // namespace

std::expected<std::uint16_t, EngineBlocked> engine_count_pages(std::span<const std::uint8_t> pdf,
                                                               const PdfiumBinder& bind) {
  // Checked before binding, so empty input never loads PDFium and names no engine.
  if (pdf.empty()) return count_blocked(RenderBlocker::DocumentNotOpen, std::nullopt, "PDF bytes are empty.");
  auto pdfium = bind();
  if (!pdfium) {
    return count_blocked(RenderBlocker::PixelEngineUnavailable, "pdfium", "PDFium is unavailable: " + pdfium.error());
  }
  auto document = load_pdfium_document(pdfium->api(), pdf);
  if (!document) {
    return count_blocked(RenderBlocker::PixelEngineFailed, "pdfium",
                         "PDFium could not open the PDF bytes: " + document.error());
  }
  const int count = document->page_count();
  // A negative count from PDFium is reported as zero pages, not as a failure.
  if (count < 0) return 0;
  // Count is non-negative here, so the unsigned cast keeps its value; 65536 pages is blocked,
  // 65535 passes.
  if (static_cast<std::uint32_t>(count) > kMaxPageCount) {
    return count_blocked(RenderBlocker::PixelEngineFailed, "pdfium",
                         "The PDF has " + std::to_string(count) + " pages; at most " +
                             std::to_string(kMaxPageCount) + " pages are supported.");
  }
  return static_cast<std::uint16_t>(count);
}

std::expected<std::uint16_t, EngineBlocked> engine_count_pages(std::span<const std::uint8_t> pdf) {
  return engine_count_pages(pdf, default_engine_backends().bind);
}

}  // namespace pdf_render
