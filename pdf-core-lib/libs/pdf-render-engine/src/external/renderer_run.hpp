// Runs one renderer candidate in a workspace and judges the file it leaves.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "external/render_workspace.hpp"
#include "external/renderer_candidate.hpp"

namespace pdf_render {

struct RendererPng {
  std::vector<std::uint8_t> bytes;
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
};

// Reads the output file: unreadable, over the budget (checked before reading), not a PNG
// signature with a header, or a zero width or height is a failure message.
std::expected<RendererPng, std::string> read_renderer_output(const std::filesystem::path& file,
                                                             std::uint64_t byte_budget);

// Starts the candidate (its earlier output file removed first), waits for it and reads its
// output, which must lie within `max_edge_px` both ways; a pdftoppm-style image that does not
// is asked for once more scaled to the edge, and when that comes back a pixel over, once more
// cut at the edge. The error is the candidate's failure message.
std::expected<RendererPng, std::string> run_renderer_candidate(const RenderWorkspace& workspace,
                                                               const RendererCandidate& candidate,
                                                               std::uint32_t page_index, std::uint32_t dpi,
                                                               std::uint32_t max_edge_px, std::uint64_t byte_budget);

}  // namespace pdf_render
