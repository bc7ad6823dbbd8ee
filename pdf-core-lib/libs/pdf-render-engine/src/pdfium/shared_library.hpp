// Owner of a dlopen handle.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace pdf_render {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  // The address of an exported name, or the loader's description of why there is none.
  std::expected<void*, std::string> symbol(const char* name) const;

 private:
  friend std::expected<SharedLibrary, std::string> open_shared_library(const std::filesystem::path& path);
  explicit SharedLibrary(void* handle) : handle_(handle) {}

  void* handle_ = nullptr;
};

// Loads the file at `path` (made absolute, so no search path is consulted) with every symbol
// resolved now and none made global; the file stays mapped after the last owner releases it.
// The error is the loader's text.
std::expected<SharedLibrary, std::string> open_shared_library(const std::filesystem::path& path);

}  // namespace pdf_render
