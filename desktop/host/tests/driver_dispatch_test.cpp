// The dispatcher seen through the driver: unknown names, unreadable arguments, poisoning.
#include <string>

#include "driver_fixture.hpp"
#include "printable.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

// The parameter is the command name, sent exactly as given.
class UnknownCommandTest : public DriverTest, public ::testing::WithParamInterface<std::string> {};

// Each name differs from a real command only by case, surrounding space, a suffix or separator, or
// is empty. A dialog answer is scripted so that a dispatched open would leave a trace.
TEST_P(UnknownCommandTest, IsNotDispatchedAndRunsNothing) {
  // The third argument lists the scripted dialog answers.
  const Answer answer = call(GetParam(), "{}", R"(["/nonexistent.pdf"])");
  EXPECT_FALSE(answer.dispatched());
  EXPECT_EQ(answer.error(), "pagora-command-not-found: `" + GetParam() + "`");
  // Zero locks and no dialogs show that no command body ran.
  EXPECT_EQ(answer.locks(), 0u);
  EXPECT_TRUE(answer.dialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownCommandTest,
                         ::testing::Values("Document_state", "document_state ", " document_state", "document",
                                           "open_pdf_dialog2", "", "render-thumbnail"));

// One malformed call together with the exact error text expected for it.
struct BadArgumentsCase {
  std::string command;
  std::string args;
  std::string error;
};

// Lets gtest describe a case by its command and arguments in failure output.
void PrintTo(const BadArgumentsCase& c, std::ostream* out) {
  *out << testing_text::printable(c.command + " " + c.args);
}

class BadArgumentsTest : public DriverTest, public ::testing::WithParamInterface<BadArgumentsCase> {};

// A document is open, so a rejection cannot come from a not-open check, and a save path is
// scripted, so a body that ran would write never.pdf.
TEST_P(BadArgumentsTest, AreRejectedBeforeTheBody) {
  // Even with a document open and a dialog answer ready, nothing runs.
  const auto pdf = dir() / "four.pdf";
  write_file(pdf, make_test_pdf(4));
  open(pdf);
  const Answer answer = call(GetParam().command, GetParam().args, R"(["/tmp/never.pdf"])");
  // Dispatched is true here, which separates these argument errors from unknown names.
  EXPECT_TRUE(answer.dispatched());
  EXPECT_EQ(answer.error(), GetParam().error);
  EXPECT_EQ(answer.locks(), 0u);
  EXPECT_TRUE(answer.dialogs().empty());
  EXPECT_FALSE(std::filesystem::exists("/tmp/never.pdf"));
}

// Every export request field except quality. Cases append a good or bad quality, or leave it out.
const std::string kExport =
    R"("pages":"1-4","layout":"twoUp","orientation":"portrait","pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0)";

// The cases cover a negative number, fractions (even 2.0 counts as floating point), a string,
// 4294967296 (one past the u32 maximum), a misspelled key, null arguments (reported like an empty
// object), a missing nested field, a null request and an unknown variant.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentsTest,
    ::testing::Values(
        BadArgumentsCase{"render_thumbnail", R"({"pageIndex":-1})",
                         "pagora-invalid-arguments: `render_thumbnail` argument `pageIndex`: invalid value: integer "
                         "`-1`, expected u32"},
        BadArgumentsCase{"render_thumbnail", R"({"pageIndex":1.5})",
                         "pagora-invalid-arguments: `render_thumbnail` argument `pageIndex`: invalid type: floating "
                         "point `1.5`, expected u32"},
        BadArgumentsCase{"render_reading_page", R"({"pageIndex":2.0})",
                         "pagora-invalid-arguments: `render_reading_page` argument `pageIndex`: invalid type: "
                         "floating point `2.0`, expected u32"},
        BadArgumentsCase{"render_thumbnail", R"({"pageIndex":"3"})",
                         "pagora-invalid-arguments: `render_thumbnail` argument `pageIndex`: invalid type: string "
                         "\"3\", expected u32"},
        BadArgumentsCase{"render_reading_page", R"({"pageIndex":4294967296})",
                         "pagora-invalid-arguments: `render_reading_page` argument `pageIndex`: invalid value: "
                         "integer `4294967296`, expected u32"},
        BadArgumentsCase{"render_thumbnail", R"({"page_index":0})",
                         "pagora-invalid-arguments: `render_thumbnail` argument `pageIndex`: missing"},
        BadArgumentsCase{"render_thumbnail", "null",
                         "pagora-invalid-arguments: `render_thumbnail` argument `pageIndex`: missing"},
        BadArgumentsCase{"plan_pagora_json", R"({"request":{"pages":"1-4"}})",
                         "pagora-invalid-arguments: `plan_pagora_json` argument `request`: missing field `layout`"},
        BadArgumentsCase{"plan_pagora_json", "{}",
                         "pagora-invalid-arguments: `plan_pagora_json` argument `request`: missing"},
        BadArgumentsCase{"export_pagora_dialog", R"({"request":{)" + kExport + "}}",
                         "pagora-invalid-arguments: `export_pagora_dialog` argument `request`: missing field "
                         "`quality`"},
        BadArgumentsCase{"export_manual_simplex_pagora_dialog", R"({"request":null})",
                         "pagora-invalid-arguments: `export_manual_simplex_pagora_dialog` argument `request`: "
                         "invalid type: null, expected struct DesktopPagoraExportRequest"},
        BadArgumentsCase{"print_pagora", R"({"request":{)" + kExport + R"(,"quality":"best"}})",
                         "pagora-invalid-arguments: `print_pagora` argument `request`: unknown variant `best`, "
                         "expected `standard` or `high`"},
        BadArgumentsCase{"open_external_url", R"({"url":null})",
                         "pagora-invalid-arguments: `open_external_url` argument `url`: invalid type: null, expected "
                         "a string"},
        BadArgumentsCase{"open_external_url", "{}",
                         "pagora-invalid-arguments: `open_external_url` argument `url`: missing"}));

// Passing true as the fourth argument injects a fault into the call.
TEST_F(DriverTest, AFailureWhileHoldingTheLockPoisonsItForTheRestOfTheRun) {
  const auto pdf = dir() / "four.pdf";
  write_file(pdf, make_test_pdf(4));
  open(pdf);

  // The fault fires while the document lock is held, so the command ends abnormally instead of
  // answering.
  const Answer failed = call("render_thumbnail", R"({"pageIndex":0})", "[]", true);
  EXPECT_EQ(failed.error(),
            "pagora-command-failed: `render_thumbnail` ended abnormally: fault injected while the document lock is "
            "held");

  // From then on, every command that takes the lock reports this instead of its own result,
  // whether it reads, renders or exports.
  const std::string poisoned = "pagora-document-state-lock-poisoned";
  EXPECT_EQ(call("document_state").error(), poisoned);
  EXPECT_EQ(call("render_reading_page", R"({"pageIndex":0})").error(), poisoned);
  EXPECT_EQ(call("export_pagora_dialog", R"({"request":{)" + kExport + R"(,"quality":"standard"}})",
                 R"(["/tmp/never.pdf"])")
                .error(),
            poisoned);
  // The open dialog and the read come first; only the swap finds the lock poisoned.
  const Answer reopened = call("open_pdf_dialog", "{}", "[" + json_quote(pdf.native()) + "]");
  EXPECT_EQ(reopened.error(), poisoned);
  // The dialog was still shown, because it comes before the lock.
  EXPECT_EQ(reopened.dialogs(), std::vector<std::string>{"open"});

  // Commands that take no lock keep working.
  const Answer plan = call("plan_pagora_json", R"({"request":{"pageCount":4,"layout":"twoUp","orientation":"portrait",)"
                                               R"("pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0}})");
  // Planning works on a page count alone and takes no lock, so poisoning does not reach it.
  EXPECT_EQ(plan.error(), "");
  // This command answers null and records the URL in the links list rather than opening anything.
  const Answer link = call("open_external_url", R"({"url":"https://example.com/"})");
  EXPECT_EQ(link.ok_text(), "null");
  EXPECT_EQ(link.links(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(DriverTest, AFailureOutsideTheLockLeavesItUsable) {
  const Answer failed = call("plan_pagora_json",
                             R"({"request":{"pageCount":4,"layout":"twoUp","orientation":"portrait",)"
                             R"("pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0}})",
                             "[]", true);
  // Even with the fault requested, the injection needs a held lock, so nothing fires.
  EXPECT_EQ(failed.error(), "");  // the plan takes no lock, so the injected fault never fires
  // The state still reads as empty afterwards, which shows the lock was not poisoned.
  EXPECT_EQ(call("document_state").ok_text(), R"({"status":"empty","name":null,"path":null,"pageCount":0,"error":null})");
}

}  // namespace
}  // namespace pagora::desktop::testing_support
