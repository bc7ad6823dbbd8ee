// Dialog words taken from GTK's translations: labels without mnemonics, the language of GTK's
// catalog, and the question whether to replace one or two files in the language of GTK's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_words.hpp"
#include "replace_question.hpp"

namespace pagora::desktop {

// gtest finds PrintTo through argument-dependent lookup, so it has to be in ReplaceWording's
// namespace to print mismatched wordings readably.
void PrintTo(const ReplaceWording& wording, std::ostream* out) {
  *out << "{" << wording.primary << " | " << wording.secondary << "}";
}

namespace {

TEST(GtkWords, ALabelWithoutItsMnemonic) {
  // Both a "_X" prefix and a "(_X)" suffix are removed. A doubled underscore stays as one literal
  // underscore, and a label with no mnemonic, even an empty one, comes back unchanged.
  for (const auto& [label, plain] : std::map<std::string, std::string>{{"_Open", "Open"},
                                                                       {"_Save", "Save"},
                                                                       {"打开(_O)", "打开"},
                                                                       {"保存(_S)", "保存"},
                                                                       {"Save _As", "Save As"},
                                                                       {"snake__case", "snake_case"},
                                                                       {"Open", "Open"},
                                                                       {"", ""}}) {
    EXPECT_EQ(without_mnemonic(label), plain) << label;
  }
}

// GTK catalogs of zh_CN, zh_TW and de, and of another domain only for fr.
TEST(GtkWords, TheLanguageIsTheFirstWantedWithAGtkCatalog) {
  // mkdtemp replaces the trailing XXXXXX in the buffer in place, so folder ends up holding the
  // real directory name.
  std::string folder = testing::TempDir() + "pagora-locale-XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  for (const char* catalog : {"zh_CN/LC_MESSAGES/gtk30.mo", "zh_TW/LC_MESSAGES/gtk30.mo", "de/LC_MESSAGES/gtk30.mo",
                              "fr/LC_MESSAGES/glib20.mo"}) {
    const std::filesystem::path file = std::filesystem::path(folder) / catalog;
    std::filesystem::create_directories(file.parent_path());
    // The catalogs are empty files, so only whether gtk30.mo exists at that path can affect the
    // result.
    std::fclose(std::fopen(file.c_str(), "w"));
  }
  struct Case {
    std::vector<const char*> wanted;
    const char* language;
  };
  for (const Case& c : {
           // The wanted locales are tried in order, and the first one with a gtk30 catalog wins.
           // zh_SG and zh have no catalog, so "C" is reached. fr has only glib20.mo, so the search
           // goes on to "de". "C" ends the search even when "de" comes after it.
           Case{{"zh_TW.UTF-8", "zh_TW", "zh.UTF-8", "zh", "C"}, "zh_TW"},
           Case{{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}, "de"},
           Case{{"zh_SG.UTF-8", "zh_SG", "zh.UTF-8", "zh", "C"}, "C"},
           Case{{"fr_FR.UTF-8", "fr_FR", "fr", "de_DE", "de", "C"}, "de"},
           Case{{"C.UTF-8", "C"}, "C"},
           Case{{"C", "de"}, "C"},
       }) {
    EXPECT_EQ(catalog_language(c.wanted, folder), c.language) << c.wanted.front();
  }
  // The temporary tree is removed only when the test reaches this line, not after an ASSERT
  // failure.
  std::filesystem::remove_all(folder);
}

// GTK's translations of its question as gtk30.mo has them.
using Catalogue = std::map<std::string, std::string>;
// A key must match GTK's msgid exactly, including the two spaces after the full stop, or the
// lookup in from falls back to English.
constexpr const char* kOneFile = "A file named “%s” already exists.  Do you want to replace it?";
constexpr const char* kOneFolder = "The file already exists in “%s”.  Replacing it will overwrite its contents.";
// Each catalog maps the one-file question and the folder sentence, with %s standing for the file
// name and the folder name.
const Catalogue kSimplified{{kOneFile, "已经存在名为“%s”的文件。您想要替换它吗？"},
                            {kOneFolder, "文件已经在“%s”中了。替换该文件将覆盖它的内容。"}};
const Catalogue kTaiwan{{kOneFile, "已存在名為「%s」的檔案。您想要取代它嗎？"},
                        {kOneFolder, "該檔案已存在於「%s」。取代它會覆蓋它的內容。"}};
const Catalogue kHongKong{{kOneFile, "已存在名為“%s”的檔案。你想要取代它嗎？"},
                          {kOneFolder, "該檔案已存在於“%s”。取代它會覆蓋它的內容。"}};
// A language we have no two-file question in.
const Catalogue kGerman{{kOneFile, "Eine Datei namens »%s« existiert bereits. Möchten Sie diese ersetzen?"},
                        {kOneFolder, "Die Datei existiert bereits in »%s«. Durch ihr Ersetzen wird sämtlicher "
                                     "Inhalt überschrieben."}};
// A zh_CN of a later GTK, worded otherwise; and a script of English of its own.
const Catalogue kSimplifiedReworded{{kOneFile, "名为“%s”的文件已存在。要替换它吗？"}, {kOneFolder, "文件已在“%s”中。"}};
// This language is covered only through its catalog, with no two-file wording of its own, so it is
// expected to get one question per file.
const Catalogue kShavian{{kOneFile, "𐑩 𐑓𐑲𐑤 “%s”?"}, {kOneFolder, "“%s”."}};
// With an empty catalog every lookup returns the msgid itself, which is how GTK behaves without a
// translation.
const Catalogue kUntranslated;

// The lambda captures the catalog by reference and returns pointers into the map's strings, so the
// catalog must outlive the Translate; the catalogs here are globals.
Translate from(const Catalogue& catalogue) {
  return [&catalogue](const char* msgid) {
    const auto found = catalogue.find(msgid);
    return found == catalogue.end() ? msgid : found->second.c_str();
  };
}

TEST(ReplaceQuestion, WordedInTheLanguageOfGtksOwnQuestion) {
  struct Case {
    const char* language;
    const Catalogue* catalogue;
    std::vector<std::string> names;
    std::vector<ReplaceWording> questions;
  };
  const std::vector<std::string> front{"book-front.pdf"};
  const std::vector<std::string> both{"book-front.pdf", "book-back.pdf"};
  // The expected text is kOneFile with the name in place of %s, and kOneFolder with "out" in place
  // of %s.
  const ReplaceWording english_front{"A file named “book-front.pdf” already exists.  Do you want to replace it?",
                                     "The file already exists in “out”.  Replacing it will overwrite its contents."};
  const ReplaceWording english_two{
      "Files named “book-front.pdf” and “book-back.pdf” already exist.  Do you want to replace them?",
      "The files already exist in “out”.  Replacing them will overwrite their contents."};
  const ReplaceWording simplified_two{"已经存在名为“book-front.pdf”和“book-back.pdf”的文件。您想要替换它们吗？",
                                      "文件已经在“out”中了。替换这些文件将覆盖它们的内容。"};
  const std::string german_in_out = "Die Datei existiert bereits in »out«. Durch ihr Ersetzen wird sämtlicher Inhalt "
                                    "überschrieben.";
  for (const Case& c : {
           // With the language "zh_TW" and an empty catalog the English two-file wording is
           // expected, so the wording follows the language of GTK's translated text, not the
           // language name passed in.
           Case{"C", &kUntranslated, front, {english_front}},
           Case{"C", &kUntranslated, both, {english_two}},
           // A catalog GTK's words do not come from: its locale is not installed.
           Case{"zh_TW", &kUntranslated, both, {english_two}},
           Case{"zh_CN",
                &kSimplified,
                front,
                {{"已经存在名为“book-front.pdf”的文件。您想要替换它吗？", "文件已经在“out”中了。替换该文件将覆盖它的内容。"}}},
           Case{"zh_CN", &kSimplified, both, {simplified_two}},
           Case{"zh_CN", &kSimplifiedReworded, both, {simplified_two}},
           Case{"zh_TW",
                &kTaiwan,
                both,
                {{"已存在名為「book-front.pdf」和「book-back.pdf」的檔案。您想要取代它們嗎？",
                  "這些檔案已存在於「out」。取代它們會覆蓋它們的內容。"}}},
           Case{"zh_HK",
                &kHongKong,
                both,
                {{"已存在名為“book-front.pdf”和“book-back.pdf”的檔案。你想要取代它們嗎？",
                  "這些檔案已存在於“out”。取代它們會覆蓋它們的內容。"}}},
           Case{"de",
                &kGerman,
                front,
                {{"Eine Datei namens »book-front.pdf« existiert bereits. Möchten Sie diese ersetzen?", german_in_out}}},
           Case{"de",
                &kGerman,
                both,
                {{"Eine Datei namens »book-front.pdf« existiert bereits. Möchten Sie diese ersetzen?", german_in_out},
                 {"Eine Datei namens »book-back.pdf« existiert bereits. Möchten Sie diese ersetzen?", german_in_out}}},
           Case{"en@shaw", &kShavian, both, {{"𐑩 𐑓𐑲𐑤 “book-front.pdf”?", "“out”."}, {"𐑩 𐑓𐑲𐑤 “book-back.pdf”?", "“out”."}}},
       }) {
    // The expected result is one wording per file for languages with no two-file question, and a
    // single joined wording otherwise. kSimplifiedReworded still gives simplified_two, so the
    // joined wording depends on the language, not on how the catalog phrases the one-file
    // question.
    EXPECT_EQ(replace_questions(c.names, "out", c.language, from(*c.catalogue)), c.questions)
        << c.language << ", " << c.names.size() << " file(s)";
  }
}

}  // namespace
}  // namespace pagora::desktop
