#include "shared_library.hpp"

#include <dlfcn.h>

#include <utility>

namespace pdf_render {
namespace {

std::string loader_error(const char* fallback) {
  const char* text = ::dlerror();
  return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

std::expected<void*, std::string> SharedLibrary::symbol(const char* name) const {
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) return std::unexpected(loader_error("undefined symbol"));
  return address;
}

std::expected<SharedLibrary, std::string> open_shared_library(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  if (ec) return std::unexpected(ec.message());
  ::dlerror();
  // RTLD_NODELETE: the mapping outlives dlclose. Unmapping PDFium strands the allocations its
  // statics still hold (about 4.5 kB per load) and makes the next load redo its and its
  // dependencies' static set-up; every operation still loads, resolves and releases it.
  void* handle = ::dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return std::unexpected(loader_error("cannot load library"));
  return SharedLibrary(handle);
}

}  // namespace pdf_render
