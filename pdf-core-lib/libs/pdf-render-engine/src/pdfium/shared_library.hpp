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
  friend std::expected<SharedLibrary, std::string> open_shared_library(int fd, const std::filesystem::path& shown);
  SharedLibrary(void* handle, std::filesystem::path shown) : handle_(handle), shown_(std::move(shown)) {}

  void* handle_ = nullptr;
  std::filesystem::path shown_;
};

// Loads the file open as `fd` through /proc/self/fd (so the file at its path is never looked
// up again) with every symbol resolved now and none made global; the file stays mapped after
// the last owner releases it. The error is the loader's text, naming the file as `shown`.
std::expected<SharedLibrary, std::string> open_shared_library(int fd, const std::filesystem::path& shown);

}  // namespace pdf_render
