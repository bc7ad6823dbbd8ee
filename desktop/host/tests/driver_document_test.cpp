// document_state, open_pdf_dialog and the two page image commands through the driver.
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "driver_fixture.hpp"
#include "test_documents.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

// The exact text before anything is opened. States are compared as text, so key order matters as
// well.
const std::string kEmpty = R"({"status":"empty","name":null,"path":null,"pageCount":0,"error":null})";
// What any cancelled open answers: status cancelled, with the reason in `error`.
const std::string kCancelled =
    R"({"status":"cancelled","name":null,"path":null,"pageCount":0,"error":"Open PDF was cancelled."})";

// Builds the expected text of an open document. Name and path go through json_quote so quotes or
// backslashes in them stay valid JSON.
std::string open_state(const std::string& name, const std::string& path, int pages) {
  return R"({"status":"open","name":)" + json_quote(name) + R"(,"path":)" + json_quote(path) +
         R"(,"pageCount":)" + std::to_string(pages) + R"(,"error":null})";
}

using testing_pdf::corpus;
using testing_pdf::fixture;
using testing_pdf::TestDocument;

// A case of one document. The generated fixtures are always there; a file of the shared corpus
// adds a case where present and is skipped by name where absent.
struct DocumentCase {
  TestDocument document;
  // The page count the driver should report; 0 for refused documents, where no count is ever read.
  int pages;
};

void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.document.name; }

// gtest names allow only letters, digits and underscores, so "text-12.pdf" becomes "text_12_pdf".
std::string case_name(const ::testing::TestParamInfo<DocumentCase>& info) {
  std::string name = info.param.document.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

class DriverDocumentTest : public DriverTest, public ::testing::WithParamInterface<DocumentCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DriverTest::SetUp());
    // An absent corpus file skips the case with a reason instead of failing it.
    if (const auto reason = testing_pdf::skip_reason(GetParam().document)) GTEST_SKIP() << *reason;
    path_ = testing_pdf::document_path(GetParam().document);
    // Reads the bytes here so that an unreadable document fails with its own error before the
    // driver is involved.
    const auto bytes = testing_pdf::read_document(path_);
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
  }

  std::string name() const { return GetParam().document.name; }
  int pages() const { return GetParam().pages; }

  std::filesystem::path path_;
};

// With nothing open, both render commands name the missing document in their own error code.
TEST_F(DriverTest, StartsEmptyAndTheDocumentCommandsSayNotOpen) {
  EXPECT_EQ(call("document_state").ok_text(), kEmpty);
  EXPECT_EQ(call("render_thumbnail", R"({"pageIndex":0})").error(), "pagora-thumbnail-document-not-open");
  EXPECT_EQ(call("render_reading_page", R"({"pageIndex":0})").error(), "pagora-reading-document-not-open");
}

class DriverOpenDocument : public DriverDocumentTest {};

// An earlier document is opened first, so this checks that a new open replaces it, not only that a
// first open works.
TEST_P(DriverOpenDocument, OpensAndReplacesTheOpenOne) {
  const auto earlier = dir() / "earlier.pdf";
  write_file(earlier, make_test_pdf(2));
  ASSERT_NO_FATAL_FAILURE(open(earlier));

  // The scripted dialog answer is the path; the dialog shows up as "open" in the answer's list.
  const Answer opened = call("open_pdf_dialog", "{}", "[" + json_quote(path_.native()) + "]");
  EXPECT_EQ(opened.ok_text(), open_state(name(), path_.native(), pages()));
  EXPECT_EQ(opened.dialogs(), std::vector<std::string>{"open"});
  // Exactly one lock is taken: the one for swapping in the new document.
  EXPECT_EQ(opened.locks(), 1u);
  EXPECT_EQ(call("document_state").ok_text(), open_state(name(), path_.native(), pages()));
}

INSTANTIATE_TEST_SUITE_P(Fixture, DriverOpenDocument,
                         ::testing::Values(DocumentCase{fixture("text-12.pdf"), 12},
                                           DocumentCase{fixture("mixed-sizes-28.pdf"), 28},
                                           DocumentCase{fixture("long-352.pdf"), 352},
                                           DocumentCase{fixture("form-field.pdf"), 1},
                                           DocumentCase{fixture("damaged-16.pdf"), 16}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Corpus, DriverOpenDocument,
                         ::testing::Values(DocumentCase{corpus("tracemonkey.pdf"), 14},
                                           DocumentCase{corpus("sizes.pdf"), 3},
                                           DocumentCase{corpus("annotation-tx.pdf"), 1},
                                           DocumentCase{corpus("damaged-16pages.pdf"), 16}),
                         case_name);

// Every kind of failed open must leave report.pdf as the open document.
TEST_F(DriverTest, ACancelledOrFailedOpenKeepsTheEarlierDocument) {
  const auto good = dir() / "report.pdf";
  write_file(good, make_test_pdf(3));
  ASSERT_NO_FATAL_FAILURE(open(good));
  const std::string kept = open_state("report.pdf", good.native(), 3);

  // A null answer and no scripted answer at all both give the cancelled state, not an error.
  EXPECT_EQ(call("open_pdf_dialog", "{}", "[null]").ok_text(), kCancelled);
  EXPECT_EQ(call("open_pdf_dialog").ok_text(), kCancelled);  // no scripted answer: cancelled

  const auto empty = dir() / "empty.pdf";
  write_file(empty, "");
  const auto text = dir() / "notes.pdf";
  write_file(text, "just some text\n");
  const auto folder = dir() / "folder.pdf";
  std::filesystem::create_directory(folder);
  const auto fifo = dir() / "pipe.pdf";
  // A FIFO and /dev/zero both exist but are not regular files, so they get the not-regular-file
  // message.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  struct Failure {
    std::filesystem::path path;
    std::string error;
  };
  // Read failures carry the OS message and errno. An empty file is read successfully and fails
  // only as empty PDF bytes.
  for (const Failure& failure : {
           Failure{dir() / "missing.pdf", "pagora-open-pdf-read-failed: No such file or directory (os error 2)"},
           Failure{folder, "pagora-open-pdf-read-failed: Is a directory (os error 21)"},
           Failure{fifo, "pagora-open-pdf-read-failed: the chosen path is not a regular file"},
           Failure{"/dev/zero", "pagora-open-pdf-read-failed: the chosen path is not a regular file"},
           Failure{empty, "pagora-open-pdf-failed: PDF bytes are empty."},
       }) {
    const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(failure.path.native()) + "]");
    EXPECT_EQ(answer.error(), failure.error) << failure.path;
    // No failed open takes the lock, which is why the earlier document survives.
    EXPECT_EQ(answer.locks(), 0u);
  }
  // For a text file only the prefix is fixed, because the parser's own detail follows it.
  const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(text.native()) + "]");
  EXPECT_TRUE(answer.error().starts_with("pagora-open-pdf-failed: PDFium could not open the PDF bytes: "))
      << answer.error();
  EXPECT_EQ(call("document_state").ok_text(), kept);
}

// A document that needs a password is refused, and the earlier one stays open.
class DriverRefusedDocument : public DriverDocumentTest {};

TEST_P(DriverRefusedDocument, FailedOpenKeepsTheEarlierDocument) {
  const auto good = dir() / "report.pdf";
  write_file(good, make_test_pdf(3));
  ASSERT_NO_FATAL_FAILURE(open(good));
  const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(path_.native()) + "]");
  // A password-protected file is refused with the parser's password error and takes no lock.
  EXPECT_EQ(answer.error(), "pagora-open-pdf-failed: PDFium could not open the PDF bytes: PasswordError");
  EXPECT_EQ(answer.locks(), 0u);
  EXPECT_EQ(call("document_state").ok_text(), open_state("report.pdf", good.native(), 3));
}

INSTANTIATE_TEST_SUITE_P(Fixture, DriverRefusedDocument, ::testing::Values(DocumentCase{fixture("encrypted.pdf"), 0}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Corpus, DriverRefusedDocument, ::testing::Values(DocumentCase{corpus("encrypted.pdf"), 0}),
                         case_name);

// The second open must read the file again: rendering index 4 works only if the new five-page
// count is used.
TEST_F(DriverTest, ReopeningReadsTheFileAfresh) {
  const auto path = dir() / "growing.pdf";
  write_file(path, make_test_pdf(2));
  open(path);
  write_file(path, make_test_pdf(5));
  open(path);
  EXPECT_EQ(call("document_state").ok_text(), open_state("growing.pdf", path.native(), 5));
  EXPECT_EQ(call("render_thumbnail", R"({"pageIndex":4})").error(), "");
}

TEST_F(DriverTest, ANonUtf8NameIsStoredAsDocumentPdf) {
  // The two bytes after 'r' are not valid UTF-8.
  const auto path = dir() / "r\xff\xfe.pdf";
  write_file(path, make_test_pdf(2));
  // The path is sent hex-encoded as pathHex because a JSON string cannot carry invalid bytes; each
  // byte becomes two digits, so 'r' becomes "72".
  std::string hex;
  for (unsigned char ch : path.native()) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[ch >> 4];
    hex += kHex[ch & 15];
  }
  const Answer answer = call("open_pdf_dialog", "{}", R"([{"pathHex":")" + hex + R"("}])");
  // The name falls back to document.pdf, and the reported path replaces each invalid byte with the
  // same three-byte sequence.
  EXPECT_EQ(answer.ok_text(), open_state("document.pdf", dir().native() + "/r\xEF\xBF\xBD\xEF\xBF\xBD.pdf", 2));
}

// A whole number of the resolved record, 0 when it is missing.
std::uint64_t number_of(const Answer& answer, std::string_view key) {
  // Reads a field under "ok". Only unsigned whole numbers count, so a missing, negative or
  // fractional value gives 0.
  const json::Number* n = member(member(answer.value, "ok"), key).as_number();
  const std::uint64_t* whole = n ? std::get_if<std::uint64_t>(&n->value) : nullptr;
  return whole ? *whole : 0;
}

// Decodes the data URL of a rendered page and checks it against the record's own fields.
void expect_png_page(const Answer& answer, std::uint32_t index, std::uint32_t max_edge) {
  ASSERT_EQ(answer.error(), "");
  const json::Value& page = member(answer.value, "ok");
  ASSERT_NE(page.as_object(), nullptr) << answer.line;
  EXPECT_EQ(number_of(answer, "pageIndex"), index);
  const auto width = number_of(answer, "widthPx");
  const auto height = number_of(answer, "heightPx");
  EXPECT_GT(width, 0u);
  EXPECT_GT(height, 0u);
  // The longer edge must fit within the limit: 260 for thumbnails, 1600 for reading pages.
  EXPECT_LE(std::max(width, height), max_edge);
  const std::string* mime = member(page, "mimeType").as_string();
  EXPECT_EQ(mime ? *mime : "", "image/png");
  const std::string* url = member(page, "imageDataUrl").as_string();
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(url != nullptr && url->starts_with(prefix)) << answer.line.substr(0, 200);
  gsize size = 0;
  // Decodes the base64 after the prefix; the unique_ptr hands the buffer back to g_free.
  const std::unique_ptr<guchar, decltype(&g_free)> png(g_base64_decode(url->c_str() + prefix.size(), &size), g_free);
  // byteLen must match the decoded size, not the length of the base64 text.
  EXPECT_EQ(size, number_of(answer, "byteLen"));
  // Needs eight bytes before the PNG signature can be compared.
  ASSERT_GE(size, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.get()), 8), "\x89PNG\r\n\x1a\n");
  // pageIndex must be the record's first key.
  EXPECT_EQ(answer.ok_text().find(R"({"pageIndex":)"), 0u);
}

class DriverRenderDocument : public DriverDocumentTest {};

TEST_P(DriverRenderDocument, RendersThumbnailsAndReadingPagesWithinTheirEdges) {
  ASSERT_NO_FATAL_FAILURE(open(path_));
  // The last valid index: 11 for a 12-page document.
  const auto last = static_cast<std::uint32_t>(pages() - 1);
  expect_png_page(call("render_thumbnail", R"({"pageIndex":0})"), 0, 260);
  expect_png_page(call("render_reading_page", R"({"pageIndex":)" + std::to_string(last) + "}"), last, 1600);
  const Answer reading = call("render_reading_page", R"({"pageIndex":0})");
  // A reading page of page 0 must be larger than any thumbnail edge, so the two commands are not
  // the same rendering.
  EXPECT_GT(std::max(number_of(reading, "widthPx"), number_of(reading, "heightPx")), 260u) << reading.line;

  // Index pages() is one past the end. The message counts pages from 1, so a 12-page document
  // rejects index 12 as "Page 13".
  EXPECT_EQ(call("render_thumbnail", R"({"pageIndex":)" + std::to_string(pages()) + "}").error(),
            "pagora-thumbnail-render-blocked: Page " + std::to_string(pages() + 1) +
                " is outside the document range.");
  // 4294967295, the largest u32, passes the argument check. The 1-based message shows 4294967296
  // instead of wrapping around to 0.
  EXPECT_EQ(call("render_reading_page", R"({"pageIndex":4294967295})").error(),
            "pagora-reading-render-blocked: Page 4294967296 is outside the document range.");
  // A failed render changes nothing.
  expect_png_page(call("render_thumbnail", R"({"pageIndex":)" + std::to_string(last) + "}"), last, 260);
}

INSTANTIATE_TEST_SUITE_P(Fixture, DriverRenderDocument,
                         ::testing::Values(DocumentCase{fixture("text-12.pdf"), 12},
                                           DocumentCase{fixture("mixed-sizes-28.pdf"), 28}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Corpus, DriverRenderDocument, ::testing::Values(DocumentCase{corpus("tracemonkey.pdf"), 14}),
                         case_name);

}  // namespace
}  // namespace pagora::desktop::testing_support
