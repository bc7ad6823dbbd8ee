// export_pagora_dialog and export_manual_simplex_pagora_dialog through the driver.
#include <string>
#include <vector>

#include "driver_fixture.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

// Builds a four-page, two-up standard request. Extra members go after quality, so a repeated key
// such as "pages" overrides the default; the refusal cases rely on the later value being read.
std::string export_args(const std::string& members) {
  return R"({"request":{"pages":"1-4","layout":"twoUp","orientation":"portrait","pageOrder":"normal",)"
         R"("bindingEdge":"none","bindingMarginMm":0,"quality":"standard")" +
         (members.empty() ? "" : "," + members) + "}}";
}

// Missing gives 0. std::get throws if the number is not an unsigned whole number.
std::uint64_t number(const json::Value& object, std::string_view key) {
  const json::Number* n = member(object, key).as_number();
  return n ? std::get<std::uint64_t>(n->value) : 0;
}

// Checks a summary against the file it describes; `text` is its JSON as written.
void expect_summary(const json::Value& summary, const std::string& text, const std::filesystem::path& path,
                    std::uint64_t pages) {
  // The search starts where the previous key was found, so each key must come after the one before
  // it; this checks key order as well as presence.
  static const std::vector<std::string> kKeys{"outputPageCount", "sourcePageCount", "rasterized",  "layout",
                                              "orientation",     "pageOrder",       "signaturePageCount",
                                              "bindingEdge",     "bindingMarginMm", "blankPageCount",
                                              "quality",         "path",            "byteLen"};
  std::size_t at = 0;
  for (const std::string& key : kKeys) {
    const auto found = text.find("\"" + key + "\":", at);
    ASSERT_NE(found, std::string::npos) << key << " in " << text;
    at = found;
  }
  EXPECT_EQ(number(summary, "outputPageCount"), pages);
  EXPECT_EQ(*member(summary, "path").as_string(), path.native());
  ASSERT_TRUE(std::filesystem::exists(path));
  // byteLen must equal the size of the file on disk.
  EXPECT_EQ(number(summary, "byteLen"), std::filesystem::file_size(path));
  EXPECT_TRUE(read_file(path).starts_with("%PDF-"));
}

// A ten-page source whose bytes are kept, so tests can prove the export never changes it.
class ExportTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    document_ = dir() / "report.pdf";
    write_file(document_, make_test_pdf(10));
    original_ = read_file(document_);
  }
  void open_document() { open(document_); }

  std::filesystem::path document_;
  std::string original_;
};

TEST_F(ExportTest, RefusesBeforeAnyDialogWhatCannotStart) {
  struct Refusal {
    std::string command;
    std::string members;
    bool with_document;
    std::string error;
    std::uint64_t locks;
  };
  const std::string single = "export_pagora_dialog";
  const std::string split = "export_manual_simplex_pagora_dialog";
  // The manual-simplex refusal comes before the document check and takes no lock; the others take
  // one. The no-document cases come first, because once opened the document stays open for the
  // later cases.
  for (const Refusal& r : {
           Refusal{single, R"("printWorkflow":"manualSimplex")", false,
                   "pagora-manual-simplex-requires-split-export-command", 0},
           Refusal{single, "", false, "pagora-export-document-not-open", 1},
           Refusal{split, "", false, "pagora-export-document-not-open", 1},
           Refusal{single, R"("printWorkflow":"manualSimplex")", true,
                   "pagora-manual-simplex-requires-split-export-command", 0},
           Refusal{single, R"("pages":"1-12")", true, "Page 11 is outside the open PDF page count 10.", 1},
           Refusal{split, R"("pages":"12,3")", true, "Page 12 is outside the open PDF page count 10.", 1},
           Refusal{single, R"("pages":"1")", true, "At least two pages are required for pagora.", 1},
           Refusal{split, R"("pages":"1-70000")", true,
                   "At most 65535 pages can be selected for pagora; the selection holds 70000.", 1},
       }) {
    if (r.with_document) open_document();
    // A save path is scripted anyway, so any dialog that was shown would appear in the answer.
    const Answer answer = call(r.command, export_args(r.members), "[" + json_quote((dir() / "out.pdf").native()) + "]");
    EXPECT_EQ(answer.error(), r.error) << r.command << " " << r.members;
    EXPECT_EQ(answer.locks(), r.locks) << r.command << " " << r.members;
    EXPECT_TRUE(answer.dialogs().empty()) << r.command;
  }
  // No case got as far as writing.
  EXPECT_FALSE(std::filesystem::exists(dir() / "out.pdf"));
}

TEST_F(ExportTest, ACancelledSaveDialogAnswersNullAndWritesNothing) {
  open_document();
  // The suggested name comes from the open document: report.pdf becomes report-pagora.pdf.
  for (const std::string command : {"export_pagora_dialog", "export_manual_simplex_pagora_dialog"}) {
    const Answer answer = call(command, export_args(""), "[null]");
    EXPECT_EQ(answer.ok_text(), "null") << answer.line;
    EXPECT_EQ(answer.dialogs(), std::vector<std::string>{"save:report-pagora.pdf"});
  }
  // Only report.pdf remains in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}

TEST_F(ExportTest, WritesOneFileAtTheChosenPath) {
  open_document();
  const auto target = dir() / "out.pdf";
  // Four source pages, two-up, give 2 output pages.
  const Answer answer = call("export_pagora_dialog", export_args(R"("printWorkflow":"duplex")"),
                             "[" + json_quote(target.native()) + "]");
  ASSERT_EQ(answer.error(), "");
  expect_summary(member(answer.value, "ok"), answer.ok_text(), target, 2);
  // The summary spells layout as "two_up", although the request says "twoUp".
  EXPECT_TRUE(answer.ok_text().starts_with(
      R"({"outputPageCount":2,"sourcePageCount":4,"rasterized":true,"layout":"two_up",)"))
      << answer.ok_text();
  // The source file is left byte for byte as it was.
  EXPECT_EQ(read_file(document_), original_);
}

TEST_F(ExportTest, WritesFrontAndBackFilesBesideTheChosenName) {
  open_document();
  struct Choice {
    std::string workflow;
    std::string chosen;
    std::string front;
    std::string back;
  };
  // The workflow plays no part in the split export.
  for (const Choice& c : {Choice{"null", "book.pdf", "book-front.pdf", "book-back.pdf"},
                          Choice{R"("duplex")", "book", "book-front.pdf", "book-back.pdf"},
                          Choice{R"("normal")", "book.PDF", "book-front.PDF", "book-back.PDF"},
                          Choice{R"("manualSimplex")", "v1.2.pdf", "v1.2-front.pdf", "v1.2-back.pdf"}}) {
    // Only the last extension is replaced, and its case is kept: "book" gains .pdf, "book.PDF"
    // gives book-front.PDF, and "v1.2.pdf" gives v1.2-front.pdf.
    const Answer answer = call("export_manual_simplex_pagora_dialog",
                               export_args(R"("pages":"1-6","printWorkflow":)" + c.workflow),
                               "[" + json_quote((dir() / c.chosen).native()) + "]");
    ASSERT_EQ(answer.error(), "") << c.workflow;
    // Pages 1 to 6 two-up make three sides, so each file has 2 output pages.
    EXPECT_TRUE(answer.ok_text().starts_with(R"({"front":{"outputPageCount":2,)")) << answer.ok_text();
    // Three sides: fronts 1 and 3, backs 2 and a blank padding side.
    expect_summary(member(member(answer.value, "ok"), "front"), answer.ok_text(), dir() / c.front, 2);
    expect_summary(member(member(answer.value, "ok"), "back"), answer.ok_text(), dir() / c.back, 2);
    // Only the derived files are written, never the chosen name itself.
    EXPECT_FALSE(std::filesystem::exists(dir() / c.chosen)) << c.chosen;
    // Removed so the next choice starts with an empty folder.
    std::filesystem::remove(dir() / c.front);
    std::filesystem::remove(dir() / c.back);
  }
}

TEST_F(ExportTest, TheFrontBackExportAsksBeforeReplacingTheFilesItWrites) {
  open_document();
  struct Case {
    std::string name;
    std::vector<std::string> existing;
    std::string answers;  // after the first save answer, book.pdf
    std::vector<std::string> shown;
    std::string written;  // the stem written, "" for none
  };
  // The save dialog suggests report-pagora.pdf each time it is shown.
  const std::string save = "save:report-pagora.pdf";
  // A single replace question names every derived file that already exists.
  const std::string both = "replace:book-front.pdf,book-back.pdf";
  for (const Case& c : {
           Case{"no goes back to the dialog", {"book-front.pdf", "book-back.pdf"}, R"({"replace":false},null)",
                {save, both, save}, ""},
           Case{"yes writes both", {"book-front.pdf", "book-back.pdf"}, R"({"replace":true})", {save, both}, "book"},
           Case{"only the existing file is named", {"book-back.pdf"}, R"({"replace":false},)" +
                json_quote((dir() / "other.pdf").native()), {save, "replace:book-back.pdf", save}, "other"},
           Case{"the chosen name itself is not asked about", {"book.pdf"}, "", {save}, "book"},
           Case{"an unanswered question is no", {"book-front.pdf"}, "", {save, "replace:book-front.pdf", save}, ""},
       }) {
    // Marks each existing file with known content, so a replacement can be detected.
    for (const std::string& file : c.existing) write_file(dir() / file, "old " + file);
    const std::string first = json_quote((dir() / "book.pdf").native());
    // The first answer always chooses book.pdf; the case's answers follow, and a question left
    // unanswered counts as no.
    const Answer answer = call("export_manual_simplex_pagora_dialog", export_args(""),
                               "[" + first + (c.answers.empty() ? "" : "," + c.answers) + "]");
    ASSERT_EQ(answer.error(), "") << c.name;
    EXPECT_EQ(answer.dialogs(), c.shown) << c.name;
    // The answer is null exactly when no files were written.
    EXPECT_EQ(answer.ok_text() == "null", c.written.empty()) << c.name << ": " << answer.ok_text();
    for (const std::string& file : c.existing) {
      // A file counts as replaced only if its stem is the one written: in the "other" case,
      // book-back.pdf keeps its old content.
      const bool replaced = file.starts_with(c.written + "-") && !c.written.empty();
      EXPECT_EQ(read_file(dir() / file) == "old " + file, !replaced) << c.name << ": " << file;
    }
    if (!c.written.empty()) {
      for (const char* side : {"-front.pdf", "-back.pdf"}) {
        EXPECT_TRUE(read_file(dir() / (c.written + side)).starts_with("%PDF-")) << c.name << ": " << side;
      }
    }
    // Clears everything but the source between cases.
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      if (entry.path() != document_) std::filesystem::remove(entry.path());
    }
  }
}

TEST_F(ExportTest, NeverWritesOverTheOpenDocument) {
  open_document();
  // Choosing the open document's own path is refused, and the error names the chosen path.
  const std::string refused = "pagora-export-target-is-open-document: " + document_.native();
  EXPECT_EQ(call("export_pagora_dialog", export_args(""), "[" + json_quote(document_.native()) + "]").error(), refused);

  // The same file through another name: a hard link.
  const auto link = dir() / "alias.pdf";
  // A hard link reaches the same file by another name, and it is refused too, naming the link.
  std::filesystem::create_hard_link(document_, link);
  EXPECT_EQ(call("export_pagora_dialog", export_args(""), "[" + json_quote(link.native()) + "]").error(),
            "pagora-export-target-is-open-document: " + link.native());

  // A front file derived from the chosen name that is the open document.
  const auto front_named = dir() / "report-front.pdf";
  // After the rename, choosing report.pdf derives report-front.pdf, which is now the open
  // document.
  std::filesystem::rename(document_, front_named);
  open(front_named);
  // Asked whether to replace it, the user said yes.
  EXPECT_EQ(call("export_manual_simplex_pagora_dialog", export_args(""),
                 "[" + json_quote(document_.native()) + R"(,{"replace":true}])")
                .error(),
            "pagora-export-target-is-open-document: " + front_named.native());
  // The source is unchanged and no back file exists, so the refusal came before anything was
  // written.
  EXPECT_EQ(read_file(front_named), original_);
  EXPECT_FALSE(std::filesystem::exists(dir() / "report-back.pdf"));
}

}  // namespace
}  // namespace pagora::desktop::testing_support
