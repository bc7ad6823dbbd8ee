/*
 * Routes a named command to its handler and answers through the responder. dispatch_command looks
 * the name up in kCommands and runs the handler with a Call that bundles the arguments, the shared
 * state and the platform. Any exception becomes a command-failed error, and the answer then
 * resolves or rejects the responder. Handlers read and check their arguments before they touch
 * state, so a bad argument is rejected before anything runs. An unknown name returns false without
 * touching the responder.
 */
#include "pagora_desktop/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <exception>

#include "document_commands.hpp"
#include "export_commands.hpp"
#include "export_request.hpp"
#include "export_results.hpp"
#include "link_command.hpp"
#include "page_image_commands.hpp"
#include "pagora/json/writer.hpp"
#include "plan_command.hpp"
#include "plan_request.hpp"
#include "print_command.hpp"

namespace pagora::desktop {
namespace {

// A body's answer: the value's JSON text, or the error text.
using Answer = std::expected<std::string, std::string>;

// Holds only references, so a Call is valid only for the length of one dispatch.
struct Call {
  std::string_view name;
  const json::Value& args;
  PagoraDesktopState& state;
  DesktopPlatform& platform;
};

// Reads the argument `key` with `read`; a missing key or a reader error is the
// invalid-arguments rejection, returned before the body runs.
template <class Read>
auto read_argument(const json::Value& args, std::string_view command, std::string_view key, Read read)
    -> std::expected<typename decltype(read(args))::value_type, std::string> {
  // Arguments that are not a JSON object are treated like a missing key, and member is compared
  // with end() only when object is non-null.
  const json::Object* object = args.as_object();
  const auto member = object ? object->find(key) : json::Object::const_iterator{};
  if (object == nullptr || member == object->end()) {
    return std::unexpected(invalid_arguments_error(command, key, "missing"));
  }
  auto value = read(member->second);
  if (!value) return std::unexpected(invalid_arguments_error(command, key, value.error()));
  return value;
}

// The argument "request" of the three commands that export.
std::expected<DesktopPagoraExportRequest, std::string> read_export_request_argument(const json::Value& args,
                                                                                    std::string_view command) {
  // The export, manual simplex export and print handlers all read the same argument through this,
  // so all three reject the same way.
  return read_argument(args, command, "request", read_export_request_json);
}

// The error text passes through unchanged; only a value is turned into JSON by write.
template <class T, class Write>
Answer answer_with(std::expected<T, std::string> result, Write write) {
  if (!result) return std::unexpected(std::move(result.error()));
  return write(*result);
}

// A cancelled save dialog answers null.
template <class T, class Write>
Answer answer_optional(std::expected<std::optional<T>, std::string> result, Write write) {
  if (!result) return std::unexpected(std::move(result.error()));
  // A present value that holds an empty optional becomes the JSON literal null, while an error
  // still rejects.
  if (!*result) return std::string("null");
  return write(**result);
}

// plan_pagora_json returns plain text, so it is written as a quoted and escaped JSON string, not
// inserted as raw JSON.
std::string json_string(std::string_view text) {
  json::Writer out;
  out.string(text);
  return out.take();
}

Answer run_document_state(const Call& call) {
  return answer_with(document_state(call.state), write_document_state_json);
}

Answer run_open_pdf_dialog(const Call& call) {
  return answer_with(open_pdf_dialog(call.state, call.platform.dialogs), write_document_state_json);
}

Answer run_plan_pagora_json(const Call& call) {
  auto request = read_argument(call.args, call.name, "request", read_plan_request_json);
  if (!request) return std::unexpected(std::move(request.error()));
  return answer_with(plan_pagora_json(*request), json_string);
}

Answer run_export_pagora_dialog(const Call& call) {
  auto request = read_export_request_argument(call.args, call.name);
  if (!request) return std::unexpected(std::move(request.error()));
  return answer_optional(export_pagora_dialog(call.state, *request, call.platform.dialogs),
                         write_export_result_json);
}

Answer run_export_manual_simplex_pagora_dialog(const Call& call) {
  auto request = read_export_request_argument(call.args, call.name);
  if (!request) return std::unexpected(std::move(request.error()));
  return answer_optional(export_manual_simplex_pagora_dialog(call.state, *request, call.platform.dialogs),
                         write_front_back_result_json);
}

Answer run_print_pagora(const Call& call) {
  auto request = read_export_request_argument(call.args, call.name);
  if (!request) return std::unexpected(std::move(request.error()));
  return answer_with(print_pagora(call.state, *request, call.platform.printer), write_print_result_json);
}

Answer run_open_external_url(const Call& call) {
  auto url = read_argument(call.args, call.name, "url", read_string);
  if (!url) return std::unexpected(std::move(url.error()));
  auto opened = open_external_url(*url, call.platform.links);
  if (!opened) return std::unexpected(std::move(opened.error()));
  // A URL that opens answers with JSON null, because this command has no value to return.
  return std::string("null");
}

Answer run_render_reading_page(const Call& call) {
  auto index = read_argument(call.args, call.name, "pageIndex", read_u32);
  if (!index) return std::unexpected(std::move(index.error()));
  return answer_with(render_reading_page(call.state, *index), write_rendered_page_json);
}

Answer run_render_thumbnail(const Call& call) {
  auto index = read_argument(call.args, call.name, "pageIndex", read_u32);
  if (!index) return std::unexpected(std::move(index.error()));
  return answer_with(render_thumbnail(call.state, *index), write_rendered_page_json);
}

// A plain function pointer keeps the table constexpr, and every handler has the same signature.
struct Command {
  std::string_view name;
  Answer (*run)(const Call& call);
};

// In the order the commands are registered.
constexpr std::array<Command, 9> kCommands{{
    {"document_state", run_document_state},
    {"open_pdf_dialog", run_open_pdf_dialog},
    {"plan_pagora_json", run_plan_pagora_json},
    {"export_pagora_dialog", run_export_pagora_dialog},
    {"export_manual_simplex_pagora_dialog", run_export_manual_simplex_pagora_dialog},
    {"print_pagora", run_print_pagora},
    {"open_external_url", run_open_external_url},
    {"render_reading_page", run_render_reading_page},
    {"render_thumbnail", run_render_thumbnail},
}};

}  // namespace

bool dispatch_command(std::string_view name, const json::Value& args, CommandResponder& responder,
                      PagoraDesktopState& state, DesktopPlatform& platform) noexcept {
  // A linear search that takes the first entry whose name matches, so names in the table must be
  // unique.
  const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                    [name](const Command& c) { return c.name == name; });
  // The responder is left untouched here, so the caller must report an unknown name, for example
  // with command_not_found_error.
  if (command == kCommands.end()) return false;
  Answer answer;
  try {
    // command->name points at a static literal, so the views that the handler keeps from Call stay
    // valid.
    answer = command->run(Call{command->name, args, state, platform});
  } catch (const std::exception& failure) {
    answer = std::unexpected(command_failed_error(command->name, failure.what()));
  } catch (...) {
    answer = std::unexpected(command_failed_error(command->name, "unknown exception"));
  }
  // Each command that is found gets exactly one resolve or reject, because exceptions were already
  // turned into an error answer above.
  if (answer) {
    responder.resolve(std::move(*answer));
  } else {
    responder.reject(std::move(answer.error()));
  }
  return true;
}

bool dispatch_command_once(CommandCall call, PagoraDesktopState& state, DesktopPlatform& platform) noexcept {
  // A call with no responder returns false, the same as an unknown name, and nothing runs.
  if (!call.responder) return false;
  return dispatch_command(call.name, call.args, *call.responder, state, platform);
}

// For example, the name foo gives "pagora-command-not-found: `foo`".
std::string command_not_found_error(std::string_view name) {
  return "pagora-command-not-found: `" + std::string(name) + "`";
}

// For example, a read error "x" on pageIndex in render_thumbnail gives "pagora-invalid-arguments:
// `render_thumbnail` argument `pageIndex`: x".
std::string invalid_arguments_error(std::string_view command, std::string_view key, std::string_view detail) {
  return "pagora-invalid-arguments: `" + std::string(command) + "` argument `" + std::string(key) +
         "`: " + std::string(detail);
}

std::string command_failed_error(std::string_view command, std::string_view detail) {
  return "pagora-command-failed: `" + std::string(command) + "` ended abnormally: " + std::string(detail);
}

}  // namespace pagora::desktop
