#include "final_path.hpp"

#include <cerrno>
#include <climits>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "pagora/support/os_error.hpp"
#include "shared_folder.hpp"

namespace pagora::raster {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

}  // namespace

std::expected<std::filesystem::path, std::string> follow_links(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return current;
      return std::unexpected(support::os_error_text(errno));
    }
    if (!S_ISLNK(info.st_mode)) return current;
    if (!may_use_entry(current, info.st_uid)) return std::unexpected(support::os_error_text(EACCES));
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n < 0) return std::unexpected(support::os_error_text(errno));
    if (static_cast<std::size_t>(n) == sizeof target) return std::unexpected(support::os_error_text(ENAMETOOLONG));
    std::filesystem::path next(std::string(target, static_cast<std::size_t>(n)));
    // Relative to the link's own folder; ".." is left for the kernel, which resolves it
    // after any linked folder on the way, as a lookup through the link would.
    current = next.is_absolute() ? std::move(next) : current.parent_path() / next;
  }
  return std::unexpected(support::os_error_text(ELOOP));
}

}  // namespace pagora::raster
