// Runs the headless driver as a child process and exchanges request and answer lines.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pagora/json/value.hpp"

namespace pagora::desktop::testing_support {

class DriverClient {
 public:
  // Starts the driver with the environment of this process changed by `env` (an empty
  // value removes the variable).
  explicit DriverClient(const std::map<std::string, std::string>& env = {});
  DriverClient(const DriverClient&) = delete;
  DriverClient& operator=(const DriverClient&) = delete;
  ~DriverClient();

  // Sends one request line and returns the parsed answer.
  json::Value call(std::string_view request_json);
  std::string call_text(std::string_view request_json);

 private:
  pid_t pid_ = -1;
  std::FILE* to_driver_ = nullptr;
  std::FILE* from_driver_ = nullptr;
};

// A JSON string literal of `text`.
std::string json_quote(std::string_view text);

const json::Value& member(const json::Value& object, std::string_view key);

}  // namespace pagora::desktop::testing_support
