#include "replacement_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "final_path.hpp"
#include "in_place_copy.hpp"
#include "shared_folder.hpp"
#include "pagora/support/os_error.hpp"
#include "staging_file.hpp"

namespace pagora::raster {
namespace {

// Leaves room under NAME_MAX for the prefix and the random suffix.
constexpr std::size_t kKeptNameBytes = 128;

std::unexpected<std::string> failure(int code) { return std::unexpected(support::os_error_text(code)); }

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

struct NamedTemp {
  support::UniqueFd fd;
  std::filesystem::path path;
};

// A fresh file of mode 0600 beside the target, open for reading and writing.
std::expected<NamedTemp, int> create_temp_beside(const std::filesystem::path& target) {
  std::random_device entropy;
  const std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  std::mt19937_64 salt(seed ^ static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::filesystem::path path = temp_name(target, salt());
    support::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) return NamedTemp{std::move(fd), std::move(path)};
    if (errno != EEXIST) return std::unexpected(errno);
  }
  return std::unexpected(EEXIST);
}

// The mode a plain new file gets: 0666 less the umask.
mode_t new_file_mode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    unsigned mask = 0;
    if (std::sscanf(line.c_str(), "Umask: %o", &mask) == 1) return 0666 & ~static_cast<mode_t>(mask);
  }
  // Without /proc the mask can only be read by setting it for a moment.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

// Extended attributes (access lists, user attributes) stay with the file on a copy in
// place and would be lost by a rename; security labels are the system's to give.
bool has_attributes_to_keep(int fd) {
  const ssize_t size = ::flistxattr(fd, nullptr, 0);
  if (size <= 0) return false;
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t got = ::flistxattr(fd, names.data(), names.size());
  // The list grew in between: it has attributes all the same.
  if (got < 0) return true;
  for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(names.data() + at) + 1) {
    if (std::strncmp(names.data() + at, "security.", 9) != 0) return true;
  }
  return false;
}

// A temporary beside the target that can stand in for it after a rename: same owner and
// group. Nothing when the folder takes no file or the owner cannot be given.
std::optional<NamedTemp> stand_in_beside(const std::filesystem::path& target, const struct stat& replaced) {
  auto temp = create_temp_beside(target);
  if (!temp) return std::nullopt;
  struct stat made {};
  const bool same_owner = ::fstat(temp->fd.get(), &made) == 0 && made.st_uid == replaced.st_uid &&
                          made.st_gid == replaced.st_gid;
  if (same_owner || ::fchown(temp->fd.get(), replaced.st_uid, replaced.st_gid) == 0) return std::move(*temp);
  ::unlink(temp->path.c_str());
  return std::nullopt;
}

// Reasons for which a rename fails where writing the file itself may not.
bool rename_refused(int code) { return code == EACCES || code == EPERM || code == EBUSY || code == EXDEV; }

void sync_folder(const std::filesystem::path& folder) {
  const support::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return;
  // The rename is done; a folder that cannot be flushed does not undo it.
  (void)::fsync(fd.get());
}

int not_regular_error(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EOPNOTSUPP; }

}  // namespace

std::expected<ReplacementFile, std::string> ReplacementFile::create(const std::filesystem::path& path) {
  auto target = follow_links(path);
  if (!target) return std::unexpected(std::move(target.error()));

  struct stat seen {};
  if (::lstat(target->c_str(), &seen) != 0) {
    if (errno != ENOENT) return failure(errno);
    auto temp = create_temp_beside(*target);
    if (!temp) return failure(temp.error());
    return ReplacementFile(std::move(temp->fd), {}, std::move(temp->path), std::move(*target), new_file_mode());
  }
  // Checked before opening, so a device or a FIFO is never opened at all.
  if (!S_ISREG(seen.st_mode)) return failure(not_regular_error(seen.st_mode));

  // Opening for writing, without truncating, is the check that the file may be written.
  support::UniqueFd target_fd(::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!target_fd) return failure(errno);
  struct stat replaced {};
  if (::fstat(target_fd.get(), &replaced) != 0) return failure(errno);
  if (!S_ISREG(replaced.st_mode)) return failure(not_regular_error(replaced.st_mode));
  if (!may_use_entry(*target, replaced.st_uid)) return failure(EACCES);
  // Permission bits only: set-id bits are not carried over to the new content.
  const mode_t final_mode = replaced.st_mode & 0777;

  if (replaced.st_nlink == 1 && !has_attributes_to_keep(target_fd.get())) {
    if (auto temp = stand_in_beside(*target, replaced)) {
      return ReplacementFile(std::move(temp->fd), std::move(target_fd), std::move(temp->path), std::move(*target),
                             final_mode);
    }
  }
  auto staging = open_staging_file(folder_of(*target));
  if (!staging) return failure(staging.error());
  return ReplacementFile(std::move(*staging), std::move(target_fd), {}, std::move(*target), final_mode);
}

ReplacementFile::ReplacementFile(support::UniqueFd content, support::UniqueFd target_fd,
                                 std::filesystem::path temp_path, std::filesystem::path target, mode_t final_mode)
    : content_(std::move(content)),
      target_fd_(std::move(target_fd)),
      temp_path_(std::move(temp_path)),
      target_(std::move(target)),
      final_mode_(final_mode) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : content_(std::move(other.content_)),
      target_fd_(std::move(other.target_fd_)),
      temp_path_(std::exchange(other.temp_path_, {})),
      target_(std::move(other.target_)),
      final_mode_(other.final_mode_) {}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
  if (this != &other) {
    remove_temp();
    content_ = std::move(other.content_);
    target_fd_ = std::move(other.target_fd_);
    temp_path_ = std::exchange(other.temp_path_, {});
    target_ = std::move(other.target_);
    final_mode_ = other.final_mode_;
  }
  return *this;
}

ReplacementFile::~ReplacementFile() { remove_temp(); }

void ReplacementFile::remove_temp() noexcept {
  content_.reset();
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

std::expected<void, std::string> ReplacementFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(content_.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(errno);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<std::uint64_t, std::string> ReplacementFile::sync() {
  // The staging file is only read back; the target is flushed once the copy is in.
  if (!temp_path_.empty()) {
    // The temporary gets its final bits only now that its content is complete.
    if (::fchmod(content_.get(), final_mode_) != 0) return failure(errno);
    if (::fsync(content_.get()) != 0) return failure(errno);
  }
  struct stat info {};
  if (::fstat(content_.get(), &info) != 0) return failure(errno);
  return static_cast<std::uint64_t>(info.st_size);
}

std::expected<void, std::string> ReplacementFile::commit() {
  return temp_path_.empty() ? commit_in_place() : commit_by_rename();
}

std::expected<void, std::string> ReplacementFile::commit_by_rename() {
  if (::rename(temp_path_.c_str(), target_.c_str()) == 0) {
    temp_path_.clear();
    content_.reset();
    target_fd_.reset();
    sync_folder(folder_of(target_));
    return {};
  }
  const int code = errno;
  // The temporary then serves as the staging file.
  if (!target_fd_ || !rename_refused(code)) return failure(code);
  auto copied = commit_in_place();
  remove_temp();
  return copied;
}

std::expected<void, std::string> ReplacementFile::commit_in_place() {
  if (auto copied = copy_in_place(content_.get(), target_fd_.get()); !copied) return copied;
  content_.reset();
  target_fd_.reset();
  return {};
}

}  // namespace pagora::raster
