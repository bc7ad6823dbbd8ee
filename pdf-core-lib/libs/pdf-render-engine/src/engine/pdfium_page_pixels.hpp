// One page drawn by PDFium into RGBA pixels; PDFium is released before the pixels are returned.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include <pdf_render/render_contract.hpp>

#include "engine.hpp"

namespace pdf_render {

struct PagePixels {
  std::vector<std::uint8_t> rgba;  // height rows of width * 4 bytes, R G B A
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Blocked with pixel_engine_unavailable (no binding), pixel_engine_failed (document not
// loadable, bitmap not creatable) or page_unavailable (index out of range, page not loadable).
std::expected<PagePixels, EngineBlocked> draw_page_with_pdfium(std::span<const std::uint8_t> pdf,
                                                               const RenderRequest& request, std::uint32_t dpi,
                                                               const PdfiumBinder& bind);

}  // namespace pdf_render
