/*
 * Tests that read_front_end_output accepts a build folder only when it holds one page, one script
 * and one stylesheet, the page names exactly those, and nothing else is present. Each parameter
 * describes a folder as a map from relative path to content. SetUp writes that map into a fresh
 * temporary directory and TearDown deletes it. An empty error_part means the read must succeed
 * with fixed keys. Otherwise the read must fail with an error text that contains error_part.
 */
#include "front_end_output.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view good_page =
    R"(<!doctype html><html><head><script type="module" crossorigin src="/assets/index-A1.js"></script>)"
    R"(<link rel="stylesheet" crossorigin href="/assets/index-B2.css"></head><body></body></html>)";

struct OutputCase {
  std::string name;
  std::map<std::string, std::string> files;
  std::string error_part;  // empty: accepted
};

// The folder's files; the case's name tells how the page differs.
void PrintTo(const OutputCase& c, std::ostream* os) {
  // std::exchange yields "" for the first name and " " for each later one, so names are joined by
  // single spaces with no leading blank.
  const char* separator = "";
  for (const auto& entry : c.files) *os << std::exchange(separator, " ") << entry.first;
}

class FrontEndOutputTest : public testing::TestWithParam<OutputCase> {
 protected:
  void SetUp() override {
    // The case name and process id keep each case's folder apart. Removing first clears anything
    // left by an earlier run that stopped before TearDown.
    dir_ = fs::temp_directory_path() / ("pagora-fe-" + GetParam().name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    for (const auto& [name, content] : GetParam().files) {
      // Paths such as assets/index-A1.js need their parent folder made before the file can be
      // opened.
      fs::create_directories((dir_ / name).parent_path());
      std::ofstream(dir_ / name, std::ios::binary) << content;
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(FrontEndOutputTest, AcceptsExactlyOnePageScriptAndStylesheet) {
  auto output = pagora::assetgen::read_front_end_output(dir_);
  const std::string& error_part = GetParam().error_part;
  if (error_part.empty()) {
    ASSERT_TRUE(output) << output.error();
    // Keys are rooted paths even when the page refers to the files relatively, as in the
    // "relative" case.
    EXPECT_EQ(output->page.key, "/index.html");
    EXPECT_EQ(output->script.key, "/assets/index-A1.js");
    EXPECT_EQ(output->stylesheet.key, "/assets/index-B2.css");
    // The script's bytes must be exactly what SetUp wrote, here "js".
    EXPECT_EQ(std::string(output->script.bytes.begin(), output->script.bytes.end()), "js");
  } else {
    ASSERT_FALSE(output);
    EXPECT_NE(output.error().find(error_part), std::string::npos) << output.error();
  }
}

// A std::string copy of good_page, so cases can append markup to it with +.
const std::string page(good_page);

// "names_other" and "names_remote" add a reference the folder cannot satisfy, and the error must
// quote it. "misses_style" names the script only, so the stylesheet on disk is not named by the
// page. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(Folders, FrontEndOutputTest, testing::Values(
    OutputCase{"good", {{"index.html", page}, {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, ""},
    OutputCase{"relative", {{"index.html", R"(<script type="module" src="./assets/index-A1.js"></script>
<link rel="stylesheet" href="assets/index-B2.css"><link rel="icon" href="data:,">)"},
                            {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, ""},
    OutputCase{"extra_file", {{"index.html", page}, {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"},
                              {"vite.svg", "<svg/>"}}, "unexpected file: vite.svg"},
    OutputCase{"source_map", {{"index.html", page}, {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"},
                              {"assets/index-A1.js.map", "{}"}}, "unexpected file"},
    OutputCase{"two_scripts", {{"index.html", page}, {"assets/index-A1.js", "js"}, {"assets/other.js", "js"},
                               {"assets/index-B2.css", "css"}}, "2 script(s)"},
    OutputCase{"no_stylesheet", {{"index.html", page}, {"assets/index-A1.js", "js"}}, "0 stylesheet(s)"},
    OutputCase{"no_page", {{"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, "0 page(s)"},
    OutputCase{"names_other", {{"index.html", page + R"(<link rel="icon" href="/favicon.ico">)"},
                               {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, "/favicon.ico"},
    OutputCase{"names_remote", {{"index.html", page + R"(<script src="https://example.invalid/x.js"></script>)"},
                                {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, "example.invalid"},
    OutputCase{"misses_style", {{"index.html", R"(<script type="module" src="/assets/index-A1.js"></script>)"},
                                {"assets/index-A1.js", "js"}, {"assets/index-B2.css", "css"}}, "must name"}),
    [](const auto& info) { return info.param.name; });

// A folder that does not exist is refused rather than read as empty.
TEST(FrontEndOutput, MissingFolderIsAnError) {
  EXPECT_FALSE(pagora::assetgen::read_front_end_output("/nonexistent/pagora-dist"));
}

}  // namespace
