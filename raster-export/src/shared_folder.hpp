// Folders that every user may write but only an entry's owner may clean up (the sticky bit,
// as on /tmp). An entry another user left there under a name this user is about to choose is
// used only as the kernel's protection of such folders lets it be, whatever the machine's
// setting: a link is followed, and a file written, only when this user or the folder's
// owner owns it.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace pagora::raster {

// Whether the entry at `path`, owned by `owner`, may be used: true outside such folders.
// A folder that cannot be looked at counts as one.
bool may_use_entry(const std::filesystem::path& path, uid_t owner);

}  // namespace pagora::raster
