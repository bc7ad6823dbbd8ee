#include "shared_library.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "pagora/support/os_error.hpp"
#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

using pagora::support::os_error_text;
using pagora::support::UniqueFd;

namespace {

constexpr std::string_view kFdFolder = "/proc/self/fd/";

// The loader's texts name a library by its load name; they name the file as the caller knows it.
std::string loader_error(const char* fallback, const std::filesystem::path& shown) {
  const char* raw = ::dlerror();
  std::string text = raw != nullptr ? raw : fallback;
  const std::string name = shown.string();
  for (std::size_t at = text.find(kFdFolder); at != std::string::npos; at = text.find(kFdFolder, at)) {
    const std::size_t digits = text.find_first_not_of("0123456789", at + kFdFolder.size());
    const std::size_t length = (digits == std::string::npos ? text.size() : digits) - at;
    text.replace(at, length, name);
    at += name.size();
  }
  return text;
}

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The loader knows a library by the name it was opened with and keeps it mapped for the life of
// the process (RTLD_NODELETE), so "/proc/self/fd/N" opened again would hand back the file first
// loaded as N. Each descriptor number's name is therefore only ever used for one file.
std::mutex g_names_lock;
std::map<int, FileId> g_loaded_names;

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), shown_(std::move(other.shown_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    shown_ = std::move(other.shown_);
  }
  return *this;
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

std::expected<void*, std::string> SharedLibrary::symbol(const char* name) const {
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) return std::unexpected(loader_error("undefined symbol", shown_));
  return address;
}

std::expected<SharedLibrary, std::string> open_shared_library(int fd, const std::filesystem::path& shown) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(os_error_text(errno));
  const FileId id{info.st_dev, info.st_ino};

  std::lock_guard lock(g_names_lock);
  int number = fd;
  UniqueFd alias;  // a duplicate of fd under a number whose name is free for this file
  for (auto known = g_loaded_names.find(number); known != g_loaded_names.end() && known->second != id;
       known = g_loaded_names.find(number)) {
    alias.reset(::fcntl(fd, F_DUPFD_CLOEXEC, number + 1));
    if (!alias) return std::unexpected(os_error_text(errno));
    number = alias.get();
  }
  const std::string name = std::string(kFdFolder) + std::to_string(number);
  ::dlerror();
  // RTLD_NODELETE: the mapping outlives dlclose. Unmapping PDFium strands the allocations its
  // statics still hold (about 4.5 kB per load) and makes the next load redo its and its
  // dependencies' static set-up; every operation still loads, resolves and releases it.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return std::unexpected(loader_error("cannot load library", shown));
  g_loaded_names[number] = id;
  return SharedLibrary(handle, shown);
}

}  // namespace pdf_render
