/*
 * Derives output file names from the document name or from a chosen path. All of them start from
 * split_file_name's stem, with fixed fallback words when that stem is empty or unusable.
 */
#include "export_file_names.hpp"

#include "path_text.hpp"

namespace pagora::desktop {

std::string document_stem(std::string_view document_name) {
  const std::string_view stem = split_file_name(document_name).stem;
  return stem.empty() ? std::string("document") : std::string(stem);
}

std::string default_export_file_name(std::string_view document_name) {
  return document_stem(document_name) + "-pagora.pdf";
}

FrontBackPaths front_back_paths(const std::filesystem::path& chosen) {
  const std::string name = chosen.filename().native();
  const NameParts parts = split_file_name(name);
  // An empty name, ".", or ".." names no file, so both parts fall back. For "/tmp/", filename() is
  // empty and parent_path() is "/tmp", which gives /tmp/pagora-front.pdf and /tmp/pagora-back.pdf.
  const bool usable = !name.empty() && name != "." && name != "..";
  const std::string stem =
      usable && !parts.stem.empty() && is_valid_utf8(parts.stem) ? std::string(parts.stem) : std::string("pagora");
  // When there is no extension, or it is not valid UTF-8, "pdf" is used.
  const std::string extension = usable && parts.extension && is_valid_utf8(*parts.extension)
                                    ? std::string(*parts.extension)
                                    : std::string("pdf");
  const std::filesystem::path folder = chosen.parent_path();
  return {folder / (stem + "-front." + extension), folder / (stem + "-back." + extension)};
}

std::string print_file_name(std::string_view document_name, std::int64_t process_id, std::uint64_t unix_millis) {
  // The process id and the milliseconds make names from different processes, or from prints at
  // different times, differ.
  return document_stem(document_name) + "-pagora-print-" + std::to_string(process_id) + "-" +
         std::to_string(unix_millis) + ".pdf";
}

}  // namespace pagora::desktop
