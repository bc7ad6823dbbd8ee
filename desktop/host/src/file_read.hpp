// Whole-file reads of the file the user chose, and file identities.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pagora_desktop/document_state.hpp"

namespace pagora::desktop {

struct FileContents {
  std::vector<std::uint8_t> bytes;
  FileIdentity identity;
};

// Reads a regular file whole. A FIFO, device or folder is refused before it is read, since
// reading one whole could block forever or never end. The error is os_error_text's, or a
// sentence for a file that is not regular.
std::expected<FileContents, std::string> read_regular_file(const std::filesystem::path& path);

// The identity of the file at `path` (symbolic links followed); nullopt when none exists.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

}  // namespace pagora::desktop
