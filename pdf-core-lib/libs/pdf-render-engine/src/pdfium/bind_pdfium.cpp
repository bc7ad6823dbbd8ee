/*
 * Finds a PDFium library to bind. Each local candidate that exists is trust-checked and then
 * bound, in turn, and the supplier is asked for a file only when none of them binds. Failures are
 * gathered per candidate and folded into the one error text.
 */
#include "bind_pdfium.hpp"

#include <system_error>
#include <vector>

#include "../provisioner/provisioner.hpp"
#include "pdfium_candidates.hpp"

namespace pdf_render {
namespace {

// Puts " | " between items and nothing at either end; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& failures) {
  std::string text;
  for (const auto& failure : failures) {
    if (!text.empty()) text += " | ";
    text += failure;
  }
  return text;
}

}  // namespace

std::expected<BoundPdfium, std::string> bind_pdfium_from(std::span<const std::filesystem::path> candidates,
                                                         const PdfiumSupplier& supplier,
                                                         const BeforeLibraryLoad& before_load) {
  std::vector<std::string> failures;
  for (const auto& candidate : candidates) {
    std::error_code ec;
    // status() reports its failure through ec, and exists() of that status is then false, so an
    // unreadable path is skipped like a missing one and is not recorded.
    if (!std::filesystem::exists(std::filesystem::status(candidate, ec))) continue;  // missing or unreachable
    auto file = open_trusted_library(candidate);
    if (!file) {
      failures.push_back(candidate.string() + ": " + file.error());
      continue;
    }
    // The hook runs after the trust check and before loading; the load below reads the checked
    // descriptor, not the path.
    if (before_load) before_load(file->path());
    auto bound = bind_pdfium_file(*file);
    if (bound) return bound;
    failures.push_back(candidate.string() + ": " + bound.error());
  }

  auto supplied = supplier();
  std::string provisioner_failure;
  if (supplied) {
    if (before_load) before_load(supplied->path());
    auto bound = bind_pdfium_file(*supplied);
    if (bound) return bound;
    provisioner_failure = std::move(bound.error());
  } else {
    provisioner_failure = std::move(supplied.error());
  }
  // When every candidate was missing, the supplier's text stands alone.
  if (failures.empty()) return std::unexpected(std::move(provisioner_failure));
  return std::unexpected(provisioner_failure + "; local candidates failed: " + joined(failures));
}

std::expected<BoundPdfium, std::string> bind_pdfium() {
  const auto candidates = pdfium_candidates(process_candidate_roots());
  return bind_pdfium_from(candidates, [] { return supply_pdfium_library(provisioner_settings_from_environment()); });
}

}  // namespace pdf_render
