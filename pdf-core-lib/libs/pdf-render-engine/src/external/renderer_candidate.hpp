// One renderer program to try, its command line and its output file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_render {

struct RendererCandidate {
  std::string command;  // run as given: a bare name is looked up on PATH, never split into words
  bool mutool_style = false;

  friend bool operator==(const RendererCandidate&, const RendererCandidate&) = default;
};

// The configured renderer first (mutool-style when it mentions "mutool" in any ASCII case),
// then pdftoppm, then mutool.
std::vector<RendererCandidate> renderer_candidates(const std::optional<std::string>& configured);

std::string_view style_name(const RendererCandidate& candidate);  // "mutool" or "pdftoppm"
std::string candidate_label(const RendererCandidate& candidate);  // "mutool ({command})"

std::filesystem::path renderer_output_file(const RendererCandidate& candidate, const std::filesystem::path& root);

// How one run of a renderer is asked to size the page.
enum class RendererSizing {
  // At dpi, kept within the edge by the program where it can: mutool fits the page into the
  // edge without enlarging it; pdftoppm draws at most one pixel past the edge, which is the
  // whole page whenever the page fits.
  AtResolution,
  // The long side scaled to the edge: pdftoppm's second run for a page that does not fit.
  ScaledToEdge,
  // Scaled to the edge and cut at it: pdftoppm rounds a scaled side up, so a square page can
  // come back a pixel over; this run drops that fraction of a pixel.
  ScaledToEdgeCut,
};

// The arguments after the program name for page `page_number` (1-based) at `dpi`, bounded by
// `max_edge_px` as `sizing` says.
std::vector<std::string> renderer_arguments(const RendererCandidate& candidate, const std::filesystem::path& root,
                                            const std::filesystem::path& input_pdf, std::uint64_t page_number,
                                            std::uint32_t dpi, std::uint32_t max_edge_px, RendererSizing sizing);

}  // namespace pdf_render
