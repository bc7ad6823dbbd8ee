// plan_pagora_json through the driver: its answer is the plan writer's text inside a JSON string.
#include <string>
#include <vector>

#include "driver_fixture.hpp"
#include "printable.hpp"
#include "pagora/imposition.hpp"
#include "pagora/plan_json.hpp"
#include "page_list.hpp"

namespace pagora::desktop::testing_support {
namespace {

// Fixes layout auto, portrait, saddleStitch, left binding and a 5 mm margin. With members empty no
// comma is added. A member given here, such as bindingMarginMm, is written after the fixed member
// of the same name.
std::string plan_args(const std::string& members) {
  return R"({"request":{"layout":"auto","orientation":"portrait","pageOrder":"saddleStitch","bindingEdge":"left",)"
         R"("bindingMarginMm":5)" +
         (members.empty() ? "" : "," + members) + "}}";
}

// Plans directly through plan_imposition with the same fixed settings as plan_args, so the
// driver's text can be compared with what write_plan_json gives for these zero-based indices.
std::string expected_plan(std::vector<std::uint32_t> indices, PagoraLayout layout = PagoraLayout::Auto,
                          PagoraPageOrder order = PagoraPageOrder::SaddleStitch) {
  PagoraPlanRequest request;
  request.page_indices = std::move(indices);
  request.layout = layout;
  request.page_order = order;
  request.binding_edge = PagoraBindingEdge::Left;
  request.binding_margin_mm = 5;
  auto plan = plan_imposition(request);
  EXPECT_TRUE(plan.has_value());
  return plan ? write_plan_json(*plan) : "";
}

struct PlanCase {
  std::string members;
  // Zero-based: the case "1,3-5" expects {0, 2, 3, 4}.
  std::vector<std::uint32_t> indices;  // of the expected plan
  std::string error;
};

// Names each case in test output by its members text.
void PrintTo(const PlanCase& c, std::ostream* out) {
  *out << testing_text::printable(c.members);
}

class PlanCommandTest : public DriverTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanCommandTest, AnswersThePlanTextOrTheError) {
  const Answer answer = call("plan_pagora_json", plan_args(GetParam().members));
  // Planning must take no lock and show no dialog in every case.
  EXPECT_EQ(answer.locks(), 0u);
  EXPECT_TRUE(answer.dialogs().empty());
  if (GetParam().error.empty()) {
    ASSERT_EQ(answer.error(), "");
    const std::string* text = member(answer.value, "ok").as_string();
    ASSERT_NE(text, nullptr) << answer.line;
    EXPECT_EQ(*text, expected_plan(GetParam().indices));
    // The ok value is a JSON string holding the plan text, so the raw ok_text must equal that text
    // re-quoted by json_quote.
    EXPECT_EQ(answer.ok_text(), json_quote(*text));
  } else {
    EXPECT_EQ(answer.error(), GetParam().error);
  }
}

// Non-blank pages wins over pageCount: "1,3-5" with pageCount 2 plans four pages. Blank pages fall
// back to pageCount. "1,900" plans with no document open, so no page count bounds it. Both very
// large counts and a range up to 4294967295 end in the too-many-pages error.
INSTANTIATE_TEST_SUITE_P(
    Requests, PlanCommandTest,
    ::testing::Values(
        PlanCase{R"("pageCount":6)", {0, 1, 2, 3, 4, 5}, ""},
        PlanCase{R"("pages":"1,3-5","pageCount":2)", {0, 2, 3, 4}, ""},
        PlanCase{R"("pages":"   ","pageCount":6)", {0, 1, 2, 3, 4, 5}, ""},
        PlanCase{R"("pages":" 2,1 ")", {0, 1}, ""},
        PlanCase{R"("pages":"1,900")", {0, 899}, ""},
        PlanCase{R"("pages":"   ","pageCount":1)", {}, "pageCount must be at least 2"},
        PlanCase{R"("pageCount":0)", {}, "pageCount must be at least 2"},
        PlanCase{R"("pages":null,"pageCount":null)", {}, "pageCount or pages is required"},
        PlanCase{R"("pages":"")", {}, "pageCount or pages is required"},
        PlanCase{R"("pages":"3-1")", {}, "Invalid descending page range: 3-1"},
        PlanCase{R"("pageCount":65536)", {}, too_many_pages_error(65536)},
        PlanCase{R"("pageCount":4294967295)", {}, too_many_pages_error(4294967295u)},
        PlanCase{R"("pages":"1-4294967295")", {}, too_many_pages_error(4294967295u)},
        PlanCase{R"("pageCount":4,"bindingMarginMm":60)", {},
                 "pagora-binding-margin-too-large: Binding margin must be 50 mm or less."}));

// Key order is checked on the raw string: intent, requestedLayout and effectiveLayout must come
// first, and diagnostics must be the last member. Six pages in auto layout resolve to twoUp.
TEST_F(DriverTest, PlansWithOrWithoutADocumentAndKeepsThePlanKeyOrder) {
  const Answer answer = call("plan_pagora_json", plan_args(R"("pageCount":6)"));
  const std::string* text = member(answer.value, "ok").as_string();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->starts_with(R"({"intent":"saddleStitch","requestedLayout":"auto","effectiveLayout":"twoUp",)"))
      << *text;
  EXPECT_NE(text->find(R"(,"diagnostics":[)"), std::string::npos);
  EXPECT_TRUE(text->ends_with("]}"));
}

}  // namespace
}  // namespace pagora::desktop::testing_support
