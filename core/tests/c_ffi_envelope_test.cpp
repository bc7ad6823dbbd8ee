/*
 * Checks the exact bytes the envelope functions produce: plan_json_envelope turns request text
 * into either a plan with a null error or a null plan with an error code and message.
 * Parameterised cases cover parse errors, planning errors, an inline two-page plan and a
 * saddle-stitch fixture pair read from disk; separate tests pin the escaping of error envelopes,
 * the fixed fallback text and the writer for an envelope holding only an error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pagora/plan_envelope.hpp"

namespace pagora {
namespace {

// Fixtures are found under PAGORA_SOURCE_DIR, or under the working directory when it is unset, and
// read in binary mode so every byte takes part in the comparison.
std::string read_fixture(const std::string& name) {
  const char* root = std::getenv("PAGORA_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/core/tests/data/envelope/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Pastes code and message unescaped, so it only suits texts without quotes, backslashes or control
// characters.
std::string error_text(std::string_view code, std::string_view message) {
  return R"({"plan":null,"error":{"code":")" + std::string(code) + R"(","message":")" + std::string(message) +
         R"("}})";
}

constexpr std::string_view kPrepressZero =
    R"({"bleedMm":0,"cropMarks":false,"registrationMarks":false,"colorBars":false,"foldMarks":false,)"
    R"("creepCompensationMaxMicrons":0})";

std::string request_with_pages(std::string_view pages) {
  return R"({"pageIndices":[)" + std::string(pages) +
         R"(],"layout":"twoUp","orientation":"portrait","pageOrder":"normal","bindingEdge":"none",)"
         R"("bindingMarginMm":0,"prepress":)" +
         std::string(kPrepressZero) + "}";
}

struct EnvelopeCase {
  const char* name;
  std::string request;
  std::string envelope;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class CFfiEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(CFfiEnvelope, WritesExactBytes) { EXPECT_EQ(plan_json_envelope(GetParam().request), GetParam().envelope); }

// The name lambda turns each case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CFfiEnvelope,
    ::testing::Values(
        EnvelopeCase{"emptyText", "",
                     error_text("invalid_plan_request", "EOF while parsing a value at line 1 column 0")},
        EnvelopeCase{"emptyObject", "{}",
                     error_text("invalid_plan_request", "missing field `pageIndices` at line 1 column 2")},
        EnvelopeCase{"onePage", request_with_pages("4"),
                     error_text("pagora-needs-at-least-two-pages", "Pagora requires at least two selected pages.")},
        EnvelopeCase{"repeatedPage", request_with_pages("4,4"),
                     error_text("pagora-page-selection-must-be-sorted-unique",
                                "Selected pages must be sorted and unique before imposition planning.")},
        EnvelopeCase{
            "twoPages", request_with_pages("0,1"),
            R"({"plan":{"intent":"multiUp","requestedLayout":"twoUp","effectiveLayout":"twoUp",)"
            R"("requestedOrientation":"portrait","effectiveOrientation":"portrait","pageOrder":"normal",)"
            R"("signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":0,"prepress":)" +
                std::string(kPrepressZero) +
                R"(,"sourcePageCount":2,"placedSourcePageCount":2,"blankPageCount":0,)"
                R"("sheets":[{"grid":{"cols":1,"rows":2},"items":[0,1]}],"diagnostics":[]},"error":null})"},
        EnvelopeCase{"workedSaddleStitch", read_fixture("saddle_six_pages.request.json"),
                     read_fixture("saddle_six_pages.envelope.json")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CFfiErrorEnvelope, EscapesCodeAndMessage) {
  EXPECT_EQ(error_envelope_json("c\"1", "line\nbreak\\ \x01 \xC3\xA9"),
            R"({"plan":null,"error":{"code":"c\"1","message":"line\nbreak\\ \u0001 )"
            "\xC3\xA9"
            R"("}})");
}

TEST(CFfiErrorEnvelope, FallbackIsTheFixedSeventyEightBytes) {
  EXPECT_EQ(kFallbackEnvelopeJson.size(), 78u);
  EXPECT_EQ(kFallbackEnvelopeJson,
            "{\"plan\":null,\"error\":{\"code\":\"binding_error\",\"message\":\"core binding failed\"}}");
  // Reading index 78 checks that a null byte follows the text, so its data pointer can serve as a
  // C string.
  EXPECT_EQ(kFallbackEnvelopeJson.data()[78], '\0');
  EXPECT_EQ(error_envelope_json("binding_error", "core binding failed"), kFallbackEnvelopeJson);
}

// Only the error is set, and the unset plan is written as null.
TEST(CFfiEnvelopeWriter, WritesOnePlanAndNullError) {
  PlanEnvelope envelope;
  envelope.error = PlanEnvelopeError{"x", "y"};
  EXPECT_EQ(write_plan_envelope_json(envelope), R"({"plan":null,"error":{"code":"x","message":"y"}})");
}

}  // namespace
}  // namespace pagora
