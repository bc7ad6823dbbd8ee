// The PDFium C functions this engine calls, as function pointers resolved at run time.
#pragma once

#include <cstddef>

namespace pdf_render {

// PDFium's opaque handles.
struct PdfiumDocumentTag;
struct PdfiumPageTag;
struct PdfiumBitmapTag;
struct PdfiumFormTag;
using FpdfDocument = PdfiumDocumentTag*;
using FpdfPage = PdfiumPageTag*;
using FpdfBitmap = PdfiumBitmapTag*;
using FpdfForm = PdfiumFormTag*;

// The form-fill description handed to FPDFDOC_InitFormFillEnvironment: a version followed by
// callback slots. Every slot stays null; PDFium checks each callback before calling it. The slot
// count covers every field a version-2 description has, with room to spare.
struct PdfiumFormFillInfo {
  int version = 2;
  void* slots[64] = {};
};

// Values PDFium defines.
inline constexpr int kPdfiumBitmapBgra = 4;
inline constexpr int kPdfiumRenderAnnotations = 0x01;
inline constexpr int kPdfiumRenderReverseByteOrder = 0x10;

// X(name, return type, parameter list), in the order the library's exports are resolved.
#define PAGORA_PDFIUM_FUNCTIONS(X)                                                                     \
  X(FPDF_InitLibrary, void, ())                                                                        \
  X(FPDF_DestroyLibrary, void, ())                                                                     \
  X(FPDF_GetLastError, unsigned long, ())                                                              \
  X(FPDF_LoadMemDocument64, FpdfDocument, (const void* data, std::size_t size, const char* password))  \
  X(FPDFDOC_InitFormFillEnvironment, FpdfForm, (FpdfDocument document, PdfiumFormFillInfo * info))      \
  X(FPDF_GetFormType, int, (FpdfDocument document))                                                    \
  X(FPDFDOC_ExitFormFillEnvironment, void, (FpdfForm form))                                            \
  X(FPDF_GetPageCount, int, (FpdfDocument document))                                                   \
  X(FPDF_CloseDocument, void, (FpdfDocument document))                                                 \
  X(FPDF_LoadPage, FpdfPage, (FpdfDocument document, int page_index))                                  \
  X(FPDF_GetPageWidthF, float, (FpdfPage page))                                                        \
  X(FPDF_GetPageHeightF, float, (FpdfPage page))                                                       \
  X(FPDF_ClosePage, void, (FpdfPage page))                                                             \
  X(FPDFBitmap_CreateEx, FpdfBitmap, (int width, int height, int format, void* buffer, int stride))    \
  X(FPDFBitmap_FillRect, void, (FpdfBitmap bitmap, int left, int top, int width, int height,           \
                                unsigned long color))                                                  \
  X(FPDF_RenderPageBitmap, void, (FpdfBitmap bitmap, FpdfPage page, int start_x, int start_y,          \
                                  int size_x, int size_y, int rotate, int flags))                      \
  X(FPDF_FFLDraw, void, (FpdfForm form, FpdfBitmap bitmap, FpdfPage page, int start_x, int start_y,    \
                         int size_x, int size_y, int rotate, int flags))                               \
  X(FPDFBitmap_GetBuffer, void*, (FpdfBitmap bitmap))                                                  \
  X(FPDFBitmap_GetStride, int, (FpdfBitmap bitmap))                                                    \
  X(FPDFBitmap_GetWidth, int, (FpdfBitmap bitmap))                                                     \
  X(FPDFBitmap_GetHeight, int, (FpdfBitmap bitmap))                                                    \
  X(FPDFBitmap_GetFormat, int, (FpdfBitmap bitmap))                                                    \
  X(FPDFBitmap_Destroy, void, (FpdfBitmap bitmap))

struct PdfiumApi {
#define PAGORA_PDFIUM_POINTER(name, ret, params) ret(*name) params = nullptr;
  PAGORA_PDFIUM_FUNCTIONS(PAGORA_PDFIUM_POINTER)
#undef PAGORA_PDFIUM_POINTER
};

}  // namespace pdf_render
