/*
 * Opens a cached library through `open_trusted_library` and checks its SHA-256 on that same
 * descriptor. A one-entry process-wide memo records the identity of the last file that hashed
 * correctly. A later call with the same path and the same fstat identity and expected digest skips
 * hashing but still goes through the open and its trust checks.
 */
#include "provisioner/verified_library.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "pagora/support/os_error.hpp"
#include "provisioner/sha256.hpp"

namespace pdf_render {

using pagora::support::os_error_text;

namespace {

struct FileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  std::string sha256_hex;

  // Compares everything except the digest, so an identity taken before hashing can be matched
  // against one that carries a digest.
  bool same_file(const FileIdentity& other) const {
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// Guards `g_last_verified`, which holds only one entry; verifying a different file replaces it.
std::mutex g_memo_lock;
std::optional<FileIdentity> g_last_verified;

std::optional<FileIdentity> identity_of(const TrustedLibraryFile& file) {
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) return std::nullopt;
  // Uses `fstat` on the opened descriptor, so the identity describes the file that will be loaded
  // even if the path is later pointed elsewhere.
  return FileIdentity{file.path().string(), info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, {}};
}

}  // namespace

std::expected<TrustedLibraryFile, std::string> verify_cached_library(const std::filesystem::path& path,
                                                                     std::string_view sha256_hex) {
  auto file = open_trusted_library(path);
  if (!file) return std::unexpected(std::move(file.error()));
  auto before = identity_of(*file);
  if (!before) return std::unexpected(path.string() + ": cannot read file metadata: " + os_error_text(errno));
  {
    std::lock_guard lock(g_memo_lock);
    // The lock is released before hashing, so concurrent verifications can hash in parallel; the
    // last one to finish sets the memo.
    if (g_last_verified && g_last_verified->same_file(*before) && g_last_verified->sha256_hex == sha256_hex) {
      return file;
    }
  }
  auto digest = sha256_fd_hex(file->fd());
  if (!digest) return std::unexpected(path.string() + ": cannot be read: " + digest.error());
  if (*digest != sha256_hex) {
    return std::unexpected(path.string() + " has SHA-256 " + *digest + ", not the pinned " + std::string(sha256_hex));
  }
  // Remember only when the file did not change while it was hashed.
  auto after = identity_of(*file);
  if (after && after->same_file(*before)) {
    after->sha256_hex = *digest;
    std::lock_guard lock(g_memo_lock);
    g_last_verified = std::move(*after);
  }
  return file;
}

}  // namespace pdf_render
