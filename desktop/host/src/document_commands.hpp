// document_state and open_pdf_dialog: what is open, and opening another PDF.
#pragma once

#include <expected>
#include <string>

#include "desktop_results.hpp"
#include "pagora_desktop/document_state.hpp"
#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

inline constexpr const char* kOpenCancelledMessage = "Open PDF was cancelled.";

std::expected<DesktopDocumentState, std::string> document_state(PagoraDesktopState& state);

// Shows the open dialog, reads and inspects the file, and only then replaces the open
// document. A cancel or a failure leaves the open document as it was.
std::expected<DesktopDocumentState, std::string> open_pdf_dialog(PagoraDesktopState& state, FileDialogs& dialogs);

}  // namespace pagora::desktop
