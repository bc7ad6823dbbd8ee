// The program's command handler: the desktop host's dispatcher with the Linux platform.
#pragma once

#include "pagora/shell/command_handler.hpp"
#include "pagora_desktop/dispatcher.hpp"
#include "pagora_desktop/gtk_file_dialogs.hpp"
#include "pagora_desktop/linux_platform.hpp"

namespace pagora::shell {

class HostCommandHandler final : public CommandHandler {
 public:
  explicit HostCommandHandler(desktop::PagoraDesktopState& state) : state_(state) {}

  bool dispatch(std::string_view name, const json::Value& args, CallResponder& responder) noexcept override;
  std::string not_found_error(std::string_view name) const override;

 private:
  desktop::PagoraDesktopState& state_;
  desktop::GtkFileDialogs dialogs_;
  desktop::LpPrinter printer_;
  desktop::GioLinkOpener links_;
  desktop::DesktopPlatform platform_{dialogs_, printer_, links_};
};

}  // namespace pagora::shell
