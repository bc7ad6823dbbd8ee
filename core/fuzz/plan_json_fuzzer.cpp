// Feeds arbitrary bytes to pagora_plan_json and aborts unless the result is one
// well-formed envelope: UTF-8 JSON, an object of exactly `plan` and `error`, one null.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pagora/json/value.hpp"
#include "pagora/support/utf8.hpp"
#include "pagora_desktop_lib.h"

namespace {

[[noreturn]] void fail(const char* why, std::string_view envelope) {
  std::fprintf(stderr, "malformed envelope (%s): %.*s\n", why, static_cast<int>(envelope.size()), envelope.data());
  std::abort();
}

void check_envelope(std::string_view envelope) {
  if (!pagora::utf8::validate(envelope)) fail("not UTF-8", envelope);
  if (!envelope.starts_with(R"({"plan":)")) fail("prefix", envelope);
  auto value = pagora::json::parse_value(envelope);
  if (!value) fail("not JSON", envelope);
  const auto* root = value->as_object();
  if (root == nullptr || root->size() != 2 || !root->contains("plan") || !root->contains("error")) {
    fail("keys", envelope);
  }
  const auto& plan = root->at("plan");
  const auto& error = root->at("error");
  if (plan.is_null() == error.is_null()) fail("exactly one of plan and error", envelope);
  if (!plan.is_null()) {
    if (plan.as_object() == nullptr || plan.as_object()->size() != 15) fail("plan record", envelope);
    if (!envelope.ends_with(R"(},"error":null})")) fail("member order", envelope);
    return;
  }
  const auto* fields = error.as_object();
  if (fields == nullptr || fields->size() != 2 || !fields->contains("code") || !fields->contains("message") ||
      fields->at("code").as_string() == nullptr || fields->at("message").as_string() == nullptr) {
    fail("error record", envelope);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The C entry reads up to the first NUL, as a C caller's text ends there.
  const std::string request(reinterpret_cast<const char*>(data), size);
  char* envelope = pagora_plan_json(request.c_str());
  if (envelope == nullptr) fail("null result", {});
  check_envelope(envelope);
  pagora_free_string(envelope);
  return 0;
}
