/*
 * An entry passes when this process's effective user owns it, when its folder lacks the sticky bit
 * or world write, or when the folder's owner owns it.
 */
#include "shared_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace pagora::raster {

bool may_use_entry(const std::filesystem::path& path, uid_t owner) {
  if (owner == ::geteuid()) return true;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (info.st_mode & kShared) != kShared || info.st_uid == owner;
}

}  // namespace pagora::raster
