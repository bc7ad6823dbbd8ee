// Reads one named file out of a gzip-compressed tar held in memory.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace pdf_render {

// Writes the regular-file entry `entry_name` (a leading "./" in the archive is ignored) to
// `out_fd` and returns the SHA-256 hex of what was written. No other entry is written
// anywhere, whatever its name.
std::expected<std::string, std::string> extract_tar_gz_entry(std::span<const std::uint8_t> archive,
                                                             std::string_view entry_name, int out_fd);

}  // namespace pdf_render
