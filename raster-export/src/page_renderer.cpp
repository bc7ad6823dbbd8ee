#include "page_renderer.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <pdf_render/session.hpp>

namespace pagora::raster {
namespace {

// One above the largest index, kept within 32 bits (the last index then stays out of
// range instead of wrapping the count to 0).
std::uint32_t session_page_count(const std::vector<std::uint32_t>& indices) {
  if (indices.empty()) return 0;
  const std::uint32_t largest = *std::max_element(indices.begin(), indices.end());
  return largest == std::numeric_limits<std::uint32_t>::max() ? largest : largest + 1;
}

}  // namespace

pdf_render::RenderPurpose export_render_purpose(ExportQuality quality) {
  return quality == ExportQuality::High ? pdf_render::RenderPurpose::ExportHigh
                                        : pdf_render::RenderPurpose::ExportStandard;
}

SessionPageRenderer::SessionPageRenderer(std::span<const std::uint8_t> pdf_bytes, const RasterExportRequest& request)
    : pdf_bytes_(pdf_bytes),
      session_{.bytes = std::vector<std::uint8_t>(pdf_bytes.begin(), pdf_bytes.end()),
               .name = std::nullopt,
               .page_count = session_page_count(request.page_indices),
               .platform = pdf_render::RenderPlatform::Desktop},
      purpose_(export_render_purpose(request.quality)) {}

pdf_render::RenderPageResult SessionPageRenderer::render(std::uint32_t page_index) {
  return pdf_render::render_session_page(session_, page_index, purpose_);
}

std::optional<std::uint32_t> SessionPageRenderer::document_page_count() {
  // The session's copy goes through the count and comes back, so the bytes are not copied again.
  auto opened = pdf_render::open_render_session(std::move(session_.bytes), std::nullopt, session_.platform);
  if (!opened) {
    session_.bytes.assign(pdf_bytes_.begin(), pdf_bytes_.end());
    return std::nullopt;
  }
  session_.bytes = std::move(opened->bytes);
  return opened->page_count;
}

}  // namespace pagora::raster
