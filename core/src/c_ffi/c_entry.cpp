// The C entry: UTF-8 checked at the boundary, result copied into malloc'd memory.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "pagora/plan_envelope.hpp"
#include "pagora/support/utf8.hpp"
#include "pagora_desktop_lib.h"

namespace {

// Returned when even the fallback cannot be allocated; pagora_free_string skips it.
// The view is of a string literal, so it ends in a NUL.
char* const kStaticFallback = const_cast<char*>(pagora::kFallbackEnvelopeJson.data());

char* copy_to_c(std::string_view text) noexcept {
  auto* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

char* fallback() noexcept {
  if (char* out = copy_to_c(pagora::kFallbackEnvelopeJson)) return out;
  return const_cast<char*>(kStaticFallback);
}

std::string envelope_for(const char* request_json) {
  using pagora::error_envelope_json;
  if (request_json == nullptr) {
    return error_envelope_json("invalid_plan_request", "request_json must not be null");
  }
  const std::string_view request(request_json);
  if (auto valid = pagora::utf8::validate(request); !valid) {
    return error_envelope_json("invalid_plan_request", pagora::utf8::describe(valid.error()));
  }
  std::string envelope = pagora::plan_json_envelope(request);
  if (envelope.find('\0') != std::string::npos) {
    return error_envelope_json("binding_error", "core binding returned an invalid C string");
  }
  return envelope;
}

}  // namespace

extern "C" char* pagora_plan_json(const char* request_json) noexcept {
  try {
    const std::string envelope = envelope_for(request_json);
    if (char* out = copy_to_c(envelope)) return out;
  } catch (...) {
  }
  return fallback();
}

extern "C" void pagora_free_string(char* text) noexcept {
  if (text == kStaticFallback) return;
  std::free(text);
}
