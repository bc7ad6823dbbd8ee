// Dialog words taken from GTK's translations: labels without mnemonics, and the question
// whether to replace one or two files in the language of GTK's own question.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_words.hpp"
#include "replace_question.hpp"

namespace pagora::desktop {

void PrintTo(const ReplaceWording& wording, std::ostream* out) {
  *out << "{" << wording.primary << " | " << wording.secondary << "}";
}

namespace {

TEST(GtkWords, ALabelWithoutItsMnemonic) {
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

// GTK's translations of its question under zh_CN, as gtk30.mo has them.
const std::map<std::string, std::string> kChinese{
    {"A file named “%s” already exists.  Do you want to replace it?", "已经存在名为“%s”的文件。您想要替换它吗？"},
    {"The file already exists in “%s”.  Replacing it will overwrite its contents.",
     "文件已经在“%s”中了。替换该文件将覆盖它的内容。"},
};
// A language with GTK's one-file question but no two-file row of ours.
const std::map<std::string, std::string> kGerman{
    {"A file named “%s” already exists.  Do you want to replace it?",
     "Eine Datei namens »%s« existiert bereits.  Wollen Sie diese ersetzen?"},
    {"The file already exists in “%s”.  Replacing it will overwrite its contents.",
     "Die Datei ist bereits in »%s« vorhanden.  Ersetzen überschreibt ihren Inhalt."},
};

Translate from(const std::map<std::string, std::string>& catalogue) {
  return [&catalogue](const char* msgid) {
    const auto found = catalogue.find(msgid);
    return found == catalogue.end() ? msgid : found->second.c_str();
  };
}

TEST(ReplaceQuestion, WordedInTheLanguageOfGtksOwnQuestion) {
  struct Case {
    const char* language;
    const std::map<std::string, std::string>* catalogue;
    std::vector<std::string> names;
    ReplaceWording wording;
  };
  const std::map<std::string, std::string> english;
  const std::vector<std::string> front{"book-front.pdf"};
  const std::vector<std::string> both{"book-front.pdf", "book-back.pdf"};
  const ReplaceWording english_two{
      "Files named “book-front.pdf” and “book-back.pdf” already exist.  Do you want to replace them?",
      "The files already exist in “out”.  Replacing them will overwrite their contents."};
  for (const Case& c : {
           Case{"English, one", &english, front,
                {"A file named “book-front.pdf” already exists.  Do you want to replace it?",
                 "The file already exists in “out”.  Replacing it will overwrite its contents."}},
           Case{"English, two", &english, both, english_two},
           Case{"Chinese, one", &kChinese, front,
                {"已经存在名为“book-front.pdf”的文件。您想要替换它吗？", "文件已经在“out”中了。替换该文件将覆盖它的内容。"}},
           Case{"Chinese, two", &kChinese, both,
                {"已经存在名为“book-front.pdf”和“book-back.pdf”的文件。您想要替换它们吗？",
                 "文件已经在“out”中了。替换这些文件将覆盖它们的内容。"}},
           Case{"German, one", &kGerman, front,
                {"Eine Datei namens »book-front.pdf« existiert bereits.  Wollen Sie diese ersetzen?",
                 "Die Datei ist bereits in »out« vorhanden.  Ersetzen überschreibt ihren Inhalt."}},
           Case{"German, two: GTK's English", &kGerman, both, english_two},
       }) {
    EXPECT_EQ(replace_wording(c.names, "out", from(*c.catalogue)), c.wording) << c.language;
  }
}

}  // namespace
}  // namespace pagora::desktop
