/*
 * Wraps PDFium's document, page and bitmap handles so that each is closed once, by whichever owner
 * holds it last. A move nulls the source's handle, so the source's destructor does nothing. A
 * document also owns its form environment and the form description that PDFium points at.
 */
#include "pdfium_document.hpp"

#include <utility>

namespace pdf_render {

// Codes 0 and 1, and any value not listed, all map to "Unknown".
const char* pdfium_error_name(unsigned long code) {
  switch (code) {
    case 2: return "FileError";
    case 3: return "FormatError";
    case 4: return "PasswordError";
    case 5: return "SecurityError";
    case 6: return "PageError";
    default: return "Unknown";
  }
}

PdfiumDocument::PdfiumDocument(const PdfiumApi& api, FpdfDocument document) : api_(&api), document_(document) {}

PdfiumDocument::PdfiumDocument(PdfiumDocument&& other) noexcept
    : api_(other.api_),
      document_(std::exchange(other.document_, nullptr)),
      form_(std::exchange(other.form_, nullptr)),
      form_info_(std::move(other.form_info_)) {}

PdfiumDocument& PdfiumDocument::operator=(PdfiumDocument&& other) noexcept {
  if (this != &other) {
    close();
    api_ = other.api_;
    document_ = std::exchange(other.document_, nullptr);
    form_ = std::exchange(other.form_, nullptr);
    form_info_ = std::move(other.form_info_);
  }
  return *this;
}

PdfiumDocument::~PdfiumDocument() { close(); }

void PdfiumDocument::close() noexcept {
  // The form environment belongs to the document, so it is exited before the document closes. The
  // description is freed only after both.
  if (form_ != nullptr) api_->FPDFDOC_ExitFormFillEnvironment(std::exchange(form_, nullptr));
  if (document_ != nullptr) api_->FPDF_CloseDocument(std::exchange(document_, nullptr));
  form_info_.reset();
}

int PdfiumDocument::page_count() const { return api_->FPDF_GetPageCount(document_); }

std::expected<PdfiumDocument, std::string> load_pdfium_document(const PdfiumApi& api,
                                                                std::span<const std::uint8_t> bytes) {
  FpdfDocument handle = api.FPDF_LoadMemDocument64(bytes.data(), bytes.size(), "");
  if (handle == nullptr) return std::unexpected(std::string(pdfium_error_name(api.FPDF_GetLastError())));
  PdfiumDocument document(api, handle);
  // Heap-allocated so its address stays fixed when the document is moved, because PDFium keeps
  // that pointer.
  document.form_info_ = std::make_unique<PdfiumFormFillInfo>();
  document.form_ = api.FPDFDOC_InitFormFillEnvironment(handle, document.form_info_.get());
  // A form type of 0 is taken to mean no form, and the environment is dropped at once.
  if (document.form_ != nullptr && api.FPDF_GetFormType(handle) == 0) {
    api.FPDFDOC_ExitFormFillEnvironment(std::exchange(document.form_, nullptr));
  }
  // With no environment, PDFium holds no pointer to the description, so it is freed.
  if (document.form_ == nullptr) document.form_info_.reset();
  return document;
}

PdfiumPage::PdfiumPage(PdfiumPage&& other) noexcept : api_(other.api_), page_(std::exchange(other.page_, nullptr)) {}

PdfiumPage::~PdfiumPage() {
  if (page_ != nullptr) api_->FPDF_ClosePage(page_);
}

PdfiumBitmap::PdfiumBitmap(PdfiumBitmap&& other) noexcept
    : api_(other.api_), bitmap_(std::exchange(other.bitmap_, nullptr)) {}

PdfiumBitmap::~PdfiumBitmap() {
  if (bitmap_ != nullptr) api_->FPDFBitmap_Destroy(bitmap_);
}

}  // namespace pdf_render
