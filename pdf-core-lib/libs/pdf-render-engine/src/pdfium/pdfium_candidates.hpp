// Where a PDFium library file is looked for, in order.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace pdf_render {

inline constexpr const char* kPdfiumLibraryName = "libpdfium.so";

// The folders the candidate list is built from.
struct CandidateRoots {
  std::optional<std::filesystem::path> executable;   // the running program's file
  std::optional<std::filesystem::path> current_dir;  // the working folder
  std::filesystem::path source_dir;                  // the engine's source folder at build time
};

// The roots of this process: /proc/self/exe, the working folder, the build-time source folder.
CandidateRoots process_candidate_roots();

// Appends F/editor/desktop/shell/binaries/libpdfium.so for `folder` and each ancestor, nearest
// first, up to and including the root.
void push_ancestor_pdfium_candidates(std::vector<std::filesystem::path>& candidates,
                                     const std::filesystem::path& folder);

// Executable folder and its resources/ subfolder; the development tree under the working folder
// and its ancestors, then under the source folder and its ancestors; then the system's PDFium.
std::vector<std::filesystem::path> pdfium_candidates(const CandidateRoots& roots);

}  // namespace pdf_render
