/*
 * Reads one bridge message from the page and writes the two reply shapes. parse_bridge_request
 * checks the JSON in order: an object, an id that is a number or string, then a string command.
 * Args default to an empty object, and a token is kept only when it is a string. Each fault
 * carries the id once it has been read and null before that, so the page can still match a late
 * error to its call.
 */
#include "pagora/shell/bridge_message.hpp"

#include "pagora/json/writer.hpp"

namespace pagora::shell {
namespace {

std::unexpected<BridgeFault> fault(json::Value id, std::string_view detail) {
  return std::unexpected(BridgeFault{std::move(id), "pagora-bridge-malformed-request: " + std::string(detail)});
}

const json::Value* member(const json::Object& object, std::string_view name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &it->second;
}

}  // namespace

std::expected<BridgeRequest, BridgeFault> parse_bridge_request(std::string_view text) {
  auto parsed = json::parse_value(text);
  if (!parsed) return fault(json::Value{nullptr}, parsed.error());
  const json::Object* object = parsed->as_object();
  if (object == nullptr) return fault(json::Value{nullptr}, "not an object");

  BridgeRequest request;
  const json::Value* id = member(*object, "id");
  if (id == nullptr || (id->as_number() == nullptr && id->as_string() == nullptr)) {
    return fault(json::Value{nullptr}, "id is not a number or string");
  }
  request.id = *id;
  const json::Value* command = member(*object, "command");
  if (command == nullptr || command->as_string() == nullptr) return fault(request.id, "command is not a string");
  request.command = *command->as_string();
  const json::Value* args = member(*object, "args");
  request.args = args == nullptr ? json::Value{json::Object{}} : *args;
  if (const json::Value* token = member(*object, "token"); token != nullptr && token->as_string() != nullptr) {
    request.token = *token->as_string();
  }
  return request;
}

// value_json is copied into the output unchecked, so it must already be exactly one JSON value.
std::string bridge_reply_ok(const json::Value& id, std::string_view value_json) {
  json::Writer w;
  w.begin_object();
  w.key("id");
  w.raw(json::to_json(id));
  w.key("ok");
  w.raw(value_json);
  w.end_object();
  return w.take();
}

std::string bridge_reply_error(const json::Value& id, std::string_view error) {
  json::Writer w;
  w.begin_object();
  w.key("id");
  w.raw(json::to_json(id));
  w.key("error");
  // Unlike the ok reply, the error is written as a JSON string, so any text is accepted.
  w.string(error);
  w.end_object();
  return w.take();
}

}  // namespace pagora::shell
