#include "pdfium_candidates.hpp"

#include <system_error>

namespace pdf_render {
namespace {

namespace fs = std::filesystem;

// The development tree's folder that holds the desktop shell's bundled binaries.
const fs::path kShellBinaries = fs::path("shell") / "binaries";

// Debian's PDFium (shipped with LibreOffice), then a libpdfium.so in the system library folders.
const fs::path kSystemCandidates[] = {
    "/usr/lib/libreoffice/program/libpdfiumlo.so",
    fs::path("/usr/local/lib") / kPdfiumLibraryName,
    fs::path("/usr/lib/x86_64-linux-gnu") / kPdfiumLibraryName,
    fs::path("/usr/lib") / kPdfiumLibraryName,
};

}  // namespace

CandidateRoots process_candidate_roots() {
  CandidateRoots roots;
  std::error_code ec;
  auto executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && executable.is_absolute()) roots.executable = std::move(executable);
  auto current = fs::current_path(ec);
  if (!ec) roots.current_dir = std::move(current);
  roots.source_dir = PAGORA_RENDER_ENGINE_SOURCE_DIR;
  return roots;
}

void push_ancestor_pdfium_candidates(std::vector<fs::path>& candidates, const fs::path& folder) {
  fs::path current = folder.lexically_normal();
  if (current.has_relative_path() && current.filename().empty()) current = current.parent_path();
  while (true) {
    candidates.push_back(current / "editor" / "desktop" / kShellBinaries / kPdfiumLibraryName);
    if (!current.has_relative_path()) break;  // the root
    auto parent = current.parent_path();
    if (parent == current || parent.empty()) break;
    current = std::move(parent);
  }
}

std::vector<fs::path> pdfium_candidates(const CandidateRoots& roots) {
  std::vector<fs::path> candidates;
  if (roots.executable && roots.executable->has_parent_path()) {
    const auto folder = roots.executable->parent_path();
    candidates.push_back(folder / kPdfiumLibraryName);
    candidates.push_back(folder / "resources" / kPdfiumLibraryName);
  }
  if (roots.current_dir) {
    candidates.push_back(*roots.current_dir / kShellBinaries / kPdfiumLibraryName);
    push_ancestor_pdfium_candidates(candidates, *roots.current_dir);
  }
  if (!roots.source_dir.empty()) push_ancestor_pdfium_candidates(candidates, roots.source_dir);
  for (const auto& system : kSystemCandidates) candidates.push_back(system);
  return candidates;
}

}  // namespace pdf_render
