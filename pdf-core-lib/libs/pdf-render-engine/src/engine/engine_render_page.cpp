/*
 * Renders one page to a PNG. PDFium draws the pixels, the PNG encoder packs them, and the size is
 * checked against the byte budget. Engine-kind binding or drawing failures hand over to the
 * fallback renderer.
 */
#include <string>

#include "../png/png_encoder.hpp"
#include "engine.hpp"
#include "pdfium_page_pixels.hpp"

namespace pdf_render {
namespace {

// Only an unbindable PDFium or a PDFium failure falls back; empty bytes and a missing page are
// returned as they are.
bool falls_back(RenderBlocker blocker) {
  return blocker == RenderBlocker::PixelEngineUnavailable || blocker == RenderBlocker::PixelEngineFailed;
}

}  // namespace

EngineOutcome engine_render_page(std::span<const std::uint8_t> pdf, const RenderRequest& request, std::uint32_t dpi,
                                 std::uint64_t byte_budget, const EngineBackends& backends) {
  // Empty bytes are refused before either engine is tried.
  if (pdf.empty()) {
    return std::unexpected(
        engine_blocked_result(request, RenderBlocker::DocumentNotOpen, std::nullopt, "PDF bytes are empty."));
  }

  auto pixels = draw_page_with_pdfium(pdf, request, dpi, backends.bind);
  if (!pixels) {
    // PDFium's part is discarded whole: the fallback's outcome stands alone.
    if (falls_back(pixels.error().blocker)) return backends.fallback(pdf, request, dpi, byte_budget);
    return std::unexpected(std::move(pixels.error()));
  }

  auto png = encode_png_rgba(pixels->rgba, pixels->width, pixels->height);
  if (!png) {
    return std::unexpected(engine_blocked_result(request, RenderBlocker::OutputInvalid, "pdfium",
                                                 "PDFium PNG encoding failed: " + png.error()));
  }
  // The budget is inclusive: with a budget of 1048576 bytes, a 1048576-byte PNG passes and 1048577
  // is blocked.
  if (png->size() > byte_budget) {
    return std::unexpected(engine_blocked_result(request, RenderBlocker::MemoryBudgetExceeded, "pdfium",
                                                 "Rendered output is " + std::to_string(png->size()) +
                                                     " bytes, above the " + std::to_string(byte_budget) +
                                                     " byte budget."));
  }
  // The reported size is the drawn bitmap's, which the PNG was encoded from.
  return engine_rendered_result(request, std::move(*png), pixels->width, pixels->height, dpi);
}

EngineOutcome engine_render_page(std::span<const std::uint8_t> pdf, const RenderRequest& request, std::uint32_t dpi,
                                 std::uint64_t byte_budget) {
  return engine_render_page(pdf, request, dpi, byte_budget, default_engine_backends());
}

}  // namespace pdf_render
