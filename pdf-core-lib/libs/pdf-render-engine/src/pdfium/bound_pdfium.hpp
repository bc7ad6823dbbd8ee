// A PDFium library loaded, resolved and initialised for one operation.
#pragma once

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>

#include "pdfium_api.hpp"
#include "shared_library.hpp"

namespace pdf_render {

class TrustedLibraryFile;

// Holds the process-wide PDFium lock from initialisation until release, so PDFium runs one
// operation at a time across the process. Release: FPDF_DestroyLibrary, unlock, unload.
class BoundPdfium {
 public:
  BoundPdfium(BoundPdfium&& other) noexcept;
  BoundPdfium& operator=(BoundPdfium&& other) noexcept;
  BoundPdfium(const BoundPdfium&) = delete;
  BoundPdfium& operator=(const BoundPdfium&) = delete;
  ~BoundPdfium();

  const PdfiumApi& api() const { return api_; }

 private:
  friend std::expected<BoundPdfium, std::string> bind_pdfium_file(const TrustedLibraryFile& file);
  BoundPdfium(SharedLibrary library, const PdfiumApi& api);
  void release() noexcept;

  SharedLibrary library_;  // declared first: unloaded last
  PdfiumApi api_;
  std::unique_lock<std::mutex> lock_;
};

// Loads the file through its descriptor, resolves every function of the table, waits for the
// process-wide lock and calls FPDF_InitLibrary. Fails with "Failed to bind PDFium from '{path}':
// {reason}".
std::expected<BoundPdfium, std::string> bind_pdfium_file(const TrustedLibraryFile& file);

// open_trusted_library, then the above; a refusal is a binding failure with its reason.
std::expected<BoundPdfium, std::string> bind_pdfium_file(const std::filesystem::path& path);

}  // namespace pdf_render
