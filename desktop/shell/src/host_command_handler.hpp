// The program's command handler: the desktop host's dispatcher with the Linux platform.
#pragma once

#include "pagora/shell/command_handler.hpp"
#include "pagora_desktop/dispatcher.hpp"
#include "pagora_desktop/linux_platform.hpp"

#include <memory>

namespace pagora::shell {

class HostCommandHandler final : public CommandHandler {
 public:
  // `dialogs`: the GTK file choosers, or scripted answers in automation mode.
  HostCommandHandler(desktop::PagoraDesktopState& state, std::unique_ptr<desktop::FileDialogs> dialogs)
      : state_(state), dialogs_(std::move(dialogs)) {}

  bool dispatch(std::string_view name, const json::Value& args, CallResponder& responder) noexcept override;
  std::string not_found_error(std::string_view name) const override;

 private:
  desktop::PagoraDesktopState& state_;
  std::unique_ptr<desktop::FileDialogs> dialogs_;
  desktop::LpPrinter printer_;
  desktop::GioLinkOpener links_;
  desktop::DesktopPlatform platform_{*dialogs_, printer_, links_};
};

}  // namespace pagora::shell
