// Rendering one page for the export: the real render session, or a fake in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <pdf_render/render_purpose.hpp>
#include <pdf_render/render_session_types.hpp>

#include "raster_export/records.hpp"

namespace pagora::raster {

class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  virtual pdf_render::RenderPageResult render(std::uint32_t page_index) = 0;
  // The document's own page count, when it can be told without rendering; no page at or
  // beyond it renders.
  virtual std::optional<std::uint32_t> document_page_count() { return std::nullopt; }
};

pdf_render::RenderPurpose export_render_purpose(ExportQuality quality);

// Renders through `render_session_page` with a session of the export's own: a copy of
// the bytes, no name, a page count one above the largest requested index. The bytes
// given must outlive the renderer.
class SessionPageRenderer final : public PageRenderer {
 public:
  SessionPageRenderer(std::span<const std::uint8_t> pdf_bytes, const RasterExportRequest& request);
  pdf_render::RenderPageResult render(std::uint32_t page_index) override;
  // Counted through the engine; nothing when the engine cannot open the document.
  std::optional<std::uint32_t> document_page_count() override;

 private:
  std::span<const std::uint8_t> pdf_bytes_;
  pdf_render::RenderSession session_;
  pdf_render::RenderPurpose purpose_;
};

}  // namespace pagora::raster
