// The driver's line protocol.
//
// Request: {"command": name, "args": value, "dialogs": [answer, ...], "throwWhileLocked": bool}
//   where each dialog answer is a path string, {"pathHex": "<hex bytes>"} or null (cancel) for
//   an open or save dialog, or {"replace": bool} for the question whether to replace files; a
//   dialog whose answer is of another kind leaves it and is cancelled (the question: no).
//   "args" defaults to {}, "dialogs" to [], "throwWhileLocked" to false.
// Answer: {"dispatched": bool, "ok": value} or {"dispatched": bool, "error": text}, then
//   "trace": {"dialogs": [{"kind", "defaultName", "files" (replace only), "scripted"}],
//   "locks": n, "links": [url]}.
//   A line that is no request: {"driverError": text}.
#pragma once

#include <string>
#include <string_view>

#include "pagora_desktop/dispatcher.hpp"
#include "scripted_platform.hpp"

namespace pagora::driver {

struct Driver {
  desktop::PagoraDesktopState state;
  ScriptedDialogs dialogs;
  RecordingLinks recorded_links;
  desktop::FilePrinter* printer = nullptr;
  desktop::LinkOpener* links = nullptr;  // null: links are recorded
};

// Handles one request line; returns the answer line (without its line break).
std::string handle_request_line(Driver& driver, std::string_view line);

}  // namespace pagora::driver
