// The four things a page is rendered for, each with fixed limits.
#pragma once

#include <cstdint>

#include <pdf_render/render_enums.hpp>

namespace pdf_render {

enum class RenderPurpose : std::uint8_t {
  Thumbnail = 0,
  ReadingPage = 1,
  ExportStandard = 2,
  ExportHigh = 3,
};

struct RenderPurposeLimits {
  RenderTargetKind target_kind;
  std::uint32_t dpi;
  std::uint32_t max_edge_px;
  std::uint64_t png_byte_budget;  // the largest PNG, in bytes, a render may return

  friend bool operator==(const RenderPurposeLimits&, const RenderPurposeLimits&) = default;
};

RenderPurposeLimits purpose_limits(RenderPurpose purpose);

}  // namespace pdf_render
