/*
 * Maps each render enumeration to the lowercase word the JSON contract writes for it.
 */
#include "pdf_render/render_enums.hpp"

namespace pdf_render {

std::string_view json_word(RenderPlatform value) {
  switch (value) {
    case RenderPlatform::Android: return "android";
    case RenderPlatform::Desktop: return "desktop";
    case RenderPlatform::Validation: return "validation";
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to the enum;
  // such values are written as desktop.
  return "desktop";
}

std::string_view json_word(RenderTargetKind value) {
  switch (value) {
    case RenderTargetKind::PagePreview: return "page_preview";
    case RenderTargetKind::PageViewport: return "page_viewport";
    case RenderTargetKind::Thumbnail: return "thumbnail";
    case RenderTargetKind::ValidationSnapshot: return "validation_snapshot";
  }
  // Unlisted target kinds fall back to page_preview.
  return "page_preview";
}

std::string_view json_word(RenderStatus value) {
  switch (value) {
    case RenderStatus::ContractReady: return "contract_ready";
    case RenderStatus::Rendered: return "rendered";
    case RenderStatus::Blocked: return "blocked";
  }
  // Unlisted statuses are written as blocked.
  return "blocked";
}

// Every pixel format is written as rgba8; the value is not inspected.
std::string_view json_word(PixelFormat) { return "rgba8"; }

std::string_view json_word(RenderBlocker value) {
  switch (value) {
    case RenderBlocker::PixelEngineMissing: return "pixel_engine_missing";
    case RenderBlocker::PixelEngineUnavailable: return "pixel_engine_unavailable";
    case RenderBlocker::PixelEngineFailed: return "pixel_engine_failed";
    case RenderBlocker::DocumentNotOpen: return "document_not_open";
    case RenderBlocker::PageUnavailable: return "page_unavailable";
    case RenderBlocker::OutputInvalid: return "output_invalid";
    case RenderBlocker::MemoryBudgetExceeded: return "memory_budget_exceeded";
  }
  // Unlisted blockers are written as pixel_engine_failed.
  return "pixel_engine_failed";
}

}  // namespace pdf_render
