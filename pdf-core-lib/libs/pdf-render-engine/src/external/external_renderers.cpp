/*
 * Renders one page through external programs. A workspace named from the process id and the clock
 * receives a copy of the PDF, then each renderer candidate runs in turn and the first usable PNG
 * becomes the rendered outcome. Every failure becomes a blocked outcome built from the request,
 * and the workspace is removed with its files when the function returns.
 */
#include "external/external_renderers.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "external/external_renderers_run.hpp"
#include "external/render_workspace.hpp"
#include "external/renderer_candidate.hpp"
#include "external/renderer_run.hpp"

namespace pdf_render {

EngineOutcome render_with_external_renderers(std::span<const std::uint8_t> pdf, const RenderRequest& request,
                                             std::uint32_t dpi, std::uint64_t byte_budget) {
  return render_with_external_renderers(system_fallback_platform(), pdf, request, dpi, byte_budget);
}

EngineOutcome render_with_external_renderers(const FallbackPlatform& platform, std::span<const std::uint8_t> pdf,
                                             const RenderRequest& request, std::uint32_t dpi,
                                             std::uint64_t byte_budget) {
  auto blocked = [&](RenderBlocker blocker, std::optional<std::string> engine, std::string_view message) {
    return std::unexpected(engine_blocked_result(request, blocker, std::move(engine), message));
  };

  const auto nanos = platform.nanos_since_epoch();
  // Without a clock reading there is no workspace name, so the run stops before any file is made.
  if (!nanos) return blocked(RenderBlocker::PixelEngineUnavailable, std::nullopt, nanos.error());

  auto workspace = RenderWorkspace::create(platform.temp_dir, platform.process_id, *nanos);
  if (!workspace) {
    return blocked(RenderBlocker::PixelEngineUnavailable, std::nullopt,
                   "Unable to create render workspace: " + workspace.error());
  }
  if (auto written = workspace->write_input(pdf); !written) {
    return blocked(RenderBlocker::PixelEngineUnavailable, std::nullopt,
                   "Unable to write temporary render input: " + written.error());
  }

  // A zero edge becomes 1, so the renderers are never given a zero bound.
  const std::uint32_t max_edge_px = std::max<std::uint32_t>(request.viewport.max_edge_px, 1);
  std::string label, message;
  // label and message are overwritten on each failure, so only the last candidate's failure is
  // reported. renderer_candidates always includes pdftoppm and mutool, so the label is never empty
  // at the end.
  for (const auto& candidate : renderer_candidates(platform.renderer_override)) {
    auto png = run_renderer_candidate(*workspace, candidate, request.page_index, dpi, max_edge_px, byte_budget);
    if (png) return engine_rendered_result(request, std::move(png->bytes), png->width_px, png->height_px, dpi);
    label = candidate_label(candidate);
    message = std::move(png.error());
  }
  return blocked(RenderBlocker::PixelEngineFailed, std::move(label), message);
}

}  // namespace pdf_render
