// The fallback with its system facilities passed in, for tests that pin them.
#pragma once

#include "external/external_renderers.hpp"
#include "external/fallback_platform.hpp"

namespace pdf_render {

EngineOutcome render_with_external_renderers(const FallbackPlatform& platform, std::span<const std::uint8_t> pdf,
                                             const RenderRequest& request, std::uint32_t dpi,
                                             std::uint64_t byte_budget);

}  // namespace pdf_render
