/*
 * Turns a plan request, or an error, into the JSON envelope text that the entry points return.
 * plan_json_envelope parses the request, plans it and writes the result. A parse or planning
 * failure becomes an error envelope, and a failure to write becomes a serialize_plan_failed error.
 * error_envelope_json falls back to the fixed fallback text when even that small envelope cannot
 * be written.
 */
#include "pagora/plan_envelope.hpp"

#include <new>

#include "pagora/imposition.hpp"
#include "pagora/json/writer.hpp"
#include "pagora/plan_json.hpp"

namespace pagora {

// Both keys are always written, each holding either a value or null. Only bad_alloc is caught and
// turned into an error string; any other exception propagates to the caller.
std::expected<std::string, std::string> write_plan_envelope_json(const PlanEnvelope& envelope) {
  try {
    json::Writer out;
    out.begin_object();
    out.key("plan");
    if (envelope.plan) {
      write_plan_json(out, *envelope.plan);
    } else {
      out.null();
    }
    out.key("error");
    if (envelope.error) {
      out.begin_object();
      out.key("code");
      out.string(envelope.error->code);
      out.key("message");
      out.string(envelope.error->message);
      out.end_object();
    } else {
      out.null();
    }
    out.end_object();
    return out.take();
  } catch (const std::bad_alloc&) {
    // A plan too large for memory still gets an envelope of its own.
    return std::unexpected(std::string("out of memory while writing the envelope"));
  }
}

std::string error_envelope_json(std::string_view code, std::string_view message) {
  PlanEnvelope envelope;
  envelope.error = PlanEnvelopeError{std::string(code), std::string(message)};
  auto text = write_plan_envelope_json(envelope);
  // The writer reports failure only on memory exhaustion, and the fixed fallback text needs no
  // writer at all.
  if (!text) return std::string(kFallbackEnvelopeJson);
  return std::move(*text);
}

std::string plan_json_envelope(std::string_view request_json) {
  auto request = parse_pagora_plan_request(request_json);
  if (!request) return error_envelope_json("invalid_plan_request", request.error());

  PlanEnvelope envelope;
  auto plan = plan_imposition(std::move(*request));
  if (plan) {
    envelope.plan = std::move(*plan);
  } else {
    envelope.error = PlanEnvelopeError{std::string(plan.error().code), std::move(plan.error().message)};
  }
  auto text = write_plan_envelope_json(envelope);
  if (!text) return error_envelope_json("serialize_plan_failed", text.error());
  return std::move(*text);
}

}  // namespace pagora
