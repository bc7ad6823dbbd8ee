// Paths as UTF-8 text: display forms and the names derived from them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pagora::desktop {

bool is_valid_utf8(std::string_view text) noexcept;

// The path's bytes as UTF-8, every invalid sequence replaced by U+FFFD.
std::string display_path(const std::filesystem::path& path);

// The last component as UTF-8; nullopt when there is none ("/", "..") or it is not UTF-8.
std::optional<std::string> file_name_text(const std::filesystem::path& path);

// A file name split at its last "."; a name whose only "." is its first character has
// no extension. The extension may be empty ("book." has stem "book", extension "").
struct NameParts {
  std::string_view stem;
  std::optional<std::string_view> extension;
};
NameParts split_file_name(std::string_view name) noexcept;

}  // namespace pagora::desktop
