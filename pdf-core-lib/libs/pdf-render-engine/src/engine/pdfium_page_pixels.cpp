/*
 * Draws one page with a freshly bound PDFium. It loads the document, bounds-checks the index,
 * loads the page, sizes and creates a BGRA bitmap, fills it white, and renders the page and any
 * form fields. The bytes are then copied out into a PagePixels buffer. Each step that fails
 * returns a blocked result naming pdfium. The page and bitmap are wrapped in PdfiumPage and
 * PdfiumBitmap as soon as they exist, and the pixels are copied into owned memory before those
 * wrappers go out of scope.
 */
#include "pdfium_page_pixels.hpp"

#include <cstring>
#include <limits>
#include <string>

#include "../pdfium/pdfium_document.hpp"
#include "bitmap_size.hpp"

namespace pdf_render {
namespace {

constexpr unsigned long kOpaqueWhite = 0xFFFFFFFF;
// With the reverse-byte-order flag, PDFium writes the BGRA bitmap's bytes in R G B A order, which
// copy_pixels keeps as is.
constexpr int kRenderFlags = kPdfiumRenderAnnotations | kPdfiumRenderReverseByteOrder;

// PDFium addresses a bitmap's bytes with int offsets.
constexpr std::uint64_t kMaxBitmapBytes = std::numeric_limits<std::int32_t>::max();

bool bitmap_size_usable(BitmapSize size) {
  if (size.width < 1 || size.height < 1) return false;
  // Multiplied in 64 bits so even saturated sizes cannot overflow; 23170 x 23170 x 4 = 2147395600
  // fits, while 23171 x 23171 needs 2147580964 bytes and is refused.
  return std::uint64_t(size.width) * std::uint64_t(size.height) * 4 <= kMaxBitmapBytes;
}

std::unexpected<EngineBlocked> pdfium_blocked(const RenderRequest& request, RenderBlocker blocker,
                                              const std::string& message) {
  return std::unexpected(engine_blocked_result(request, blocker, "pdfium", message));
}

std::string page_failure(const RenderRequest& request, const std::string& error) {
  // Widened to 64 bits before adding 1, so index 4294967295 prints as page 4294967296 instead of
  // wrapping to 0.
  return "PDFium could not load page " + std::to_string(std::uint64_t{request.page_index} + 1) + ": " + error;
}

// Copies the drawn bitmap into tightly packed rows, after checking PDFium's description of it.
std::expected<PagePixels, std::string> copy_pixels(const PdfiumApi& api, FpdfBitmap bitmap, BitmapSize size) {
  const auto* buffer = static_cast<const std::uint8_t*>(api.FPDFBitmap_GetBuffer(bitmap));
  const int stride = api.FPDFBitmap_GetStride(bitmap);
  const int width = api.FPDFBitmap_GetWidth(bitmap);
  const int height = api.FPDFBitmap_GetHeight(bitmap);
  const int format = api.FPDFBitmap_GetFormat(bitmap);
  // Since the size passed bitmap_size_usable, width * 4 cannot overflow int here.
  if (buffer == nullptr || format != kPdfiumBitmapBgra || width != size.width || height != size.height ||
      stride < width * 4) {
    return std::unexpected(std::string("PDFium returned a bitmap of an unexpected layout"));
  }
  PagePixels pixels;
  pixels.width = static_cast<std::uint32_t>(width);
  pixels.height = static_cast<std::uint32_t>(height);
  const std::size_t row = std::size_t(width) * 4;
  // When rows have no padding, one copy takes the whole image. Otherwise each row is copied and
  // the padding dropped: width 201 gives 804-byte rows, and a stride of 816 skips 12 bytes per
  // row.
  if (std::size_t(stride) == row) {
    pixels.rgba.assign(buffer, buffer + row * std::size_t(height));
  } else {
    pixels.rgba.resize(row * std::size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(pixels.rgba.data() + row * y, buffer + std::size_t(stride) * y, row);
  }
  return pixels;
}

}  // namespace

std::expected<PagePixels, EngineBlocked> draw_page_with_pdfium(std::span<const std::uint8_t> pdf,
                                                               const RenderRequest& request, std::uint32_t dpi,
                                                               const PdfiumBinder& bind) {
  auto pdfium = bind();
  if (!pdfium) return pdfium_blocked(request, RenderBlocker::PixelEngineUnavailable, "PDFium is unavailable: " + pdfium.error());
  const PdfiumApi& api = pdfium->api();

  auto document = load_pdfium_document(api, pdf);
  if (!document) {
    return pdfium_blocked(request, RenderBlocker::PixelEngineFailed,
                          "PDFium could not open the PDF bytes: " + document.error());
  }

  // Compared in 32 bits: no index may wrap onto another page.
  const int count = document->page_count();
  // Rejects empty documents and every index at or past the count, e.g. index 3 in a 3-page
  // document.
  if (count <= 0 || request.page_index >= static_cast<std::uint32_t>(count)) {
    return pdfium_blocked(request, RenderBlocker::PageUnavailable,
                          page_failure(request, "page index " + std::to_string(request.page_index) +
                                                    " is out of bounds for a document of " +
                                                    std::to_string(count < 0 ? 0 : count) + " pages"));
  }
  FpdfPage page_handle = api.FPDF_LoadPage(document->handle(), static_cast<int>(request.page_index));
  if (page_handle == nullptr) {
    return pdfium_blocked(request, RenderBlocker::PageUnavailable, page_failure(request, "Unknown"));
  }
  PdfiumPage page(api, page_handle);

  const BitmapSize size = bitmap_size_for_page(api.FPDF_GetPageWidthF(page.handle()),
                                               api.FPDF_GetPageHeightF(page.handle()),
                                               request.viewport.max_edge_px, dpi);
  if (!bitmap_size_usable(size)) {
    return pdfium_blocked(request, RenderBlocker::PixelEngineFailed,
                          "PDFium cannot make a bitmap of " + std::to_string(size.width) + " x " +
                              std::to_string(size.height) + " pixels");
  }
  FpdfBitmap bitmap_handle = api.FPDFBitmap_CreateEx(size.width, size.height, kPdfiumBitmapBgra, nullptr, 0);
  if (bitmap_handle == nullptr) {
    return pdfium_blocked(request, RenderBlocker::PixelEngineFailed, "PDFium could not create the bitmap");
  }
  PdfiumBitmap bitmap(api, bitmap_handle);

  // Filled first because the page is rendered over whatever the bitmap holds, so unpainted areas
  // end up opaque white.
  api.FPDFBitmap_FillRect(bitmap.handle(), 0, 0, size.width, size.height, kOpaqueWhite);
  api.FPDF_RenderPageBitmap(bitmap.handle(), page.handle(), 0, 0, size.width, size.height, 0, kRenderFlags);
  // Form fields are drawn after the page so they appear on top; skipped when the document has no
  // form handle.
  if (document->form() != nullptr) {
    api.FPDF_FFLDraw(document->form(), bitmap.handle(), page.handle(), 0, 0, size.width, size.height, 0,
                     kRenderFlags);
  }

  // Copied while the bitmap is still held, since the buffer read inside belongs to it.
  auto pixels = copy_pixels(api, bitmap.handle(), size);
  if (!pixels) return pdfium_blocked(request, RenderBlocker::PixelEngineFailed, pixels.error());
  return std::move(*pixels);
}

}  // namespace pdf_render
