/*
 * Checks the file names the host derives for a default save, for front/back export and for
 * printing, and how paths become display text. Table cases feed default_export_file_name and
 * front_back_paths, and each is printed by its input so a failing case names itself.
 */
#include <gtest/gtest.h>
#include "printable.hpp"

#include <string>

#include "export_file_names.hpp"
#include "path_text.hpp"

namespace pagora::desktop {
namespace {

struct StemCase {
  std::string document_name;
  std::string save_name;
};

void PrintTo(const StemCase& c, std::ostream* out) {
  *out << testing_text::quoted(c.document_name);
}

class DefaultSaveNameTest : public testing::TestWithParam<StemCase> {};

TEST_P(DefaultSaveNameTest, ProposesStemPagora) {
  EXPECT_EQ(default_export_file_name(GetParam().document_name), GetParam().save_name);
}

// Only the last extension is dropped, whatever its case, so a.tar.gz keeps a.tar. A trailing dot
// leaves the bare stem, .hidden stays whole as a stem, and an empty name falls back to document.
INSTANTIATE_TEST_SUITE_P(Names, DefaultSaveNameTest,
                         testing::Values(StemCase{"report.pdf", "report-pagora.pdf"},
                                         StemCase{"scan", "scan-pagora.pdf"},
                                         StemCase{"a.tar.gz", "a.tar-pagora.pdf"},
                                         StemCase{".hidden", ".hidden-pagora.pdf"},
                                         StemCase{"notes.", "notes-pagora.pdf"},
                                         StemCase{"报告.PDF", "报告-pagora.pdf"},
                                         StemCase{"", "document-pagora.pdf"}));

struct FrontBackCase {
  std::string chosen;
  std::string front;
  std::string back;
};

void PrintTo(const FrontBackCase& c, std::ostream* out) {
  *out << testing_text::printable(c.chosen);
}

class FrontBackNameTest : public testing::TestWithParam<FrontBackCase> {};

TEST_P(FrontBackNameTest, DerivesBesideTheChosenPath) {
  const FrontBackPaths paths = front_back_paths(GetParam().chosen);
  EXPECT_EQ(paths.front.native(), GetParam().front);
  EXPECT_EQ(paths.back.native(), GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FrontBackNameTest,
    testing::Values(FrontBackCase{"/out/book.pdf", "/out/book-front.pdf", "/out/book-back.pdf"},
                    FrontBackCase{"/out/book", "/out/book-front.pdf", "/out/book-back.pdf"},
                    FrontBackCase{"/out/book.PDF", "/out/book-front.PDF", "/out/book-back.PDF"},
                    FrontBackCase{"book.pdf", "book-front.pdf", "book-back.pdf"},
                    FrontBackCase{"/out/.pdf", "/out/.pdf-front.pdf", "/out/.pdf-back.pdf"},
                    FrontBackCase{"/out/v1.2.pdf", "/out/v1.2-front.pdf", "/out/v1.2-back.pdf"},
                    // Non-UTF-8 parts fall back on their own; the folder's bytes are kept.
                    FrontBackCase{"/o\xff/b\xfe.pdf", "/o\xff/pagora-front.pdf", "/o\xff/pagora-back.pdf"},
                    FrontBackCase{"/out/book.p\xff", "/out/book-front.pdf", "/out/book-back.pdf"},
                    FrontBackCase{"/out/", "/out/pagora-front.pdf", "/out/pagora-back.pdf"}));

// The second argument fills the first number and the third the second. Zero is written as a plain
// 0 with no padding.
TEST(PrintFileName, NamesStemProcessAndMilliseconds) {
  EXPECT_EQ(print_file_name("report.pdf", 4242, 1700000000123ULL), "report-pagora-print-4242-1700000000123.pdf");
  EXPECT_EQ(print_file_name("document.pdf", 1, 0), "document-pagora-print-1-0.pdf");
}

// display_path keeps valid UTF-8 and replaces each invalid byte with one fixed three-byte
// sequence. file_name_text gives nullopt for a non-UTF-8 name, a trailing slash or a final ..
// component.
TEST(PathText, DisplayFormAndFileName) {
  EXPECT_EQ(display_path("/docs/报告.pdf"), "/docs/报告.pdf");
  EXPECT_EQ(display_path("/d\xff/a\xc3.pdf"), "/d\xEF\xBF\xBD/a\xEF\xBF\xBD.pdf");
  EXPECT_EQ(file_name_text("/docs/report.pdf"), std::optional<std::string>("report.pdf"));
  EXPECT_EQ(file_name_text("/docs/r\xff.pdf"), std::nullopt);
  EXPECT_EQ(file_name_text("/docs/"), std::nullopt);
  EXPECT_EQ(file_name_text("/docs/.."), std::nullopt);
}

}  // namespace
}  // namespace pagora::desktop
