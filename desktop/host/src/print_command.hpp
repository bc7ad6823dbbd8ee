// print_pagora: export to a private temporary file and print it.
#pragma once

#include <expected>
#include <string>

#include "export_request.hpp"
#include "export_results.hpp"
#include "pagora_desktop/document_state.hpp"
#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

std::expected<DesktopPagoraPrintResult, std::string> print_pagora(PagoraDesktopState& state,
                                                                  const DesktopPagoraExportRequest& request,
                                                                  FilePrinter& printer);

}  // namespace pagora::desktop
