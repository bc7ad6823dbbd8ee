// Everything the window layer must know before it opens the window.
#pragma once

#include "pagora/shell/app_configuration.hpp"
#include "pagora/shell/embedded_asset_table.hpp"
#include "pagora/shell/permission_authority.hpp"

#include <expected>
#include <memory>
#include <string>

namespace pagora::shell {

// 256 x 256 pixels, RGBA, rows from the top, every pixel opaque.
struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;
};

// Defined by the source the icon generator writes at build time.
WindowIcon default_window_icon() noexcept;

struct AppContext {
  AppConfiguration config;
  PackageMetadata package;
  WindowIcon window_icon;
  PermissionAuthority authority;
  std::unique_ptr<Assets> assets;
};

// Builds the compiled-in context around `table`. The error is the failed conversion of a
// compiled-in text, which ends the start-up.
std::expected<AppContext, std::string> build_app_context(EmbeddedAssetTable table);

// The start-up thread's body: build_app_context's result, unchanged.
std::expected<AppContext, std::string> app_context_thread_body(EmbeddedAssetTable table);

}  // namespace pagora::shell
