// document_state, open_pdf_dialog and the two page image commands through the driver.
#include <glib.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "driver_fixture.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

const std::string kEmpty = R"({"status":"empty","name":null,"path":null,"pageCount":0,"error":null})";
const std::string kCancelled =
    R"({"status":"cancelled","name":null,"path":null,"pageCount":0,"error":"Open PDF was cancelled."})";

std::string open_state(const std::string& name, const std::string& path, int pages) {
  return R"({"status":"open","name":)" + json_quote(name) + R"(,"path":)" + json_quote(path) +
         R"(,"pageCount":)" + std::to_string(pages) + R"(,"error":null})";
}

TEST_F(DriverTest, StartsEmptyAndTheDocumentCommandsSayNotOpen) {
  EXPECT_EQ(call("document_state").ok_text(), kEmpty);
  EXPECT_EQ(call("render_thumbnail", R"({"pageIndex":0})").error(), "pagora-thumbnail-document-not-open");
  EXPECT_EQ(call("render_reading_page", R"({"pageIndex":0})").error(), "pagora-reading-document-not-open");
}

TEST_F(DriverTest, OpensCorpusDocumentsAndReplacesTheOpenOne) {
  const auto paper = corpus_file("tracemonkey.pdf");
  const Answer opened = call("open_pdf_dialog", "{}", "[" + json_quote(paper.native()) + "]");
  EXPECT_EQ(opened.ok_text(), open_state("tracemonkey.pdf", paper.native(), 14));
  EXPECT_EQ(opened.dialogs(), std::vector<std::string>{"open"});
  EXPECT_EQ(opened.locks(), 1u);
  EXPECT_EQ(call("document_state").ok_text(), open_state("tracemonkey.pdf", paper.native(), 14));

  for (const auto& [name, pages] : {std::pair{"sizes.pdf", 3}, {"annotation-tx.pdf", 1}, {"damaged-16pages.pdf", 16}}) {
    const auto path = corpus_file(name);
    EXPECT_EQ(call("open_pdf_dialog", "{}", "[" + json_quote(path.native()) + "]").ok_text(),
              open_state(name, path.native(), pages));
  }
  EXPECT_EQ(call("document_state").ok_text(),
            open_state("damaged-16pages.pdf", corpus_file("damaged-16pages.pdf").native(), 16));
}

TEST_F(DriverTest, ACancelledOrFailedOpenKeepsTheEarlierDocument) {
  const auto good = dir() / "report.pdf";
  write_file(good, make_test_pdf(3));
  open(good);
  const std::string kept = open_state("report.pdf", good.native(), 3);

  EXPECT_EQ(call("open_pdf_dialog", "{}", "[null]").ok_text(), kCancelled);
  EXPECT_EQ(call("open_pdf_dialog").ok_text(), kCancelled);  // no scripted answer: cancelled

  const auto empty = dir() / "empty.pdf";
  write_file(empty, "");
  const auto text = dir() / "notes.pdf";
  write_file(text, "just some text\n");
  const auto folder = dir() / "folder.pdf";
  std::filesystem::create_directory(folder);
  const auto fifo = dir() / "pipe.pdf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  struct Failure {
    std::filesystem::path path;
    std::string error;
  };
  for (const Failure& failure : {
           Failure{dir() / "missing.pdf", "pagora-open-pdf-read-failed: No such file or directory (os error 2)"},
           Failure{folder, "pagora-open-pdf-read-failed: Is a directory (os error 21)"},
           Failure{fifo, "pagora-open-pdf-read-failed: the chosen path is not a regular file"},
           Failure{"/dev/zero", "pagora-open-pdf-read-failed: the chosen path is not a regular file"},
           Failure{empty, "pagora-open-pdf-failed: PDF bytes are empty."},
       }) {
    const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(failure.path.native()) + "]");
    EXPECT_EQ(answer.error(), failure.error) << failure.path;
    EXPECT_EQ(answer.locks(), 0u);
  }
  for (const auto& path : {text, corpus_file("encrypted.pdf")}) {
    const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(path.native()) + "]");
    EXPECT_TRUE(answer.error().starts_with("pagora-open-pdf-failed: PDFium could not open the PDF bytes: "))
        << answer.error();
  }
  EXPECT_EQ(call("document_state").ok_text(), kept);
}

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
  const auto path = dir() / "r\xff\xfe.pdf";
  write_file(path, make_test_pdf(2));
  std::string hex;
  for (unsigned char ch : path.native()) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[ch >> 4];
    hex += kHex[ch & 15];
  }
  const Answer answer = call("open_pdf_dialog", "{}", R"([{"pathHex":")" + hex + R"("}])");
  EXPECT_EQ(answer.ok_text(), open_state("document.pdf", dir().native() + "/r\xEF\xBF\xBD\xEF\xBF\xBD.pdf", 2));
}

// Decodes the data URL of a rendered page and checks it against the record's own fields.
void expect_png_page(const Answer& answer, std::uint32_t index, std::uint32_t max_edge) {
  ASSERT_EQ(answer.error(), "");
  const json::Value& page = member(answer.value, "ok");
  EXPECT_EQ(std::get<std::uint64_t>(member(page, "pageIndex").as_number()->value), index);
  const auto width = std::get<std::uint64_t>(member(page, "widthPx").as_number()->value);
  const auto height = std::get<std::uint64_t>(member(page, "heightPx").as_number()->value);
  EXPECT_GT(width, 0u);
  EXPECT_GT(height, 0u);
  EXPECT_LE(std::max(width, height), max_edge);
  EXPECT_EQ(*member(page, "mimeType").as_string(), "image/png");
  const std::string& url = *member(page, "imageDataUrl").as_string();
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(url.starts_with(prefix));
  gsize size = 0;
  const std::unique_ptr<guchar, decltype(&g_free)> png(g_base64_decode(url.c_str() + prefix.size(), &size), g_free);
  EXPECT_EQ(size, std::get<std::uint64_t>(member(page, "byteLen").as_number()->value));
  ASSERT_GE(size, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.get()), 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(answer.ok_text().find(R"({"pageIndex":)"), 0u);
}

TEST_F(DriverTest, RendersThumbnailsAndReadingPagesWithinTheirEdges) {
  open(corpus_file("tracemonkey.pdf"));
  expect_png_page(call("render_thumbnail", R"({"pageIndex":0})"), 0, 260);
  expect_png_page(call("render_reading_page", R"({"pageIndex":13})"), 13, 1600);
  const Answer reading = call("render_reading_page", R"({"pageIndex":0})");
  EXPECT_GT(std::get<std::uint64_t>(member(member(reading.value, "ok"), "heightPx").as_number()->value), 260u);

  EXPECT_EQ(call("render_thumbnail", R"({"pageIndex":14})").error(),
            "pagora-thumbnail-render-blocked: Page 15 is outside the document range.");
  EXPECT_EQ(call("render_reading_page", R"({"pageIndex":4294967295})").error(),
            "pagora-reading-render-blocked: Page 4294967296 is outside the document range.");
  // A failed render changes nothing.
  expect_png_page(call("render_thumbnail", R"({"pageIndex":1})"), 1, 260);
}

}  // namespace
}  // namespace pagora::desktop::testing_support
