// The new content of a file, put in place only once it is complete, so the target is
// always either its old content or the whole new one; it replaces the target as a plain
// write would: a file that cannot be written is refused, links are followed, and the
// replaced file keeps its links, owner, group, mode and attributes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "pagora/support/unique_fd.hpp"

namespace pagora::raster {

// Two routes, chosen by create():
// - rename: a file of mode 0600 beside the target, given the target's owner and group,
//   renamed over it; taken for a new file, and for a regular file of one link, without
//   attributes a new file would lack, in a folder that takes such a file;
// - in place: the content is staged in a private nameless file (beside the target or in
//   the system temporary folder) and copied over the opened target at commit; taken
//   wherever a rename would lose something or is not allowed, and when the rename is
//   refused at commit (permission, a mount over the target).
// A temporary stays 0600 until its content is complete; the finished file then gets the
// replaced file's permission bits (set-id bits dropped) or, when new, 0666 less the
// umask. Until commit() the target is untouched, and no temporary file outlives the
// object. Errors are the system's description, "{text} (os error {code})".
class ReplacementFile {
 public:
  // Refuses a target that exists and cannot be opened for writing, is not a regular file
  // (a folder is EISDIR, anything else EOPNOTSUPP), or was left by another user in a shared
  // sticky folder (EACCES, see shared_folder.hpp), without touching it.
  static std::expected<ReplacementFile, std::string> create(const std::filesystem::path& target);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&& other) noexcept;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  std::expected<void, std::string> write(std::span<const std::uint8_t> bytes);
  // Marks the content complete and returns its size: a temporary to be renamed gets its
  // final bits and is flushed to the device (a copy in place is flushed at commit).
  std::expected<std::uint64_t, std::string> sync();
  // Puts the new content in place of the target; after sync().
  std::expected<void, std::string> commit();

 private:
  ReplacementFile(support::UniqueFd content, support::UniqueFd target_fd, std::filesystem::path temp_path,
                  std::filesystem::path target, mode_t final_mode);
  void remove_temp() noexcept;
  std::expected<void, std::string> commit_by_rename();
  std::expected<void, std::string> commit_in_place();

  support::UniqueFd content_;    // the temporary beside the target, or the staging file
  support::UniqueFd target_fd_;  // the existing target, open for writing; none for a new file
  std::filesystem::path temp_path_;  // the named temporary of the rename route, until renamed
  std::filesystem::path target_;     // links followed
  mode_t final_mode_ = 0;
};

}  // namespace pagora::raster
