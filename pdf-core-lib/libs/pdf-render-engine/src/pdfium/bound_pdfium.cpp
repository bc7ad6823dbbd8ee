/*
 * Turns a trust-checked library file into a usable PDFium. It loads the file through its
 * descriptor, resolves the function table, takes the process-wide lock and initialises PDFium.
 * Release undoes these steps in reverse: destroy, unlock, unload.
 */
#include "bound_pdfium.hpp"

#include <cstring>
#include <utility>

#include "../library_trust.hpp"

namespace pdf_render {
namespace {

// A function-local static, so the single mutex exists from its first use. It is not recursive, so
// a thread that holds a BoundPdfium must not bind another.
std::mutex& pdfium_lock() {
  static std::mutex lock;
  return lock;
}

template <typename Function>
void assign_function(Function*& slot, void* address) {
  // Standard C++ has no cast from void* to a function pointer; copying the bytes between pointers
  // of equal size does the conversion.
  static_assert(sizeof(slot) == sizeof(address));
  std::memcpy(&slot, &address, sizeof slot);
}

std::expected<PdfiumApi, std::string> resolve_api(const SharedLibrary& library) {
  PdfiumApi api;
#define PAGORA_PDFIUM_RESOLVE(name, ret, params)              \
  if (auto address = library.symbol(#name); !address) {     \
    return std::unexpected(std::move(address.error()));     \
  } else {                                                  \
    assign_function(api.name, *address);                    \
  }
  // Expands to one lookup per table function, in list order. The first missing export ends the
  // resolve with its text, and the later names are not looked up.
  PAGORA_PDFIUM_FUNCTIONS(PAGORA_PDFIUM_RESOLVE)
#undef PAGORA_PDFIUM_RESOLVE
  return api;
}

std::string bind_failure(const std::filesystem::path& path, const std::string& reason) {
  return "Failed to bind PDFium from '" + path.string() + "': " + reason;
}

}  // namespace

BoundPdfium::BoundPdfium(SharedLibrary library, const PdfiumApi& api)
    : library_(std::move(library)), api_(api), lock_(pdfium_lock()) {
  api_.FPDF_InitLibrary();
}

BoundPdfium::BoundPdfium(BoundPdfium&& other) noexcept
    : library_(std::move(other.library_)), api_(other.api_), lock_(std::move(other.lock_)) {}

BoundPdfium& BoundPdfium::operator=(BoundPdfium&& other) noexcept {
  if (this != &other) {
    // The instance's own PDFium is destroyed and its lock released before it takes over the
    // other's lock.
    release();
    library_ = std::move(other.library_);
    api_ = other.api_;
    lock_ = std::move(other.lock_);
  }
  return *this;
}

BoundPdfium::~BoundPdfium() { release(); }

void BoundPdfium::release() noexcept {
  if (!lock_.owns_lock()) return;  // moved from
  api_.FPDF_DestroyLibrary();
  lock_.unlock();
  library_ = SharedLibrary();
}

std::expected<BoundPdfium, std::string> bind_pdfium_file(const TrustedLibraryFile& file) {
  auto library = open_shared_library(file.fd(), file.path());
  if (!library) return std::unexpected(bind_failure(file.path(), library.error()));
  auto api = resolve_api(*library);
  if (!api) return std::unexpected(bind_failure(file.path(), api.error()));
  return BoundPdfium(std::move(*library), *api);
}

std::expected<BoundPdfium, std::string> bind_pdfium_file(const std::filesystem::path& path) {
  auto file = open_trusted_library(path);
  if (!file) return std::unexpected(bind_failure(path, file.error()));
  return bind_pdfium_file(*file);
}

}  // namespace pdf_render
