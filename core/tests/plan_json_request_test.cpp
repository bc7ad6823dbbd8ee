/*
 * Tests parse_pagora_plan_request, which turns request text into a PagoraPlanRequest or into one
 * error message carrying a line and column. Valid texts in object form and positional array form,
 * with escapes, unknown keys and odd whitespace, must read to exactly the expected record. Each
 * invalid text must fail with exactly the expected message, covering syntax, number limits, field
 * rules, word lists and nesting. A last test checks the variant readers against their word arrays,
 * and helper builders keep every valid text equal to base_request except where a case changes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "pagora/plan_json.hpp"
#include "printable.hpp"

namespace pagora {
namespace {

// Every prepress option at zero or off, so valid texts that use it match the default prepress
// record in base_request.
constexpr std::string_view kPrepress =
    R"({"bleedMm":0,"cropMarks":false,"registrationMarks":false,"colorBars":false,"foldMarks":false,"creepCompensationMaxMicrons":0})";

// The signature text goes between pageOrder and bindingEdge and must bring its own trailing comma;
// an empty argument leaves the key out, which SignatureMissing shows reads the same as null.
std::string request_text(std::string_view signature) {
  return std::string(R"({"pageIndices":[0,1,2,3],"layout":"twoUp","orientation":"portrait","pageOrder":"normal",)") +
         std::string(signature) + R"("bindingEdge":"none","bindingMarginMm":0,"prepress":)" + std::string(kPrepress) + "}";
}

// Only page indices and layout are set; the read cases compare this with texts that spell out
// portrait, normal, none, a zero margin and zero prepress, so they pass only while
// PagoraPlanRequest's defaults have exactly those values and no signature.
PagoraPlanRequest base_request() {
  PagoraPlanRequest request;
  request.page_indices = {0, 1, 2, 3};
  request.layout = PagoraLayout::TwoUp;
  return request;
}

// name becomes the test name through the lambda at the end of the instantiation.
struct ReadCase {
  const char* name;
  std::string text;
  PagoraPlanRequest expected;
};

// Shows the input text quoted when a read case fails.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << testing_text::quoted(c.text); }

// The request is taken by value and the edited copy returned, so each case changes its own copy of
// base_request().
PagoraPlanRequest with(PagoraPlanRequest request, auto change) {
  change(request);
  return request;
}

class RequestReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RequestReadTest, ReadsTheRecord) {
  auto request = parse_pagora_plan_request(GetParam().text);
  // ASSERT stops the test before a failed result is dereferenced and prints the reader's message.
  ASSERT_TRUE(request.has_value()) << request.error();
  // Equality covers every field, so unknown keys must leave the record exactly as the known keys
  // set it.
  EXPECT_EQ(*request, GetParam().expected);
}

// ArrayForm gives the eight fields by position in declaration order, with prepress as six
// positions. The long case mixes key order, whitespace, unknown keys that repeat, words written as
// one-key objects with null, and maximum values: 4294967295 for a u32 page index and for creep,
// 65535 for the u16 margin. Page indices need not be sorted here. Its second extra value holds a
// lone surrogate escape, accepted because the value is skipped, while the same escape in a key
// fails in the error table.
INSTANTIATE_TEST_SUITE_P(
    Forms, RequestReadTest,
    ::testing::Values(
        ReadCase{"SignatureNull", request_text(R"("signaturePageCount":null,)"), base_request()},
        ReadCase{"SignatureMissing", request_text(""), base_request()},
        ReadCase{"SignaturePresent", request_text(R"("signaturePageCount":8,)"),
                 with(base_request(), [](auto& r) { r.signature_page_count = 8; })},
        ReadCase{"SignatureAtU64Max", request_text(R"("signaturePageCount":18446744073709551615,)"),
                 with(base_request(), [](auto& r) { r.signature_page_count = UINT64_MAX; })},
        ReadCase{"ArrayForm",
                 "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0,[0,false,false,false,false,0]]",
                 base_request()},
        ReadCase{"KeysInAnyOrderWithUnknownKeysAndWhitespace",
                 " {\r\n \"prepress\" : [1,true,true,true,true,4294967295],\t\"extra\":{\"a\":[1,{\"b\":null}]},"
                 "\"bindingMarginMm\":65535,\n\"bindingEdge\":{\"mirrored\" : null},\"pageOrder\":\"saddleStitch\","
                 "\"orientation\":\"landscape\",\"layout\":{\"auto\":null},\"pageIndices\":[4294967295, 0],"
                 "\"extra\":\"\\udc00\"} \n",
                 PagoraPlanRequest{{4294967295u, 0},
                                   PagoraLayout::Auto,
                                   PagoraOrientation::Landscape,
                                   PagoraPageOrder::SaddleStitch,
                                   std::nullopt,
                                   PagoraBindingEdge::Mirrored,
                                   65535,
                                   {1, true, true, true, true, 4294967295u}}},
        ReadCase{"EscapedKeysAndWords",
                 R"({"page\u0049ndices":[0,1,2,3],"layout":"\u0074woUp","orientation":"portrait",)"
                 R"("pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0,"prepress":)" +
                     std::string(kPrepress) + "}",
                 base_request()},
        ReadCase{"EveryWord",
                 R"({"pageIndices":[],"layout":"fourUp","orientation":"portrait","pageOrder":"sideStitch",)"
                 R"("bindingEdge":"top","bindingMarginMm":0,"prepress":)" + std::string(kPrepress) + "}",
                 with(PagoraPlanRequest{}, [](auto& r) {
                   // Starts from a default request rather than base_request, so the empty
                   // pageIndices list stays empty and only the three words no other read case uses
                   // are set.
                   r.layout = PagoraLayout::FourUp;
                   r.page_order = PagoraPageOrder::SideStitch;
                   r.binding_edge = PagoraBindingEdge::Top;
                 })}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case pairs a text with the complete expected message, including its line and column.
struct ErrorCase {
  const char* name;
  // Values under unknown keys are still read for syntax, so a misspelt literal, a trailing comma
  // or a non-string key inside them fails; a leading surrogate escape followed by anything other
  // than a trailing-surrogate escape also fails.
  std::string text;
  // Malformed numbers, such as a leading zero, a lone minus, or a dot or exponent without digits,
  // fail as invalid number at the byte that breaks them, and an exponent too large even for 32
  // bits still fails as out of range.
  std::string error;
};

// Printing the quoted text lets a failing case show the exact bytes it fed in.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << testing_text::quoted(c.text); }

// Array forms must hold exactly eight elements, or six for prepress: too few fail as invalid
// length at the closing bracket, while an extra element or junk after the last one fails as
// trailing characters. Nesting counts the request's own object as a level, so the 127th bracket
// inside it is the 128th level and fails, at column 132 in Nesting128LevelsFails.
class RequestErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RequestErrorTest, ReportsTheFirstErrorWithItsPosition) {
  // A scalar of the wrong type or range is reported at its last byte: in PageIndexNegative the
  // digit 1 of -1 is column 18, and a string such as "0,1" is reported at its closing quote. A map
  // or sequence met where something else is wanted is reported before its opening bracket, at the
  // colon or the whitespace after it: PageIndicesAsMap says column 15, the colon, and column 16
  // once a space follows. Numbers outside both 64-bit integer ranges, or written with a fraction
  // or exponent, become floating point and so fail as invalid type rather than invalid value.
  auto request = parse_pagora_plan_request(GetParam().text);
  ASSERT_FALSE(request.has_value());
  // An enumeration word is either a string or an object with one key whose value is null. Any
  // other token where the word should start fails as expected value at that byte, an object with
  // no key or a second key fails the same way at the brace or comma that breaks the rule, and a
  // non-null value fails as expected unit. Unknown words are reported at their closing quote,
  // decoded and unescaped as EscapedUnknownWord shows, so a text cut off right after the word
  // still names the word.
  EXPECT_EQ(request.error(), GetParam().error);
}

// Each case is built so that the error it names is the first one met in reading order.
INSTANTIATE_TEST_SUITE_P(
    Errors, RequestErrorTest,
    ::testing::ValuesIn(std::vector<ErrorCase>{
    {"Empty", "", "EOF while parsing a value at line 1 column 0"},
    {"OnlyWhitespace", "   ", "EOF while parsing a value at line 1 column 3"},
    {"OpenBrace", "{", "EOF while parsing an object at line 1 column 1"},
    {"KeyWithoutColon", "{\"pageIndices\"", "EOF while parsing an object at line 1 column 14"},
    {"ColonMissing", "{\"pageIndices\" 1", "expected `:` at line 1 column 16"},
    {"ValueMissing", "{\"pageIndices\":", "EOF while parsing a value at line 1 column 15"},
    {"ListOpen", "{\"pageIndices\":[", "EOF while parsing a list at line 1 column 16"},
    {"ListAfterElement", "{\"pageIndices\":[0", "EOF while parsing a list at line 1 column 17"},
    {"ListAfterComma", "{\"pageIndices\":[0,", "EOF while parsing a value at line 1 column 18"},
    {"ListCommaMissing", "{\"pageIndices\":[0 1]}", "expected `,` or `]` at line 1 column 19"},
    {"ListTrailingComma", "{\"pageIndices\":[0,]}", "trailing comma at line 1 column 19"},
    {"ListLeadingComma", "{\"pageIndices\":[,0]}", "expected value at line 1 column 17"},
    {"ObjectAfterMember", "{\"pageIndices\":[0,1]", "EOF while parsing an object at line 1 column 20"},
    {"ObjectCommaMissing", "{\"pageIndices\":[0,1] \"layout\":\"twoUp\"}", "expected `,` or `}` at line 1 column 22"},
    {"ObjectTrailingComma", "{\"pageIndices\":[0,1],}", "trailing comma at line 1 column 22"},
    {"ObjectAfterComma", "{\"pageIndices\":[0,1],", "EOF while parsing a value at line 1 column 21"},
    {"KeyNotString", "{1:2}", "key must be a string at line 1 column 2"},
    {"KeyNotStringAfterComma", "{\"x\":1,null:2}", "key must be a string at line 1 column 8"},
    {"LeadingZero", "{\"pageIndices\":[01]}", "invalid number at line 1 column 18"},
    {"MinusAlone", "{\"pageIndices\":[-]}", "invalid number at line 1 column 18"},
    {"MinusAtEnd", "{\"pageIndices\":[-", "EOF while parsing a value at line 1 column 17"},
    {"FractionWithoutDigits", "{\"pageIndices\":[1.]}", "invalid number at line 1 column 19"},
    {"FractionAtEnd", "{\"pageIndices\":[1.", "EOF while parsing a value at line 1 column 18"},
    {"ExponentWithoutDigits", "{\"pageIndices\":[1e]}", "invalid number at line 1 column 19"},
    {"ExponentSignAtEnd", "{\"pageIndices\":[1e+", "EOF while parsing a value at line 1 column 19"},
    {"NumberOutOfRange", "{\"pageIndices\":[1e400]}", "number out of range at line 1 column 21"},
    {"ExponentBeyond32Bits", "{\"pageIndices\":[1e99999999999]}", "number out of range at line 1 column 28"},
    {"MisspeltTrue", "{\"pageIndices\":[tru]}", "expected ident at line 1 column 20"},
    {"NullAtEnd", "{\"pageIndices\":nul", "EOF while parsing a value at line 1 column 18"},
    {"MisspeltNullInSkippedValue", "{\"x\":nulL}", "expected ident at line 1 column 9"},
    {"InvalidEscape", "{\"x\":\"\\q\"}", "invalid escape at line 1 column 8"},
    {"InvalidHexDigit", "{\"x\":\"\\u12G4\"}", "invalid escape at line 1 column 11"},
    {"HexEscapeAtEnd", "{\"x\":\"\\u12", "EOF while parsing a string at line 1 column 10"},
    {"StringAtEnd", "{\"x\":\"abc", "EOF while parsing a string at line 1 column 9"},
    {"TabInString", "{\"x\":\"a\tb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
    {"LineFeedInKey", "{\"a\nb\":1}", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
    {"TrailingSurrogateInKey", "{\"\\udc00\":1}", "lone leading surrogate in hex escape at line 1 column 8"},
    {"LeadingSurrogateThenText", "{\"\\ud800x\":1}", "unexpected end of hex escape at line 1 column 9"},
    {"LeadingSurrogateThenOtherEscape", "{\"\\ud800\\n\":1}", "unexpected end of hex escape at line 1 column 10"},
    {"LeadingSurrogateThenBmpEscape", "{\"\\ud800\\u0041\":1}", "lone leading surrogate in hex escape at line 1 column 14"},
    {"ValueMissingInSkip", "{\"x\":]}", "expected value at line 1 column 6"},
    {"TrailingCommaInSkippedList", "{\"x\":[1,]}", "trailing comma at line 1 column 9"},
    {"TrailingCommaInSkippedObject", "{\"x\":{\"a\":1,}}", "trailing comma at line 1 column 13"},
    {"KeyNotStringInSkippedObject", "{\"x\":{1:2}}", "key must be a string at line 1 column 7"},
    {"TrailingCharacters", "{\"pageIndices\":[0,1,2,3],\"layout\":\"twoUp\",\"orientation\":\"portrait\",\"pageOrder\":\"normal\",\"signaturePageCount\":null,\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}} x", "trailing characters at line 1 column 294"},
    {"TrailingCharactersAfterLineBreak", "{\"pageIndices\":[0,1,2,3],\"layout\":\"twoUp\",\"orientation\":\"portrait\",\"pageOrder\":\"normal\",\"signaturePageCount\":null,\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}}\r\n x", "trailing characters at line 2 column 2"},
    {"TrailingValue", "{\"pageIndices\":[0,1,2,3],\"layout\":\"twoUp\",\"orientation\":\"portrait\",\"pageOrder\":\"normal\",\"signaturePageCount\":null,\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}}{}", "trailing characters at line 1 column 293"},
    {"Nesting127LevelsIsRead", "{\"x\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}", "missing field `pageIndices` at line 1 column 258"},
    {"Nesting128LevelsFails", "{\"x\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}", "recursion limit exceeded at line 1 column 132"},
    {"NestedObjects128LevelsFail", "{\"x\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":1}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}", "recursion limit exceeded at line 1 column 636"},
    {"EmptyObject", "{}", "missing field `pageIndices` at line 1 column 2"},
    {"EmptyObjectOverLines", "{\r\n}", "missing field `pageIndices` at line 2 column 1"},
    {"EmptyArray", "[]", "invalid length 0, expected struct PagoraPlanRequest with 8 elements at line 1 column 2"},
    {"RequestAsNumber", "5", "invalid type: integer `5`, expected struct PagoraPlanRequest at line 1 column 1"},
    {"RequestAsString", "\"x\\\"y\"", "invalid type: string \"x\\\"y\", expected struct PagoraPlanRequest at line 1 column 6"},
    {"RequestAsNull", " null ", "invalid type: null, expected struct PagoraPlanRequest at line 1 column 5"},
    {"RequestAsBoolean", "true", "invalid type: boolean `true`, expected struct PagoraPlanRequest at line 1 column 4"},
    {"RequestAsFloat", "-1.5", "invalid type: floating point `-1.5`, expected struct PagoraPlanRequest at line 1 column 4"},
    {"ArrayOf7", "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0]", "invalid length 7, expected struct PagoraPlanRequest with 8 elements at line 1 column 53"},
    {"ArrayOf9", "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0,{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0},5]", "trailing characters at line 1 column 180"},
    {"ArrayOf8WithTrailingComma", "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0,{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0},]", "trailing comma at line 1 column 180"},
    {"ArrayOf8AtEnd", "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0,{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}", "EOF while parsing a list at line 1 column 178"},
    {"ArrayOf8ThenJunk", "[[0,1,2,3],\"twoUp\",\"portrait\",\"normal\",null,\"none\",0,{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,\"creepCompensationMaxMicrons\":0} x]", "trailing characters at line 1 column 180"},
    {"MissingLayout", "{\"pageIndices\":[0,1]}", "missing field `layout` at line 1 column 21"},
    {"MissingPrepress", "{\"pageIndices\":[0,1,2,3],\"layout\":\"twoUp\",\"orientation\":\"portrait\",\"pageOrder\":\"normal\",\"signaturePageCount\":null,\"bindingEdge\":\"none\",\"bindingMarginMm\":0}", "missing field `prepress` at line 1 column 155"},
    {"KeysAreCaseSensitive", "{\"pageIndices\":[0,1],\"Layout\":\"twoUp\"}", "missing field `layout` at line 1 column 38"},
    {"DuplicateField", "{\"pageIndices\":[0,1],\"pageIndices\":[2]}", "duplicate field `pageIndices` at line 1 column 34"},
    {"DuplicateFieldEqualValues", "{\"layout\":\"twoUp\", \"layout\" : \"twoUp\"}", "duplicate field `layout` at line 1 column 28"},
    {"DuplicateFieldBeforeValueLooked", "{\"layout\":\"twoUp\",\"layout\":1}", "duplicate field `layout` at line 1 column 26"},
    {"DuplicateOptionalField", "{\"signaturePageCount\":null,\"signaturePageCount\":null}", "duplicate field `signaturePageCount` at line 1 column 47"},
    {"DuplicateAcrossLines", "{\"layout\":\"twoUp\",\n\"layout\"\n:1}", "duplicate field `layout` at line 3 column 0"},
    {"UnknownKeyMayRepeat", "{\"x\":1,\"x\":2}", "missing field `pageIndices` at line 1 column 13"},
    {"PageIndicesAsMap", "{\"pageIndices\":{}}", "invalid type: map, expected a sequence at line 1 column 15"},
    {"PageIndicesAsMapAfterSpace", "{\"pageIndices\": {}}", "invalid type: map, expected a sequence at line 1 column 16"},
    {"PageIndicesAsString", "{\"pageIndices\":\"0,1\"}", "invalid type: string \"0,1\", expected a sequence at line 1 column 20"},
    {"PageIndicesNull", "{\"pageIndices\":null}", "invalid type: null, expected a sequence at line 1 column 19"},
    {"PageIndexNegative", "{\"pageIndices\":[-1]}", "invalid value: integer `-1`, expected u32 at line 1 column 18"},
    {"PageIndexAboveU32", "{\"pageIndices\":[4294967296]}", "invalid value: integer `4294967296`, expected u32 at line 1 column 26"},
    {"PageIndexAtU64Max", "{\"pageIndices\":[18446744073709551615]}", "invalid value: integer `18446744073709551615`, expected u32 at line 1 column 36"},
    {"PageIndexBeyondU64", "{\"pageIndices\":[18446744073709551616]}", "invalid type: floating point `18446744073709552000.0`, expected u32 at line 1 column 36"},
    {"PageIndexAtI64Min", "{\"pageIndices\":[-9223372036854775808]}", "invalid value: integer `-9223372036854775808`, expected u32 at line 1 column 36"},
    {"PageIndexBelowI64", "{\"pageIndices\":[-9223372036854775809]}", "invalid type: floating point `-9223372036854776000.0`, expected u32 at line 1 column 36"},
    {"PageIndexWithFraction", "{\"pageIndices\":[1.0]}", "invalid type: floating point `1.0`, expected u32 at line 1 column 19"},
    {"PageIndexWithExponent", "{\"pageIndices\":[1e2]}", "invalid type: floating point `100.0`, expected u32 at line 1 column 19"},
    {"PageIndexUnderflow", "{\"pageIndices\":[1e-400]}", "invalid type: floating point `0.0`, expected u32 at line 1 column 22"},
    {"PageIndexAsString", "{\"pageIndices\":[\"0\"]}", "invalid type: string \"0\", expected u32 at line 1 column 19"},
    {"PageIndexAsList", "{\"pageIndices\":[[0]]}", "invalid type: sequence, expected u32 at line 1 column 16"},
    {"PageIndexLineBreak", "{\n\"pageIndices\":[0,\n-1]}", "invalid value: integer `-1`, expected u32 at line 3 column 2"},
    {"NegativeZeroIsZero", "{\"pageIndices\":[-0]}", "missing field `layout` at line 1 column 20"},
    {"LayoutWrongCase", "{\"pageIndices\":[0,1],\"layout\":\"TwoUp\"}", "unknown variant `TwoUp`, expected one of `original`, `twoUp`, `fourUp`, `auto` at line 1 column 37"},
    {"LayoutWrongCaseTruncated", "{\"pageIndices\":[0,1],\"layout\":\"TwoUp\"", "unknown variant `TwoUp`, expected one of `original`, `twoUp`, `fourUp`, `auto` at line 1 column 37"},
    {"OrientationUnknown", "{\"orientation\":\"Portrait\"}", "unknown variant `Portrait`, expected `portrait` or `landscape` at line 1 column 25"},
    {"PageOrderUnknown", "{\"pageOrder\":\"booklet\"}", "unknown variant `booklet`, expected one of `normal`, `oddEven`, `saddleStitch`, `sideStitch` at line 1 column 22"},
    {"BindingEdgeUnknown", "{\"bindingEdge\":\"bottom\"}", "unknown variant `bottom`, expected one of `none`, `left`, `right`, `top`, `mirrored` at line 1 column 23"},
    {"EscapedUnknownWord", "{\"layout\":\"a\\\"b\"}", "unknown variant `a\"b`, expected one of `original`, `twoUp`, `fourUp`, `auto` at line 1 column 16"},
    {"LayoutAsNumber", "{\"layout\":1}", "expected value at line 1 column 11"},
    {"LayoutAsNull", "{\"layout\":null}", "expected value at line 1 column 11"},
    {"LayoutAsList", "{\"layout\":[\"twoUp\"]}", "expected value at line 1 column 11"},
    {"LayoutAtEnd", "{\"layout\":", "EOF while parsing a value at line 1 column 10"},
    {"LayoutObjectWithValue", "{\"layout\":{\"twoUp\":1}}", "invalid type: integer `1`, expected unit at line 1 column 20"},
    {"LayoutObjectWithString", "{\"layout\":{\"twoUp\":\"x\"}}", "invalid type: string \"x\", expected unit at line 1 column 22"},
    {"LayoutObjectEmpty", "{\"layout\":{}}", "expected value at line 1 column 12"},
    {"LayoutObjectTwoKeys", "{\"layout\":{\"twoUp\":null,\"auto\":null}}", "expected value at line 1 column 24"},
    {"LayoutObjectKeyNotString", "{\"layout\":{1:null}}", "key must be a string at line 1 column 12"},
    {"LayoutObjectUnknownWord", "{\"layout\":{\"TwoUp\":null}}", "unknown variant `TwoUp`, expected one of `original`, `twoUp`, `fourUp`, `auto` at line 1 column 18"},
    {"LayoutObjectColonMissing", "{\"layout\":{\"twoUp\" null}}", "expected `:` at line 1 column 20"},
    {"LayoutObjectAtEnd", "{\"layout\":{\"twoUp\":null", "EOF while parsing an object at line 1 column 23"},
    {"SignatureNegative", "{\"signaturePageCount\":-4}", "invalid value: integer `-4`, expected usize at line 1 column 24"},
    {"SignatureFloat", "{\"signaturePageCount\":4.0}", "invalid type: floating point `4.0`, expected usize at line 1 column 25"},
    {"SignatureString", "{\"signaturePageCount\":\"8\"}", "invalid type: string \"8\", expected usize at line 1 column 25"},
    {"SignatureMisspeltNull", "{\"signaturePageCount\":nil}", "expected ident at line 1 column 24"},
    {"SignatureBeyondU64", "{\"signaturePageCount\":18446744073709551616}", "invalid type: floating point `18446744073709552000.0`, expected usize at line 1 column 42"},
    {"MarginAboveU16", "{\"bindingMarginMm\":65536}", "invalid value: integer `65536`, expected u16 at line 1 column 24"},
    {"MarginFloat", "{\"bindingMarginMm\":5.0}", "invalid type: floating point `5.0`, expected u16 at line 1 column 22"},
    {"MarginDigitsInString", "{\"bindingMarginMm\":\"5\"}", "invalid type: string \"5\", expected u16 at line 1 column 22"},
    // A string met is shown with the writer's escapes.
    {"MarginStringWithEscapes", R"({"pageIndices":[0,1,2,3],"layout":"auto","orientation":"portrait","pageOrder":"normal","signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":"a\"b\\c\n\t"})", R"(invalid type: string "a\"b\\c\n\t", expected u16 at line 1 column 165)"},
    {"PageIndexStringWithControls", R"({"pageIndices":["\b\f\r\u0001\u001f\/\u007f\u00e9"]})", "invalid type: string " R"("\b\f\r\u0001\u001f/)" "\x7f\u00e9\", expected u32 at line 1 column 50"},
    {"MarginNull", "{\"bindingMarginMm\":null}", "invalid type: null, expected u16 at line 1 column 23"},
    {"MarginBoolean", "{\"bindingMarginMm\":false}", "invalid type: boolean `false`, expected u16 at line 1 column 24"},
    {"MarginMap", "{\"bindingMarginMm\":{}}", "invalid type: map, expected u16 at line 1 column 19"},
    {"PrepressAsNumber", "{\"prepress\":5}", "invalid type: integer `5`, expected struct PagoraPrepressOptions at line 1 column 13"},
    {"PrepressShortArray", "{\"prepress\":[0,false]}", "invalid length 2, expected struct PagoraPrepressOptions with 6 elements at line 1 column 21"},
    {"PrepressLongArray", "{\"prepress\":[0,false,false,false,false,0,0]}", "trailing characters at line 1 column 42"},
    {"PrepressMissingField", "{\"prepress\":{\"bleedMm\":0}}", "missing field `cropMarks` at line 1 column 25"},
    {"PrepressMarkAsInteger", "{\"prepress\":{\"cropMarks\":1}}", "invalid type: integer `1`, expected a boolean at line 1 column 26"},
    {"PrepressMarkAsString", "{\"prepress\":{\"foldMarks\":\"true\"}}", "invalid type: string \"true\", expected a boolean at line 1 column 31"},
    {"PrepressBleedAboveU16", "{\"prepress\":{\"bleedMm\":70000}}", "invalid value: integer `70000`, expected u16 at line 1 column 28"},
    {"PrepressCreepAboveU32", "{\"prepress\":{\"creepCompensationMaxMicrons\":4294967296}}", "invalid value: integer `4294967296`, expected u32 at line 1 column 53"},
    {"PrepressDuplicate", "{\"prepress\":{\"colorBars\":true,\"colorBars\":true}}", "duplicate field `colorBars` at line 1 column 41"},
    {"InvalidUtf8InKey", "{\"\xff""\":1}", "invalid unicode code point at line 1 column 4"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// Walks each word array by index and expects the enumerator with that value, which holds only
// while each array lists its words in enumerator order, the same order the cast in lookup_word
// relies on.
TEST(VariantWords, MapEveryWordAndNameTheListOtherwise) {
  for (std::size_t i = 0; i < kLayoutWords.size(); ++i) {
    EXPECT_EQ(read_layout_variant(kLayoutWords[i]), static_cast<PagoraLayout>(i));
  }
  for (std::size_t i = 0; i < kBindingEdgeWords.size(); ++i) {
    EXPECT_EQ(read_binding_edge_variant(kBindingEdgeWords[i]), static_cast<PagoraBindingEdge>(i));
  }
  // Page order and orientation are spot-checked with a single word each.
  EXPECT_EQ(read_page_order_variant("oddEven"), PagoraPageOrder::OddEven);
  EXPECT_EQ(read_orientation_variant("landscape"), PagoraOrientation::Landscape);
  // An empty word is an ordinary miss and appears as empty backticks in the message.
  EXPECT_EQ(read_orientation_variant("").error(), "unknown variant ``, expected `portrait` or `landscape`");
}

}  // namespace
}  // namespace pagora
