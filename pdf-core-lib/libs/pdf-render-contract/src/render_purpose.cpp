/*
 * Looks up fixed limits per render purpose: a target kind, then three numbers whose last is a byte
 * count, e.g. 16 * kMiB = 16777216 for ReadingPage; an unlisted purpose gets the Thumbnail row.
 */
#include "pdf_render/render_purpose.hpp"

namespace pdf_render {

RenderPurposeLimits purpose_limits(RenderPurpose purpose) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  switch (purpose) {
    case RenderPurpose::Thumbnail: return {RenderTargetKind::Thumbnail, 72, 260, 1 * kMiB};
    case RenderPurpose::ReadingPage: return {RenderTargetKind::PagePreview, 144, 1600, 16 * kMiB};
    case RenderPurpose::ExportStandard: return {RenderTargetKind::PagePreview, 144, 1200, 96 * kMiB};
    case RenderPurpose::ExportHigh: return {RenderTargetKind::PagePreview, 216, 1800, 192 * kMiB};
  }
  return {RenderTargetKind::Thumbnail, 72, 260, 1 * kMiB};
}

}  // namespace pdf_render
