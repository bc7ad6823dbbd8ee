// The bridge's wire form: the page posts {id, command, args, token} as JSON text and gets
// {id, ok} or {id, error} back.
#pragma once

#include "pagora/json/value.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace pagora::shell {

struct BridgeRequest {
  json::Value id;
  std::string command;
  json::Value args;  // an empty object when the page sent none
  std::string token;
};

struct BridgeFault {
  json::Value id;  // null when the message had no readable id
  std::string error;
};

std::expected<BridgeRequest, BridgeFault> parse_bridge_request(std::string_view text);

std::string bridge_reply_ok(const json::Value& id, std::string_view value_json);
std::string bridge_reply_error(const json::Value& id, std::string_view error);

}  // namespace pagora::shell
