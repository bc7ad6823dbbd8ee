// The contract's enumerations and their JSON words.
#pragma once

#include <cstdint>
#include <string_view>

namespace pdf_render {

enum class RenderPlatform : std::uint8_t {
  Android = 0,
  Desktop = 1,
  Validation = 2,
};

enum class RenderTargetKind : std::uint8_t {
  PagePreview = 0,
  PageViewport = 1,
  Thumbnail = 2,
  ValidationSnapshot = 3,
};

enum class RenderStatus : std::uint8_t {
  ContractReady = 0,
  Rendered = 1,
  Blocked = 2,
};

enum class PixelFormat : std::uint8_t {
  Rgba8 = 0,
};

// Why no image was produced.
enum class RenderBlocker : std::uint8_t {
  PixelEngineMissing = 0,
  PixelEngineUnavailable = 1,
  PixelEngineFailed = 2,
  DocumentNotOpen = 3,
  PageUnavailable = 4,
  OutputInvalid = 5,
  MemoryBudgetExceeded = 6,
};

// The snake-case words of the JSON form ("desktop", "page_preview", "page_unavailable", ...).
std::string_view json_word(RenderPlatform value);
std::string_view json_word(RenderTargetKind value);
std::string_view json_word(RenderStatus value);
std::string_view json_word(PixelFormat value);
std::string_view json_word(RenderBlocker value);

}  // namespace pdf_render
