// File names the export and print commands derive from the document and the chosen path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pagora::desktop {

// The document name without its extension; "document" when nothing is left.
std::string document_stem(std::string_view document_name);

// "{stem}-pagora.pdf", offered by the save dialog.
std::string default_export_file_name(std::string_view document_name);

struct FrontBackPaths {
  std::filesystem::path front;
  std::filesystem::path back;
};

// "{stem}-front.{ext}" and "{stem}-back.{ext}" beside the chosen path, which itself is
// never written. Stem "pagora" and extension "pdf" stand in for missing or non-UTF-8 parts.
FrontBackPaths front_back_paths(const std::filesystem::path& chosen);

// "{stem}-pagora-print-{process id}-{milliseconds since 1970}.pdf".
std::string print_file_name(std::string_view document_name, std::int64_t process_id, std::uint64_t unix_millis);

}  // namespace pagora::desktop
