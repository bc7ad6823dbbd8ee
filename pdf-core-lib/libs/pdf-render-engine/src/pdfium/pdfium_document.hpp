// Owners of PDFium's document (with its form environment), page and bitmap handles. Each borrows
// the bound library's functions and must die before the BoundPdfium they came from.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "pdfium_api.hpp"

namespace pdf_render {

// PDFium's error code as its name: "Unknown", "FileError", "FormatError", "PasswordError",
// "SecurityError", "PageError"; any other code counts as "Unknown".
const char* pdfium_error_name(unsigned long code);

class PdfiumDocument {
 public:
  PdfiumDocument(PdfiumDocument&& other) noexcept;
  PdfiumDocument& operator=(PdfiumDocument&& other) noexcept;
  PdfiumDocument(const PdfiumDocument&) = delete;
  PdfiumDocument& operator=(const PdfiumDocument&) = delete;
  ~PdfiumDocument();

  FpdfDocument handle() const { return document_; }
  FpdfForm form() const { return form_; }  // null when the document has no form
  int page_count() const;

 private:
  friend std::expected<PdfiumDocument, std::string> load_pdfium_document(const PdfiumApi& api,
                                                                         std::span<const std::uint8_t> bytes);
  PdfiumDocument(const PdfiumApi& api, FpdfDocument document);
  void close() noexcept;

  const PdfiumApi* api_;
  FpdfDocument document_;
  FpdfForm form_ = nullptr;
  // PDFium keeps a pointer to the description for the life of the form environment.
  std::unique_ptr<PdfiumFormFillInfo> form_info_;
};

// Loads `bytes` (borrowed: they must outlive the document) with an empty password and prepares
// the form environment, kept only when the document has a form. Fails with PDFium's error name.
std::expected<PdfiumDocument, std::string> load_pdfium_document(const PdfiumApi& api,
                                                                std::span<const std::uint8_t> bytes);

class PdfiumPage {
 public:
  PdfiumPage(const PdfiumApi& api, FpdfPage page) : api_(&api), page_(page) {}
  PdfiumPage(PdfiumPage&& other) noexcept;
  PdfiumPage& operator=(PdfiumPage&&) = delete;
  PdfiumPage(const PdfiumPage&) = delete;
  ~PdfiumPage();

  FpdfPage handle() const { return page_; }

 private:
  const PdfiumApi* api_;
  FpdfPage page_;
};

class PdfiumBitmap {
 public:
  PdfiumBitmap(const PdfiumApi& api, FpdfBitmap bitmap) : api_(&api), bitmap_(bitmap) {}
  PdfiumBitmap(PdfiumBitmap&& other) noexcept;
  PdfiumBitmap& operator=(PdfiumBitmap&&) = delete;
  PdfiumBitmap(const PdfiumBitmap&) = delete;
  ~PdfiumBitmap();

  FpdfBitmap handle() const { return bitmap_; }

 private:
  const PdfiumApi* api_;
  FpdfBitmap bitmap_;
};

}  // namespace pdf_render
