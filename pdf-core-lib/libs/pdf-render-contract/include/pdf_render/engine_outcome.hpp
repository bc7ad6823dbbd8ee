// What a pixel engine reports for one page: a PNG, or why there is none.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pdf_render/render_enums.hpp>
#include <pdf_render/render_request.hpp>

namespace pdf_render {

struct EngineRendered {
  std::vector<std::uint8_t> png;  // a complete PNG file
  RenderRequest request;
  std::string owner{RENDER_CONTRACT_OWNER};
  std::string mime_type{"image/png"};
  std::uint64_t byte_len = 0;  // png.size()
  std::uint32_t schema_version = RENDER_SCHEMA_VERSION;
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
  std::uint32_t dpi = 0;  // the dpi the engine was given
};

struct EngineBlocked {
  std::string message;
  std::optional<std::string> engine;  // "pdfium", a renderer's label, or absent
  RenderRequest request;
  std::string owner{RENDER_CONTRACT_OWNER};
  std::uint32_t schema_version = RENDER_SCHEMA_VERSION;
  RenderBlocker blocker = RenderBlocker::PixelEngineFailed;
};

using EngineOutcome = std::expected<EngineRendered, EngineBlocked>;

EngineBlocked engine_blocked_result(const RenderRequest& request, RenderBlocker blocker,
                                    std::optional<std::string> engine, std::string_view message);

// A rendered outcome; byte_len is taken from png.
EngineRendered engine_rendered_result(const RenderRequest& request, std::vector<std::uint8_t> png,
                                      std::uint32_t width_px, std::uint32_t height_px, std::uint32_t dpi);

}  // namespace pdf_render
