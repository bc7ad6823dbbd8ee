#include "in_place_copy.hpp"

#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pagora/support/os_error.hpp"

namespace pagora::raster {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

std::unexpected<std::string> failure(int code) { return std::unexpected(support::os_error_text(code)); }

// Kernel-side copy, which the file systems may decline (then only before the first
// byte); `copied` counts what went across either way.
int kernel_copy(int from, int to, off_t length, off_t& copied) {
  off_t out = copied;
  while (copied < length) {
    const ssize_t n = ::copy_file_range(from, &copied, to, &out, static_cast<std::size_t>(length - copied), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
  }
  return 0;
}

std::expected<void, int> user_copy(int from, int to, off_t start, off_t length) {
  std::vector<char> chunk(kChunkBytes);
  for (off_t at = start; at < length;) {
    const ssize_t got = ::pread(from, chunk.data(), chunk.size(), at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(errno);
    }
    if (got == 0) return std::unexpected(EIO);  // the source shrank under us
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::pwrite(to, chunk.data() + put, static_cast<std::size_t>(got - put), at + put);
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(errno);
      }
      put += n;
    }
    at += got;
  }
  return {};
}

bool kernel_declined(int code) { return code == EXDEV || code == EINVAL || code == ENOSYS || code == EOPNOTSUPP; }

}  // namespace

std::expected<void, std::string> copy_in_place(int from, int to) {
  struct stat source {};
  if (::fstat(from, &source) != 0) return failure(errno);
  const off_t length = source.st_size;
  // Space for the whole content first, so that a full disk or quota refuses the copy
  // before the old content is touched. File systems without preallocation go ahead.
  if (length > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && (errno == ENOSPC || errno == EDQUOT)) {
    return failure(errno);
  }
  off_t copied = 0;
  if (const int code = kernel_copy(from, to, length, copied); code != 0 && !kernel_declined(code)) {
    return failure(code);
  }
  if (copied < length) {
    if (auto ok = user_copy(from, to, copied, length); !ok) return failure(ok.error());
  }
  // Cut once the new content is there, so the file is never seen empty meanwhile.
  if (::ftruncate(to, length) != 0) return failure(errno);
  if (::fsync(to) != 0) return failure(errno);
  return {};
}

}  // namespace pagora::raster
