#include "final_path.hpp"

#include <cerrno>
#include <climits>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "pagora/support/os_error.hpp"

namespace pagora::raster {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// A link in a sticky folder that others may write is followed only by its owner, or when
// the folder's owner made it: the rule a kernel lookup applies to shared folders such as
// /tmp, kept whatever the machine's setting, since the lookup here is not the kernel's.
bool may_follow(const std::filesystem::path& link, const struct stat& info) {
  if (info.st_uid == ::geteuid()) return true;
  const std::filesystem::path parent = link.has_parent_path() ? link.parent_path() : ".";
  struct stat folder {};
  if (::stat(parent.c_str(), &folder) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (folder.st_mode & kShared) != kShared || folder.st_uid == info.st_uid;
}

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
    if (!may_follow(current, info)) return std::unexpected(support::os_error_text(EACCES));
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
