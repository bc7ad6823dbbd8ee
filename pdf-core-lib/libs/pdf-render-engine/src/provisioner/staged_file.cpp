/*
 * Implements write-then-rename file replacement. `create` opens a uniquely named temporary file
 * beside the target, the caller writes through `fd()`, and `commit` flushes, closes and renames it
 * over the target. `pending_` stays true until the rename succeeds, and while it is true the
 * destructor unlinks the temporary file, so every failure path cleans up.
 */
#include "provisioner/staged_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "pagora/support/os_error.hpp"

namespace pdf_render {

using pagora::support::os_error_text;
using pagora::support::UniqueFd;

StagedFile::StagedFile(std::filesystem::path temporary, std::filesystem::path target, UniqueFd fd) noexcept
    : temporary_(std::move(temporary)), target_(std::move(target)), fd_(std::move(fd)) {}

// Moving clears `pending_` in the source, so only the new owner's destructor can unlink the
// temporary file.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      fd_(std::move(other.fd_)),
      pending_(std::exchange(other.pending_, false)) {}

StagedFile::~StagedFile() {
  if (pending_) ::unlink(temporary_.c_str());
}

std::expected<StagedFile, std::string> StagedFile::create(const std::filesystem::path& target) {
  // For example, a target `/c/libpdfium.so` gives the template `/c/.libpdfium.so.XXXXXX`.
  // `mkostemp` replaces the X's in `name` itself, which is why `name.data()` is passed and `name`
  // is used afterwards.
  std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp opens with O_EXCL and mode 0600; the library must stay readable for the loader.
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd) return std::unexpected(os_error_text(errno));
  StagedFile staged(name, target, std::move(fd));
  // On failure `staged` is destroyed with `pending_` still true, which removes the file just
  // created.
  if (::fchmod(staged.fd(), 0644) != 0) return std::unexpected(os_error_text(errno));
  return staged;
}

std::expected<void, std::string> StagedFile::commit() {
  // The data is flushed before the rename so that the name never points at content not yet on
  // disk.
  if (::fsync(fd_.get()) != 0 || !fd_.close()) return std::unexpected(os_error_text(errno));
  // If the rename fails, `pending_` stays true and the destructor removes the temporary file.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return std::unexpected(os_error_text(errno));
  pending_ = false;
  return {};
}

}  // namespace pdf_render
