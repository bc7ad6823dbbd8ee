/*
 * Checks the JSON writers against exact compact strings: document state, rendered page, export
 * result, front/back result and print result. Member order, spacing, escaping and number widths
 * are therefore all fixed. Each case holds a name, a callable that builds and writes a value, and
 * the expected text; the suite's name generator makes the name the test name. A shared builder
 * fills the export summary fields, and kSummaryJson is the written form for its usual arguments.
 */
#include <gtest/gtest.h>
#include "printable.hpp"

#include <functional>
#include <string>

#include "desktop_results.hpp"
#include "export_results.hpp"

namespace pagora::desktop {
namespace {

// Aggregate initialization fills fields in declaration order. The literal values 3, 6, true,
// "two_up" and so on therefore land on the members that kSummaryJson lists in the same order.
RasterExportSummary summary(std::string page_order, std::optional<std::uint64_t> signature, std::string path,
                            std::uint64_t byte_len) {
  return RasterExportSummary{3, 6, true, "two_up", "landscape", std::move(page_order), signature, "left", 5, 2,
                             "high", std::move(path), byte_len};
}

// This is the expected text for summary("saddle_stitch", std::nullopt, "/tmp/out.pdf", 1234); the
// absent signature count is written as null, not omitted.
const std::string kSummaryJson =
    R"({"outputPageCount":3,"sourcePageCount":6,"rasterized":true,"layout":"two_up","orientation":"landscape",)"
    R"("pageOrder":"saddle_stitch","signaturePageCount":null,"bindingEdge":"left","bindingMarginMm":5,)"
    R"("blankPageCount":2,"quality":"high","path":"/tmp/out.pdf","byteLen":1234})";

struct WriterCase {
  std::string name;
  std::function<std::string()> write;
  std::string json;
};

// Failure messages print the case by its name only, in escaped form.
void PrintTo(const WriterCase& c, std::ostream* out) {
  *out << testing_text::printable(c.name);
}

class ResultWriterTest : public testing::TestWithParam<WriterCase> {};

// The callable runs only inside the test body, so building and writing each value happens per
// test.
TEST_P(ResultWriterTest, WritesCompactMembersInOrder) { EXPECT_EQ(GetParam().write(), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Forms, ResultWriterTest,
    testing::Values(
        WriterCase{"empty_state",
                   [] { return write_document_state_json({"empty", std::nullopt, std::nullopt, 0, std::nullopt}); },
                   R"({"status":"empty","name":null,"path":null,"pageCount":0,"error":null})"},
        WriterCase{"cancelled_state",
                   [] {
                     // The four other fields match the empty state; only the error differs,
                     // written as a JSON string instead of null.
                     return write_document_state_json(
                         {"cancelled", std::nullopt, std::nullopt, 0, std::string("Open PDF was cancelled.")});
                   },
                   R"({"status":"cancelled","name":null,"path":null,"pageCount":0,"error":"Open PDF was cancelled."})"},
        WriterCase{"open_state_escapes",
                   [] {
                     return write_document_state_json({"open", std::string("报告.pdf"),
                                                       std::string("C:\\docs\\\"q\"/\x01\t\x7f报告.pdf"), 14,
                                                       std::nullopt});
                   },
                   "{\"status\":\"open\",\"name\":\"报告.pdf\",\"path\":\"C:\\\\docs\\\\\\\"q\\\"/\\u0001\\t\x7f报告.pdf\","
                   "\"pageCount\":14,\"error\":null}"},
        WriterCase{"rendered_page",
                   [] {
                     // 5000000000 needs more than 32 bits, so byteLen must be written from a
                     // 64-bit value without narrowing.
                     return write_rendered_page_json({7, 260, 201, "image/png", 5000000000ULL, "data:image/png;base64,AA=="});
                   },
                   R"({"pageIndex":7,"widthPx":260,"heightPx":201,"mimeType":"image/png","byteLen":5000000000,)"
                   R"("imageDataUrl":"data:image/png;base64,AA=="})"},
        WriterCase{"export_summary",
                   [] { return write_export_result_json(summary("saddle_stitch", std::nullopt, "/tmp/out.pdf", 1234)); },
                   kSummaryJson},
        WriterCase{"export_summary_large_counts",
                   [] {
                     // The largest 64-bit byte length and an output count of 4294967296, one past
                     // the 32-bit range, check that neither is narrowed.
                     RasterExportSummary s = summary("saddle_stitch", 8, "/tmp/out.pdf", 18446744073709551615ULL);
                     s.output_page_count = 4294967296ULL;
                     return write_export_result_json(s);
                   },
                   R"({"outputPageCount":4294967296,"sourcePageCount":6,"rasterized":true,"layout":"two_up",)"
                   R"("orientation":"landscape","pageOrder":"saddle_stitch","signaturePageCount":8,"bindingEdge":"left",)"
                   R"("bindingMarginMm":5,"blankPageCount":2,"quality":"high","path":"/tmp/out.pdf",)"
                   R"("byteLen":18446744073709551615})"},
        WriterCase{"front_back",
                   [] {
                     // Both halves use the same summary, so the expected text is kSummaryJson
                     // nested twice, under front and then back.
                     return write_front_back_result_json(
                         {summary("saddle_stitch", std::nullopt, "/tmp/out.pdf", 1234),
                          summary("saddle_stitch", std::nullopt, "/tmp/out.pdf", 1234)});
                   },
                   R"({"front":)" + kSummaryJson + R"(,"back":)" + kSummaryJson + "}"},
        WriterCase{"print_result",
                   [] {
                     // The summary's members are written flat, with printRequested appended last.
                     // The expected text is built by dropping kSummaryJson's closing brace.
                     return write_print_result_json({summary("saddle_stitch", std::nullopt, "/tmp/out.pdf", 1234), true});
                   },
                   kSummaryJson.substr(0, kSummaryJson.size() - 1) + R"(,"printRequested":true})"}),
    [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pagora::desktop
