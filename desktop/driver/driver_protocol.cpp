/*
 * Handles one line of the driver protocol. It parses the JSON request, scripts the dialog answers
 * and optional fault hook on the shared Driver, runs the named command through dispatch_command
 * with a responder that captures its result, and writes one JSON answer line. The order matters:
 * answers and hook are set before dispatch, the hook is cleared right after, and the trace is
 * written last. A malformed line gets a driverError answer and no command runs. The Driver's
 * dialogs, recorded links and desktop state persist between lines; the trace drains the dialog and
 * link logs so each answer covers only its own request.
 */
#include "driver_protocol.hpp"

#include <stdexcept>

#include "pagora/json/writer.hpp"

namespace pagora::driver {
namespace {

// Keeps only the last resolve or reject. If the command calls neither, ok() stays false and text()
// empty, so the answer reports an error with empty text.
class CapturingResponder final : public desktop::CommandResponder {
 public:
  void resolve(std::string value_json) noexcept override {
    ok_ = true;
    text_ = std::move(value_json);
  }
  void reject(std::string error) noexcept override {
    ok_ = false;
    text_ = std::move(error);
  }
  bool ok() const { return ok_; }
  const std::string& text() const { return text_; }

 private:
  bool ok_ = false;
  std::string text_;
};

// Builds the answer for a line that is not a usable request.
std::string driver_error(std::string_view text) {
  json::Writer out;
  out.begin_object();
  out.key("driverError");
  out.string(text);
  out.end_object();
  return out.take();
}

// An odd length or any non-hex digit gives nullopt, and both letter cases are accepted, so "2f41"
// yields the bytes 0x2F and 0x41. An empty string yields an empty byte string, and the bytes
// become the path unchanged.
std::optional<std::string> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// The scripted answers, or a text saying what is wrong with them.
std::expected<std::vector<DialogAnswer>, std::string> read_dialog_answers(const json::Object& request) {
  std::vector<DialogAnswer> answers;
  const auto member = request.find("dialogs");
  // Without "dialogs" the list is empty, so any dialog this command shows goes unscripted.
  if (member == request.end()) return answers;
  const json::Array* list = member->second.as_array();
  if (list == nullptr) return std::unexpected(std::string("\"dialogs\" must be an array"));
  // Each entry is tried in turn as null (cancel), a path string, an object with a string
  // "pathHex", then an object with a boolean "replace".
  for (const json::Value& answer : *list) {
    const json::Object* object = answer.as_object();
    // A non-object entry yields null for every key, so it falls through to the shape error.
    const auto field = [object](std::string_view key) -> const json::Value* {
      if (object == nullptr) return nullptr;
      const auto found = object->find(std::string(key));
      return found == object->end() ? nullptr : &found->second;
    };
    if (answer.is_null()) {
      answers.emplace_back(std::nullopt);
    } else if (const std::string* path = answer.as_string()) {
      answers.emplace_back(std::filesystem::path(*path));
    } else if (const json::Value* hex = field("pathHex"); hex && hex->as_string()) {
      auto bytes = from_hex(*hex->as_string());
      if (!bytes) return std::unexpected(std::string("\"pathHex\" must be hexadecimal"));
      answers.emplace_back(std::filesystem::path(*bytes));
    } else if (const json::Value* replace = field("replace"); replace && replace->as_bool()) {
      answers.emplace_back(ReplaceAnswer{*replace->as_bool()});
    } else {
      // One bad entry rejects the whole request before anything is scripted or dispatched.
      return std::unexpected(std::string("a dialog answer is a path, {\"pathHex\": ...}, {\"replace\": bool} or null"));
    }
  }
  return answers;
}

// take_shown and take_opened empty their logs, so each trace lists only what happened since the
// previous request. "files" appears only for the replace question, and "locks" is the difference
// the caller passes in.
void write_trace(json::Writer& out, Driver& driver, std::uint64_t locks) {
  out.key("trace");
  out.begin_object();
  out.key("dialogs");
  out.begin_array();
  for (const ShownDialog& shown : driver.dialogs.take_shown()) {
    out.begin_object();
    out.key("kind");
    out.string(shown.kind);
    out.key("defaultName");
    if (shown.default_name) {
      out.string(*shown.default_name);
    } else {
      out.null();
    }
    if (shown.kind == "replace") {
      out.key("files");
      out.begin_array();
      for (const std::filesystem::path& file : shown.files) out.string(file.native());
      out.end_array();
    }
    out.key("scripted");
    out.boolean(shown.scripted);
    out.end_object();
  }
  out.end_array();
  out.key("locks");
  out.uint(locks);
  out.key("links");
  out.begin_array();
  for (const std::string& url : driver.recorded_links.take_opened()) out.string(url);
  out.end_array();
  out.end_object();
}

}  // namespace

std::string handle_request_line(Driver& driver, std::string_view line) {
  auto parsed = json::parse_value(line);
  if (!parsed) return driver_error("request is not JSON: " + parsed.error());
  const json::Object* request = parsed->as_object();
  if (request == nullptr) return driver_error("request is not an object");
  const auto command = request->find("command");
  if (command == request->end() || !command->second.as_string()) return driver_error("\"command\" must be a string");
  // The static default keeps the referenced value alive, since arguments binds by reference either
  // to it or to a member of parsed.
  static const json::Value kNoArgs{json::Object{}};
  const auto args = request->find("args");
  const json::Value& arguments = args == request->end() ? kNoArgs : args->second;
  auto answers = read_dialog_answers(*request);
  if (!answers) return driver_error(answers.error());
  const auto fault = request->find("throwWhileLocked");
  // Only a true boolean turns the fault on; a missing key, false or a value of another type leaves
  // it off.
  const bool throw_while_locked = fault != request->end() && fault->second.as_bool() && *fault->second.as_bool();

  // Scripting replaces any answers left unused by an earlier request.
  driver.dialogs.script(std::move(*answers));
  if (throw_while_locked) {
    driver.state.set_locked_hook([] { throw std::runtime_error("fault injected while the document lock is held"); });
  }
  // Links go to the real opener when one is set, and otherwise to the recorder that the trace
  // reads.
  desktop::DesktopPlatform platform{driver.dialogs, *driver.printer,
                                    driver.links ? *driver.links : driver.recorded_links};
  CapturingResponder responder;
  // The lock count is sampled before dispatch so the trace reports only locks taken by this
  // command.
  const std::uint64_t locks_before = driver.state.lock_count();
  const std::string& name = *command->second.as_string();
  const bool dispatched = desktop::dispatch_command(name, arguments, responder, driver.state, platform);
  // Clearing the hook here keeps an injected fault from carrying over to later requests.
  driver.state.set_locked_hook(nullptr);

  json::Writer out;
  out.begin_object();
  out.key("dispatched");
  out.boolean(dispatched);
  // An unknown command reports the dispatcher's not-found text, and the responder is ignored.
  if (!dispatched) {
    out.key("error");
    out.string(desktop::command_not_found_error(name));
  } else if (responder.ok()) {
    out.key("ok");
    // A resolved value is already JSON and is inserted as is, while a rejection is written as a
    // quoted string.
    out.raw(responder.text());
  } else {
    out.key("error");
    out.string(responder.text());
  }
  write_trace(out, driver, driver.state.lock_count() - locks_before);
  out.end_object();
  return out.take();
}

}  // namespace pagora::driver
