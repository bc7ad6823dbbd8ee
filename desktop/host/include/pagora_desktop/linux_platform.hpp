// The Linux implementations of printing and opening links (no GTK needed).
#pragma once

#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

// `lp -- {path}` through CUPS, started from an argument list and waited for.
class LpPrinter final : public FilePrinter {
 public:
  std::expected<void, std::string> print_pdf_file(const std::filesystem::path& path) override;
};

// The default browser through GIO (g_app_info_launch_default_for_uri).
class GioLinkOpener final : public LinkOpener {
 public:
  std::expected<void, std::string> open_link(std::string_view url) override;
};

}  // namespace pagora::desktop
