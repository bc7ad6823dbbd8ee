// The pixel engine: page counting and page rendering with PDFium, the external renderers as
// fallback. Each call binds PDFium afresh and releases it before returning.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>

#include <pdf_render/render_contract.hpp>

#include "../pdfium/bound_pdfium.hpp"

namespace pdf_render {

using PdfiumBinder = std::function<std::expected<BoundPdfium, std::string>()>;
using FallbackRenderer = std::function<EngineOutcome(std::span<const std::uint8_t> pdf, const RenderRequest& request,
                                                     std::uint32_t dpi, std::uint64_t byte_budget)>;

// What the engine binds and falls back to; tests substitute their own.
struct EngineBackends {
  PdfiumBinder bind;
  FallbackRenderer fallback;
};

// bind_pdfium and render_with_external_renderers.
const EngineBackends& default_engine_backends();

// The largest page count a document may have (page counts travel as 16-bit values).
inline constexpr std::uint32_t kMaxPageCount = 65535;

// The page count, or why there is none: empty bytes, PDFium unavailable, a document PDFium
// cannot open, or one of more than kMaxPageCount pages. No fallback.
std::expected<std::uint16_t, EngineBlocked> engine_count_pages(std::span<const std::uint8_t> pdf,
                                                               const PdfiumBinder& bind);
std::expected<std::uint16_t, EngineBlocked> engine_count_pages(std::span<const std::uint8_t> pdf);

// One page as a PNG within `max_edge_px` of the request's viewport at `dpi`, no longer than
// `byte_budget`. PDFium first; when it cannot be bound, cannot open the document or cannot make
// the bitmap, the fallback's outcome is returned instead.
EngineOutcome engine_render_page(std::span<const std::uint8_t> pdf, const RenderRequest& request, std::uint32_t dpi,
                                 std::uint64_t byte_budget, const EngineBackends& backends);
EngineOutcome engine_render_page(std::span<const std::uint8_t> pdf, const RenderRequest& request, std::uint32_t dpi,
                                 std::uint64_t byte_budget);

}  // namespace pdf_render
