// What the bridge hands a permitted call to: the program's command dispatcher.
#pragma once

#include "pagora/json/value.hpp"

#include <string>
#include <string_view>

namespace pagora::shell {

class CallResponder {
 public:
  virtual ~CallResponder() = default;
  // `value_json`: the result's compact JSON text.
  virtual void resolve(std::string value_json) noexcept = 0;
  // `error`: the error text itself, sent to the page unchanged.
  virtual void reject(std::string error) noexcept = 0;
};

class CommandHandler {
 public:
  virtual ~CommandHandler() = default;
  // Runs the command and answers through `responder`, returning true; returns false
  // without answering when `name` is no command.
  virtual bool dispatch(std::string_view name, const json::Value& args, CallResponder& responder) noexcept = 0;
  // The rejection of a name that no command has.
  virtual std::string not_found_error(std::string_view name) const = 0;
};

}  // namespace pagora::shell
