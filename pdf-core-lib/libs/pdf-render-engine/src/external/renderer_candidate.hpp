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

// The arguments after the program name for page `page_number` (1-based) at `dpi`.
std::vector<std::string> renderer_arguments(const RendererCandidate& candidate, const std::filesystem::path& root,
                                            const std::filesystem::path& input_pdf, std::uint64_t page_number,
                                            std::uint32_t dpi);

}  // namespace pdf_render
