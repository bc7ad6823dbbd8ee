// What is asked of a renderer: the request, its viewport, and the envelope that records it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pdf_render/render_enums.hpp>

namespace pdf_render {

inline constexpr std::string_view RENDER_CONTRACT_OWNER = "pdf-core-lib/libs/pdf-render-contract";
inline constexpr std::uint32_t RENDER_SCHEMA_VERSION = 1;

struct RenderViewport {
  std::uint32_t max_edge_px = 1;  // bound on the image's width and height; at least 1
  float scale = 1.0f;
  std::int32_t rotation_degrees = 0;
  std::array<std::uint8_t, 4> background_rgba{255, 255, 255, 255};

  friend bool operator==(const RenderViewport&, const RenderViewport&) = default;
};

// A viewport bounded by `edge` (0 counts as 1), scale 1, no rotation, opaque white.
RenderViewport viewport_for_max_edge(std::uint32_t edge);

struct RenderRequest {
  std::uint32_t schema_version = RENDER_SCHEMA_VERSION;
  std::string owner{RENDER_CONTRACT_OWNER};
  RenderPlatform platform = RenderPlatform::Desktop;
  RenderTargetKind target_kind = RenderTargetKind::PagePreview;
  std::uint32_t page_index = 0;
  RenderViewport viewport;
  PixelFormat pixel_format = PixelFormat::Rgba8;

  friend bool operator==(const RenderRequest&, const RenderRequest&) = default;
};

struct RenderEnvelope {
  std::uint32_t schema_version = RENDER_SCHEMA_VERSION;
  std::string owner{RENDER_CONTRACT_OWNER};
  RenderStatus status = RenderStatus::ContractReady;
  RenderRequest request;
  std::optional<RenderBlocker> blocker;  // absent: nothing blocked the render

  friend bool operator==(const RenderEnvelope&, const RenderEnvelope&) = default;
};

}  // namespace pdf_render
