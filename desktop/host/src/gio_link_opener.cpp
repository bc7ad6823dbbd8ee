/*
 * Opens a link with the desktop's default handler through GIO, and turns a failure into its GError
 * message.
 */
#include <gio/gio.h>

#include <memory>

#include "pagora_desktop/linux_platform.hpp"

namespace pagora::desktop {

std::expected<void, std::string> GioLinkOpener::open_link(std::string_view url) {
  const std::string text(url);
  GError* raw_error = nullptr;
  if (g_app_info_launch_default_for_uri(text.c_str(), nullptr, &raw_error)) return {};
  // The error is freed on every failing path. If GIO fails without setting a GError, a fixed
  // sentence is reported instead.
  const std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, g_error_free);
  return std::unexpected(std::string(error ? error->message : "the default browser could not be started"));
}

}  // namespace pagora::desktop
