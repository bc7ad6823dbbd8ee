/*
 * Tests of the three JSON request readers (plan, export and page numbering), driven by their exact
 * error texts. Each case parses its JSON with json::parse_value and hands it to the chosen reader
 * through read_error. It then compares either the reader's error or the marker "<read>" that
 * stands for success. Helpers build complete plan and export objects and an unclosed
 * page-numbering object, so each case changes only the member under test. Two further tests check
 * the fields of successfully read requests, including absent and null optional members.
 */
#include <gtest/gtest.h>
#include "printable.hpp"

#include <string>

#include "export_request.hpp"
#include "plan_request.hpp"

namespace pagora::desktop {
namespace {

// Malformed text records a non-fatal failure instead of aborting, and a default json::Value is
// returned. The reader still runs on it, so the case also fails on its message.
json::Value parse(std::string_view text) {
  auto value = json::parse_value(text);
  // The text is streamed into the failure message so the offending JSON is shown.
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : json::Value{};
}

// The enumerator values index kReaders in PrintTo, so the order here must match the order of those
// three names.
enum class Reader { Plan, Export, PageNumbers };

struct ReaderErrorCase {
  Reader reader;
  std::string json;
  std::string error;
};

void PrintTo(const ReaderErrorCase& c, std::ostream* out) {
  // The array is indexed by the enumerator's integer value: Plan is 0, Export 1 and PageNumbers 2.
  static const char* const kReaders[] = {"plan", "export", "page numbers"};
  *out << kReaders[static_cast<int>(c.reader)] << " " << testing_text::printable(c.json);
}

// Each reader's result becomes one string, either its error text or "<read>" on success. This lets
// one table hold failure cases and success cases alike.
std::string read_error(Reader reader, const json::Value& value) {
  switch (reader) {
    case Reader::Plan: {
      auto r = read_plan_request_json(value);
      // The reader results are tested for success by their boolean conversion, so the error is
      // taken only when no value was read.
      return r ? std::string("<read>") : r.error();
    }
    case Reader::Export: {
      auto r = read_export_request_json(value);
      return r ? std::string("<read>") : r.error();
    }
    case Reader::PageNumbers: {
      auto r = read_page_number_options_json(value);
      return r ? std::string("<read>") : r.error();
    }
  }
  // Reached only by a Reader value outside the three enumerators, since every named case returns.
  return {};
}

class ReaderErrorTest : public testing::TestWithParam<ReaderErrorCase> {};

TEST_P(ReaderErrorTest, ReportsTheFirstError) {
  const ReaderErrorCase& c = GetParam();
  // The JSON is appended to the failure message so a mismatch shows which input produced it.
  EXPECT_EQ(read_error(c.reader, parse(c.json)), c.error) << c.json;
}

// A complete plan request, with `extra` members spliced in (later names win in the map).
std::string plan(std::string extra) {
  // Only the required plan members are present. pageCount, pages and signaturePageCount are left
  // out, and the reader accepts them as absent. Without extra, no trailing comma is added.
  return R"({"layout":"twoUp","orientation":"portrait","pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0)" +
         (extra.empty() ? "" : "," + extra) + "}";
}
std::string export_request(std::string extra) {
  // This adds pages and quality to the plan members; pages is the member reported missing when the
  // export reader gets "{}".
  return R"({"pages":"1-4","layout":"twoUp","orientation":"portrait","pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0,"quality":"standard")" +
         (extra.empty() ? "" : "," + extra) + "}";
}
const std::string kNumbers =
    R"({"enabled":true,"position":"bottomCenter","format":"number","startNumber":1,"fontSizePt":10,"bottomMarginMm":10,"showFirstPage":true)";

const std::string kLayouts = "one of `original`, `twoUp`, `fourUp`, `auto`";
const std::string kEdges = "one of `none`, `left`, `right`, `top`, `mirrored`";

// A type or value error outranks a missing field, so {"pageCount":-1} never reaches "missing
// field". Integers beyond 64 bits are read as floating point, so 18446744073709551616 is reported
// as a float, and 1e3 as `1000.0`. A one-member object names a variant whose value must be null.
// In the array form, elements are read in order before the length is judged, so the nine-element
// [null,5,...] reports the integer 5 rather than the extra element.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderErrorTest,
    testing::Values(
        // Missing fields, reported after every member has been read.
        ReaderErrorCase{Reader::Plan, "{}", "missing field `layout`"},
        ReaderErrorCase{Reader::Export, "{}", "missing field `pages`"},
        ReaderErrorCase{Reader::PageNumbers, "{}", "missing field `enabled`"},
        ReaderErrorCase{Reader::Plan, R"({"pageCount":-1})", "invalid value: integer `-1`, expected u32"},
        ReaderErrorCase{Reader::Plan, R"({"page_count":2,"binding_margin_mm":1})", "missing field `layout`"},
        // Integers of each width.
        ReaderErrorCase{Reader::Plan, plan(R"("pageCount":2.0)"), "invalid type: floating point `2.0`, expected u32"},
        ReaderErrorCase{Reader::Plan, plan(R"("pageCount":"2")"), "invalid type: string \"2\", expected u32"},
        // Only the quotation mark and the backslash are escaped: the line feed and tab stay raw.
        ReaderErrorCase{Reader::Plan, plan(R"("pageCount":"a\"b\\c\n\t")"),
                        "invalid type: string \"a\\\"b\\\\c\n\t\", expected u32"},
        ReaderErrorCase{Reader::Plan, plan(R"("pageCount":4294967296)"),
                        "invalid value: integer `4294967296`, expected u32"},
        ReaderErrorCase{Reader::Plan, plan(R"("pageCount":1e3)"), "invalid type: floating point `1000.0`, expected u32"},
        ReaderErrorCase{Reader::Plan, plan(R"("bindingMarginMm":65536)"),
                        "invalid value: integer `65536`, expected u16"},
        ReaderErrorCase{Reader::Plan, plan(R"("bindingMarginMm":2.5)"), "invalid type: floating point `2.5`, expected u16"},
        ReaderErrorCase{Reader::Plan, plan(R"("bindingMarginMm":null)"), "invalid type: null, expected u16"},
        ReaderErrorCase{Reader::Plan, plan(R"("signaturePageCount":-4)"), "invalid value: integer `-4`, expected usize"},
        ReaderErrorCase{Reader::Plan, plan(R"("signaturePageCount":4.0)"),
                        "invalid type: floating point `4.0`, expected usize"},
        ReaderErrorCase{Reader::Plan, plan(R"("signaturePageCount":18446744073709551616)"),
                        "invalid type: floating point `18446744073709552000.0`, expected usize"},
        // Enumerations: words, one-member objects, and everything else.
        ReaderErrorCase{Reader::Plan, plan(R"("layout":"TwoUp")"), "unknown variant `TwoUp`, expected " + kLayouts},
        ReaderErrorCase{Reader::Plan, plan(R"("orientation":"upright")"),
                        "unknown variant `upright`, expected `portrait` or `landscape`"},
        ReaderErrorCase{Reader::Export, export_request(R"("quality":"best")"),
                        "unknown variant `best`, expected `standard` or `high`"},
        ReaderErrorCase{Reader::Export, export_request(R"("printWorkflow":"simplex")"),
                        "unknown variant `simplex`, expected one of `normal`, `duplex`, `manualSimplex`"},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":{"twoUp":1})"), "invalid type: integer `1`, expected unit"},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":{"twoUp":null,"auto":null})"),
                        "invalid value: map, expected map with a single key"},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":{})"), "invalid value: map, expected map with a single key"},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":{"TwoUp":1})"), "unknown variant `TwoUp`, expected " + kLayouts},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":1)"), "invalid type: integer `1`, expected string or map"},
        ReaderErrorCase{Reader::Plan, plan(R"("layout":[])"), "invalid type: sequence, expected string or map"},
        // Texts and booleans.
        ReaderErrorCase{Reader::Export, export_request(R"("pages":null)"), "invalid type: null, expected a string"},
        ReaderErrorCase{Reader::Export, export_request(R"("pages":"say \"hi\" \\ there")"), "<read>"},
        ReaderErrorCase{Reader::Plan, plan(R"("pages":7)"), "invalid type: integer `7`, expected a string"},
        ReaderErrorCase{Reader::Export, export_request(R"("pageNumbering":{"enabled":1})"),
                        "invalid type: integer `1`, expected a boolean"},
        ReaderErrorCase{Reader::PageNumbers, kNumbers + R"(,"fontSizePt":true})",
                        "invalid type: boolean `true`, expected u16"},
        ReaderErrorCase{Reader::PageNumbers, kNumbers + R"(,"position":"top"})",
                        "unknown variant `top`, expected one of `bottomCenter`, `bottomLeft`, `bottomRight`, "
                        "`bottomOutside`, `bottomInside`"},
        ReaderErrorCase{Reader::PageNumbers, kNumbers + R"(,"format":"roman"})",
                        "unknown variant `roman`, expected one of `number`, `pageNumber`, `numberOfTotal`, "
                        "`pageNumberOfTotal`"},
        // Members are examined in name order: bindingEdge sorts before layout.
        ReaderErrorCase{Reader::Plan, plan(R"("layout":"x","bindingEdge":"y")"), "unknown variant `y`, expected " + kEdges},
        // Array form.
        ReaderErrorCase{Reader::Plan, R"([null,"1-4","twoUp","landscape","normal",null,"none",0])", "<read>"},
        ReaderErrorCase{Reader::Plan, R"([null,"1-4","twoUp","landscape","normal",null,"none"])",
                        "invalid length 7, expected struct DesktopPagoraPlanRequest with 8 elements"},
        ReaderErrorCase{Reader::Plan, R"([null,"1-4","twoUp","landscape","normal",null,"none",0,1])",
                        "invalid length 9, expected fewer elements in array"},
        ReaderErrorCase{Reader::Plan, R"([null,5])", "invalid type: integer `5`, expected a string"},
        ReaderErrorCase{Reader::Plan, R"([null,5,"twoUp","landscape","normal",null,"none",0,1])",
                        "invalid type: integer `5`, expected a string"},
        ReaderErrorCase{Reader::Plan, "[]", "invalid length 0, expected struct DesktopPagoraPlanRequest with 8 elements"},
        ReaderErrorCase{Reader::Export, R"(["1-4","twoUp","portrait","normal",null,"none",0,"high",null])",
                        "invalid length 9, expected struct DesktopPagoraExportRequest with 10 elements"},
        ReaderErrorCase{Reader::PageNumbers, R"([true,"bottomLeft","number",1,null,10,10])",
                        "invalid length 7, expected struct PagoraPageNumberOptions with 8 elements"},
        ReaderErrorCase{Reader::Export,
                        R"(["1-4","twoUp","portrait","normal",null,"none",0,"high",null,[true,"bottomLeft","number",1,null,10,10,false]])",
                        "<read>"},
        // Not a record at all.
        ReaderErrorCase{Reader::Plan, R"("twoUp")",
                        "invalid type: string \"twoUp\", expected struct DesktopPagoraPlanRequest"},
        ReaderErrorCase{Reader::Export, "null", "invalid type: null, expected struct DesktopPagoraExportRequest"},
        ReaderErrorCase{Reader::PageNumbers, "true", "invalid type: boolean `true`, expected struct PagoraPageNumberOptions"},
        ReaderErrorCase{Reader::Plan, "1.5", "invalid type: floating point `1.5`, expected struct DesktopPagoraPlanRequest"}));

// Omitted optional members read as std::nullopt. 65535 is accepted as the largest u16 binding
// margin, and the one-member object {"fourUp":null} selects FourUp like the plain word would.
TEST(PlanRequestReader, ReadsOnlyTheRequiredFieldsAsAbsentOptionals) {
  const auto request = read_plan_request_json(parse(plan(R"("bindingMarginMm":65535,"layout":{"fourUp":null})")));
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->page_count, std::nullopt);
  EXPECT_EQ(request->pages, std::nullopt);
  EXPECT_EQ(request->signature_page_count, std::nullopt);
  EXPECT_EQ(request->layout, PagoraLayout::FourUp);
  EXPECT_EQ(request->binding_margin_mm, 65535);

  // An explicit null reads as absent, just like an omitted member, while 0 stays a present value.
  // The two results are told apart by comparing with std::optional holding 0.
  const auto with_nulls = read_plan_request_json(parse(plan(R"("pages":null,"pageCount":null,"signaturePageCount":0)")));
  ASSERT_TRUE(with_nulls.has_value()) << with_nulls.error();
  EXPECT_EQ(with_nulls->pages, std::nullopt);
  EXPECT_EQ(with_nulls->signature_page_count, std::optional<std::uint64_t>(0));
}

TEST(ExportRequestReader, ReadsEveryField) {
  // Every optional member is set at once. kNumbers supplies the nested pageNumbering object, and
  // sourceTotalPageCount plus new position and format values are added after its members. The
  // later values are the ones expected.
  const auto request = read_export_request_json(parse(export_request(
      R"("layout":"auto","pageOrder":"saddleStitch","signaturePageCount":8,"bindingEdge":"mirrored","quality":"high","printWorkflow":{"manualSimplex":null},"pageNumbering":)" +
      kNumbers + R"(,"sourceTotalPageCount":12,"position":"bottomOutside","format":"pageNumberOfTotal"})")));
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->pages, "1-4");
  EXPECT_EQ(request->layout, PagoraLayout::Auto);
  EXPECT_EQ(request->page_order, PagoraPageOrder::SaddleStitch);
  EXPECT_EQ(request->signature_page_count, std::optional<std::uint64_t>(8));
  EXPECT_EQ(request->binding_edge, PagoraBindingEdge::Mirrored);
  EXPECT_EQ(request->quality, ExportQuality::High);
  EXPECT_EQ(request->print_workflow, DesktopPrintWorkflow::ManualSimplex);
  // This is asserted rather than expected, because the dereferences below need a present value.
  ASSERT_TRUE(request->page_numbering.has_value());
  EXPECT_EQ(request->page_numbering->position, PageNumberPosition::BottomOutside);
  EXPECT_EQ(request->page_numbering->format, PageNumberFormat::PageNumberOfTotal);
  EXPECT_EQ(request->page_numbering->source_total_page_count, std::optional<std::uint32_t>(12));

  // Null for printWorkflow and pageNumbering reads as absent rather than as a type error.
  const auto plain = read_export_request_json(parse(export_request(R"("printWorkflow":null,"pageNumbering":null)")));
  ASSERT_TRUE(plain.has_value()) << plain.error();
  EXPECT_EQ(plain->print_workflow, std::nullopt);
  EXPECT_EQ(plain->page_numbering, std::nullopt);
}

}  // namespace
}  // namespace pagora::desktop
