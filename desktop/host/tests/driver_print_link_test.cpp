// print_pagora with a recording stand-in for lp, and open_external_url.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "driver_fixture.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

// A four-page twoUp export with no binding margin. Members are appended after the fixed ones, as
// in plan_args.
std::string export_args(const std::string& members) {
  return R"({"request":{"pages":"1-4","layout":"twoUp","orientation":"portrait","pageOrder":"normal",)"
         R"("bindingEdge":"none","bindingMarginMm":0,"quality":"standard")" +
         (members.empty() ? "" : "," + members) + "}}";
}

class PrintTest : public DriverTest {
 protected:
  // install_lp restarts the driver, so it runs only once the bin, tmp and spool folders exist.
  // Each test then has a ten-page report.pdf ready to open.
  void SetUp() override {
    DriverTest::SetUp();
    std::filesystem::create_directories(bin());
    std::filesystem::create_directories(tmp());
    std::filesystem::create_directories(spool());
    install_lp(0);
    document_ = dir() / "report.pdf";
    write_file(document_, make_test_pdf(10));
  }

  std::filesystem::path bin() const { return dir() / "bin"; }
  std::filesystem::path tmp() const { return dir() / "tmp"; }
  std::filesystem::path spool() const { return dir() / "spool"; }

  // The stand-in records its arguments and the modes of the printed file and its folder,
  // copies the file into the spool folder, and exits with `status`. The driver runs under
  // umask 022, which would leave a plain new file readable by others.
  void install_lp(int status) {
    // The script treats $2 as the file because the printer is expected to pass "--" first and the
    // path second; the recorded args file confirms that order.
    const auto script = bin() / "lp";
    write_file(script, "#!/bin/sh\n"
                       "printf '%s\\n' \"$@\" > '" + (spool() / "args").native() + "'\n"
                       "stat -c %a \"$(dirname \"$2\")\" > '" + (spool() / "folder-mode").native() + "'\n"
                       "stat -c %a \"$2\" > '" + (spool() / "file-mode").native() + "'\n"
                       "cp \"$2\" '" + spool().native() + "/'\n"
                       "exit " + std::to_string(status) + "\n");
    ::chmod(script.c_str(), 0755);
    // The umask is changed only around restart, so the child inherits 022 and the test's own umask
    // is restored afterwards.
    const mode_t saved = ::umask(022);
    restart({{"PATH", bin().native() + ":" + std::getenv("PATH")}, {"TMPDIR", tmp().native()}});
    ::umask(saved);
  }

  std::filesystem::path document_;
};

TEST_F(PrintTest, ExportsToAPrivateTemporaryFileAndPrintsIt) {
  open(document_);
  const Answer answer = call("print_pagora", export_args(R"("printWorkflow":"duplex")"));
  ASSERT_EQ(answer.error(), "");
  EXPECT_TRUE(answer.dialogs().empty());
  const std::string text = answer.ok_text();
  // Four source pages laid out two-up give two output pages.
  EXPECT_TRUE(text.starts_with(R"({"outputPageCount":2,"sourcePageCount":4,"rasterized":true,)")) << text;
  EXPECT_TRUE(text.ends_with(R"(,"printRequested":true})")) << text;

  const std::string printed = *member(member(answer.value, "ok"), "path").as_string();
  // The file sits under tmp in a pagora-print- folder with six letters or digits, and it is named
  // from the document stem followed by two numbers.
  const std::regex name(tmp().native() + "/pagora-print-[A-Za-z0-9]{6}/report-pagora-print-[0-9]+-[0-9]+\\.pdf");
  EXPECT_TRUE(std::regex_match(printed, name)) << printed;
  EXPECT_EQ(read_file(spool() / "args"), "--\n" + printed + "\n");
  // 700 and 600 show that the folder and the file were made private despite the 022 umask.
  EXPECT_EQ(read_file(spool() / "folder-mode"), "700\n");
  EXPECT_EQ(read_file(spool() / "file-mode"), "600\n");
  const auto copy = spool() / std::filesystem::path(printed).filename();
  EXPECT_TRUE(read_file(copy).starts_with("%PDF-"));
  // byteLen is compared with lp's copy, since the printed original is deleted by this point.
  EXPECT_EQ(std::get<std::uint64_t>(member(member(answer.value, "ok"), "byteLen").as_number()->value),
            std::filesystem::file_size(copy));
  // The private folder and the file are gone once lp has returned.
  EXPECT_TRUE(std::filesystem::is_empty(tmp()));
}

TEST_F(PrintTest, ReportsLpFailuresAndStillCleansUp) {
  install_lp(1);
  open(document_);
  // With lp exiting 1, the error carries the exit code, and the temporary folder is still removed.
  EXPECT_EQ(call("print_pagora", export_args("")).error(), "pagora-system-print-failed: lp exited with exit code: 1");
  EXPECT_TRUE(std::filesystem::is_empty(tmp()));

  // empty-bin is never created, so lp cannot be found and the launch itself fails with the
  // system's text.
  restart({{"PATH", (dir() / "empty-bin").native()}, {"TMPDIR", tmp().native()}});
  open(document_);
  EXPECT_EQ(call("print_pagora", export_args("")).error(),
            "pagora-system-print-launch-failed: No such file or directory (os error 2)");
  EXPECT_TRUE(std::filesystem::is_empty(tmp()));
}

// The first call is made with no document open, so the manualSimplex check runs before the
// open-document check. Pages 9-11 exceed the ten-page document. Each refusal leaves tmp empty and
// never reaches lp.
TEST_F(PrintTest, RefusesWhatCannotPrintBeforeWritingAnything) {
  EXPECT_EQ(call("print_pagora", export_args(R"("printWorkflow":"manualSimplex")")).error(),
            "pagora-manual-simplex-print-requires-front-back-export");
  EXPECT_EQ(call("print_pagora", export_args("")).error(), "pagora-print-document-not-open");
  open(document_);
  EXPECT_EQ(call("print_pagora", export_args(R"("pages":"9-11")")).error(),
            "Page 11 is outside the open PDF page count 10.");
  // The workflow may also be given as an object keyed by its name.
  EXPECT_EQ(call("print_pagora", export_args(R"("printWorkflow":{"manualSimplex":null})")).error(),
            "pagora-manual-simplex-print-requires-front-back-export");
  EXPECT_TRUE(std::filesystem::is_empty(tmp()));
  EXPECT_FALSE(std::filesystem::exists(spool() / "args"));
}

TEST_F(DriverTest, OpensTrimmedWebLinksOnly) {
  // Whitespace around the link is trimmed before any check, and the trimmed link is what the trace
  // records as opened.
  const Answer opened = call("open_external_url", R"({"url":" \n https://example.com/x?y=1 \t"})");
  // Success resolves to JSON null.
  EXPECT_EQ(opened.ok_text(), "null");
  EXPECT_EQ(opened.links(), std::vector<std::string>{"https://example.com/x?y=1"});
  EXPECT_EQ(opened.locks(), 0u);

  // Scheme matching is case-sensitive, so HTTPS is refused just like other schemes, scheme-less
  // text and blank text.
  for (const std::string url : {"HTTPS://example.com", "ftp://example.com", "mailto:a@b.c", "file:///etc/passwd",
                                "example.com", "", "  "}) {
    const Answer refused = call("open_external_url", R"({"url":)" + json_quote(url) + "}");
    EXPECT_EQ(refused.error(), "pagora-open-url-invalid-scheme") << url;
    EXPECT_TRUE(refused.links().empty());
  }
  EXPECT_EQ(call("open_external_url", R"({"url":"http://"})").error(), "pagora-open-url-failed: the link names no host");
}

}  // namespace
}  // namespace pagora::desktop::testing_support
