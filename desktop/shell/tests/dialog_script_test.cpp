/*
 * Tests DialogScript parsing and loading. open, save and replace lines each form their own queue,
 * answered in file order; a cancel line or an empty queue gives an empty answer. A hold line
 * attaches whole seconds to the next answer. Malformed lines are refused with their line number,
 * and load puts the file path in front of any error.
 */
#include "pagora/shell/dialog_script.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using pagora::shell::DialogScript;
using Answer = DialogScript::Answer;

TEST(DialogScript, EachKindIsAnsweredInItsOwnOrderThenCancelled) {
  auto script = DialogScript::parse(
      "# answers\n"
      "open /docs/a.pdf\n"
      "save /out/x.pdf\r\n"
      "\n"
      "open cancel\n"
      "open /docs/<b>&\"x\" y.pdf\n"
      "save cancel");
  ASSERT_TRUE(script) << script.error();
  // The save line is answered first although it comes after an open: the kinds do not share a
  // queue. Comments, blank lines and a CRLF ending are skipped.
  EXPECT_EQ(script->next_save(), Answer{"/out/x.pdf"});
  EXPECT_EQ(script->next_open(), Answer{"/docs/a.pdf"});
  EXPECT_EQ(script->next_open(), Answer{});
  // Spaces, quotes and markup characters in a path are taken as written.
  EXPECT_EQ(script->next_open(), Answer{"/docs/<b>&\"x\" y.pdf"});
  EXPECT_EQ(script->next_open(), Answer{});
  EXPECT_EQ(script->next_save(), Answer{});
  EXPECT_EQ(script->next_save(), Answer{});
}

TEST(DialogScript, AHoldKeepsTheNextAnswersDialogUp) {
  auto script = DialogScript::parse("open /a.pdf\nhold 12\nsave cancel\nhold 0\nopen /b.pdf\nopen /c.pdf\n");
  ASSERT_TRUE(script) << script.error();
  EXPECT_EQ(script->next_open(), Answer{"/a.pdf"});
  // "hold 12" belongs to the save that follows it; "hold 0" gives an answer equal to one with no
  // hold.
  EXPECT_EQ(script->next_save(), (Answer{std::nullopt, std::chrono::seconds(12)}));
  EXPECT_EQ(script->next_open(), Answer{"/b.pdf"});
  EXPECT_EQ(script->next_open(), Answer{"/c.pdf"});
}

TEST(DialogScript, ReplaceQuestionsAreAnsweredInTheirOwnOrderThenNo) {
  auto script = DialogScript::parse("save /out/book.pdf\nreplace no\nsave /out/b.pdf\nhold 3\nreplace yes\n");
  ASSERT_TRUE(script) << script.error();
  using Reply = DialogScript::Reply;
  // With no replace line left yet, the answer is no; the line after a save is still the first
  // queued replace.
  EXPECT_EQ(script->next_replace(), Reply{false});
  EXPECT_EQ(script->next_save(), Answer{"/out/book.pdf"});
  EXPECT_EQ(script->next_replace(), (Reply{true, std::chrono::seconds(3)}));
  EXPECT_EQ(script->next_replace(), Reply{false});
  EXPECT_EQ(script->next_save(), Answer{"/out/b.pdf"});
}

TEST(DialogScript, MalformedLinesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           // Unknown or capitalised keywords are refused. A doubled space makes the path start
           // with a space, so it is not absolute. A hold takes a whole number from 0 to 3600 and
           // must be followed directly by an answer, not by another hold or the end.
           Case{"open /a.pdf\nprint /b.pdf\n", "line 2: "},
           Case{"open\n", "line 1: the answer is missing"},
           Case{"\n\nsave out.pdf\n", "line 3: the path must be absolute"},
           Case{"open  /a.pdf\n", "line 1: the path must be absolute"},
           Case{"Open /a.pdf\n", "line 1: "},
           Case{"hold\nopen /a.pdf\n", "line 1: a hold takes whole seconds"},
           Case{"hold 1.5\nopen /a.pdf\n", "line 1: a hold takes whole seconds"},
           Case{"hold -1\nopen /a.pdf\n", "line 1: a hold takes whole seconds"},
           Case{"hold 3601\nopen /a.pdf\n", "line 1: a hold takes whole seconds"},
           Case{"hold 1\nhold 2\nopen /a.pdf\n", "line 2: a hold must be followed by an answer"},
           Case{"open /a.pdf\nhold 5\n", "line 2: a hold must be followed by an answer"},
           Case{"replace\n", "line 1: a replace answer is yes or no"},
           Case{"replace Yes\n", "line 1: a replace answer is yes or no"},
           Case{"replace /a.pdf\n", "line 1: a replace answer is yes or no"},
       }) {
    auto script = DialogScript::parse(c.text);
    ASSERT_FALSE(script) << c.text;
    EXPECT_EQ(script.error().rfind(c.error, 0), 0u) << script.error();
  }
  // An empty script is valid and answers everything with a cancel.
  EXPECT_TRUE(DialogScript::parse(""));
}

TEST(DialogScript, LoadNamesTheFileOnFailure) {
  const std::filesystem::path dir = testing::TempDir();
  const auto file = dir / "pagora-dialog-script-test.txt";
  {
    std::ofstream(file) << "open /a.pdf\nsave maybe\n";
  }
  auto bad = DialogScript::load(file);
  ASSERT_FALSE(bad);
  // "maybe" is not "cancel", so it is read as a path and refused as relative.
  EXPECT_EQ(bad.error(), file.string() + ": line 2: the path must be absolute");
  {
    std::ofstream(file) << "open /a.pdf\n";
  }
  auto good = DialogScript::load(file);
  ASSERT_TRUE(good) << good.error();
  EXPECT_EQ(good->next_open(), Answer{"/a.pdf"});
  std::filesystem::remove(file);

  // A missing file and a directory both fail to load, and the error starts with the path.
  for (const auto& unreadable : {dir / "pagora-no-such-answers", dir}) {
    auto missing = DialogScript::load(unreadable);
    ASSERT_FALSE(missing) << unreadable;
    EXPECT_EQ(missing.error().rfind(unreadable.string() + ": ", 0), 0u) << missing.error();
  }
}

}  // namespace
