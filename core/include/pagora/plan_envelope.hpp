// The planner library's result envelope: the plan or an error, as JSON text.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "pagora/plan_types.hpp"

namespace pagora {

struct PlanEnvelopeError {
  std::string code;
  std::string message;

  bool operator==(const PlanEnvelopeError&) const = default;
};

// Exactly one of the two is set.
struct PlanEnvelope {
  std::optional<PagoraPlan> plan;
  std::optional<PlanEnvelopeError> error;
};

// Written when not even an error envelope can be written. A view of a literal, so
// data() is NUL-terminated.
inline constexpr std::string_view kFallbackEnvelopeJson =
    R"({"plan":null,"error":{"code":"binding_error","message":"core binding failed"}})";

// Compact JSON of the envelope, or the writer's error text.
std::expected<std::string, std::string> write_plan_envelope_json(const PlanEnvelope& envelope);

// Envelope with `plan` null and the given error; the fallback text if writing fails.
std::string error_envelope_json(std::string_view code, std::string_view message);

// Reads the request, plans it and writes the envelope; every failure is inside the text.
std::string plan_json_envelope(std::string_view request_json);

}  // namespace pagora
