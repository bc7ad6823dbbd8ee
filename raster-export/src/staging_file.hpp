// A private file without a name, for content that is copied into its target later.
#pragma once

#include <expected>
#include <filesystem>

#include "pagora/support/unique_fd.hpp"

namespace pagora::raster {

// Opens a nameless file of mode 0600 for reading and writing: in `beside` when that
// folder takes one, else in the system temporary folder. Where the file system has no
// nameless files, a named one is made there and unlinked at once. Nothing is left on
// disk once the descriptor is closed. The error is the errno of the last attempt.
std::expected<support::UniqueFd, int> open_staging_file(const std::filesystem::path& beside);

}  // namespace pagora::raster
