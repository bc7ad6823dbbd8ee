#include "replacement_file.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pagora/support/os_error.hpp"

namespace pagora::raster {
namespace {

// Leaves room under NAME_MAX for the prefix and the random suffix.
constexpr std::size_t kKeptNameBytes = 128;

std::filesystem::path folder_of(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path temp_name(const std::filesystem::path& target, std::uint64_t salt) {
  std::string name = target.filename().native().substr(0, kKeptNameBytes);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(salt));
  return folder_of(target) / ("." + name + suffix);
}

void sync_folder(const std::filesystem::path& folder) {
  const support::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return;
  // The rename is done; a folder that cannot be flushed does not undo it.
  (void)::fsync(fd.get());
}

}  // namespace

std::expected<ReplacementFile, std::string> ReplacementFile::create(const std::filesystem::path& target) {
  std::random_device entropy;
  const std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  std::mt19937_64 salt(seed ^ static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::filesystem::path temp = temp_name(target, salt());
    // 0666 less the umask: the mode a plain new file gets.
    support::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) {
      if (errno == EEXIST) continue;
      return std::unexpected(support::os_error_text(errno));
    }
    ReplacementFile file(std::move(fd), std::move(temp), target);
    if (auto kept = file.keep_target_permissions(); !kept) return std::unexpected(std::move(kept.error()));
    return file;
  }
  return std::unexpected(support::os_error_text(EEXIST));
}

std::expected<void, std::string> ReplacementFile::keep_target_permissions() {
  struct stat replaced {};
  // No file to replace (or none that can be looked at): the new file keeps its own mode.
  if (::stat(target_.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) return {};
  // Permission bits only: set-id bits are not carried over to the new content.
  if (::fchmod(fd_.get(), replaced.st_mode & 0777) != 0) return std::unexpected(support::os_error_text(errno));
  return {};
}

ReplacementFile::ReplacementFile(support::UniqueFd fd, std::filesystem::path temp_path, std::filesystem::path target)
    : fd_(std::move(fd)), temp_path_(std::move(temp_path)), target_(std::move(target)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      committed_(std::exchange(other.committed_, true)),
      temp_path_(std::move(other.temp_path_)),
      target_(std::move(other.target_)) {}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::move(other.fd_);
    committed_ = std::exchange(other.committed_, true);
    temp_path_ = std::move(other.temp_path_);
    target_ = std::move(other.target_);
  }
  return *this;
}

ReplacementFile::~ReplacementFile() { release(); }

void ReplacementFile::release() noexcept {
  fd_.reset();
  if (!committed_) ::unlink(temp_path_.c_str());
  committed_ = true;
}

std::expected<void, std::string> ReplacementFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(support::os_error_text(errno));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<std::uint64_t, std::string> ReplacementFile::sync() {
  if (::fsync(fd_.get()) != 0) return std::unexpected(support::os_error_text(errno));
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) return std::unexpected(support::os_error_text(errno));
  return static_cast<std::uint64_t>(info.st_size);
}

std::expected<void, std::string> ReplacementFile::commit() {
  // close() can report a delayed write error, so it comes before the rename.
  if (!fd_.close()) return std::unexpected(support::os_error_text(errno));
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) return std::unexpected(support::os_error_text(errno));
  committed_ = true;
  sync_folder(folder_of(target_));
  return {};
}

}  // namespace pagora::raster
