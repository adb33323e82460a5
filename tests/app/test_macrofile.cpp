// The macro file: its lines as they are read, what is written, round trips
// of texts with line breaks, the names a file can carry, and the set's
// load, save and question before saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/macrofile.h"
#include "app/macroset.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "window_layer_fixture.h"

// Pins down the text form of macros and auto texts, first as strings through the reading and
// writing functions, then as files through ct_MacroSet. The string tests compare exact bytes and
// read them back, so a change on one side alone shows. The file tests run in a fixture that points
// the program path at a test directory and sets the profile code to ABC, so that a set loads and
// saves macros.ABC there. Answers to message boxes must be queued before the AskSave call that
// shows them. This printer gives gtest readable records when a comparison fails.
void PrintTo(const ct_MacroRecord& m, std::ostream* os) {
  *os << "{\"" << m.keys << "\", \"" << m.name << "\", " << int(m.hotKey) << ", " << m.modifiers << "}";
}

namespace {

// Modifiers add up as bits: 1 Shift, 2 Ctrl, 4 Alt. F5 is key code 116, so "<CTRL_F5>" reads as
// 116 with 2. The first "=" ends the name part, which is why "x=y" survives as keys and blanks
// after the sign are kept.
TEST(MacroFileLines, ReadAsNameHotKeyAndKeys) {
  struct Case {
    const char* line;
    bool isMacro;
    ct_MacroRecord read;
  } cases[] = {
      {"m1\t<CTRL_F5> =abc", true, {"abc", "m1", 116, 2}},
      {"m2 <SHIFT_A> =x=y", true, {"x=y", "m2", 'A', 1}},
      {"m3=", true, {"", "m3", 0, 0}},
      {"  spaced name  \t<ALT_F16> =  two blanks", true, {"  two blanks", "spaced name", 127, 4}},
      {"name <NOKEY> =k", true, {"k", "name", 0, 0}},
      {"a<b =c", true, {"c", "a", 'B', 0}},  // why a dialog refuses "<" in names
      {"[Macros]", false, {}},
      {"", false, {}},
      {"no equals sign", false, {}},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a reader that leaves the flag unset fails.
    bool isMacro = !c.isMacro;
    ct_MacroRecord m = app::ReadMacroLine(c.line, isMacro);
    EXPECT_EQ(isMacro, c.isMacro) << c.line;
    if (c.isMacro) {
      EXPECT_EQ(m, c.read) << c.line;
    }
  }
}

// Texts with line breaks, or that begin with the mark \~ themselves, are written behind that mark
// with their backslashes doubled. Others go out as they are: "C:\path" is doubled in the macro
// with breaks, while "C:\new\table" in the auto text keeps single backslashes.
TEST(MacroFileText, WrittenBytesAndReadBack) {
  std::vector<ct_MacroRecord> macros = {
      {"abc", "m1", 116, 3},
      {"  lead", "plain", 0, 0},
      {"line one<RETURN>\r\nline two\nC:\\path", "breaks", 'Q', 2},
      {"\\~looks escaped", "mark", 0, 0},
  };
  ct_AutoTextList autotext;
  autotext.Set("addr", "Main Street 1");
  autotext.Set("sig", "Kind regards\r\nThe office");
  autotext.Set("dir", "C:\\new\\table");
  ASSERT_TRUE(autotext.IsModified());
  std::string bytes = app::WriteMacroFile(macros, autotext);
  // Writing clears the modified flag, which is why the list cannot be passed as const.
  EXPECT_FALSE(autotext.IsModified());
  EXPECT_EQ(bytes,
            "[Macros]\r\n"
            "m1\t<SHIFT_CTRL_F5> =abc\r\n"
            "plain =  lead\r\n"
            "breaks\t<CTRL_Q> =\\~line one<RETURN>\\r\\nline two\\nC:\\\\path\r\n"
            "mark =\\~\\\\~looks escaped\r\n"
            "\r\n"
            "[AutoText]\r\n"
            "addr=Main Street 1\r\n"
            "sig=\\~Kind regards\\r\\nThe office\r\n"
            "dir=C:\\new\\table\r\n");

  std::vector<ct_MacroRecord> back;
  ct_AutoTextList backText;
  // An entry from before the reading shows that the list is replaced, not added to. The flag is
  // cleared next so that a change by the reader would show.
  backText.Set("stale", "gone after reading");
  backText.SetModified(false);
  app::ReadMacroFile(bytes, back, backText);
  EXPECT_EQ(back, macros);
  ASSERT_EQ(backText.Count(), 3);
  // Entries are numbered from 1.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(backText.Get(i).name, autotext.Get(i).name);
    EXPECT_EQ(backText.Get(i).text, autotext.Get(i).text);
  }
  EXPECT_FALSE(backText.IsModified());  // reading changes no flag
}

TEST(MacroFileText, PlainLinesAndDamage) {
  std::vector<ct_MacroRecord> macros;
  ct_AutoTextList autotext;
  // LF alone ends lines too; lines without "=" are skipped in both parts.
  app::ReadMacroFile("[Macros]\nm=x\n\njunk\n[AutoText]\njunk\naddr=Main Street 1\n=no name\nlast=a=b", macros,
                     autotext);
  // The size is asserted before the indexing, which would otherwise run past the end of an empty
  // vector.
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(macros[0].keys, "x");
  ASSERT_EQ(autotext.Count(), 3);
  EXPECT_EQ(autotext.Get(1).name, "addr");
  EXPECT_EQ(autotext.Get(1).text, "Main Street 1");
  // An empty name is still an entry; only a missing "=" drops a line.
  EXPECT_EQ(autotext.Get(2).name, "");
  EXPECT_EQ(autotext.Get(3).text, "a=b");
  // An escape cut short keeps what it has.
  EXPECT_EQ(app::UnescapeText("\\~end\\"), "end\\");
  // A backslash before an unknown letter is dropped and the letter stays.
  EXPECT_EQ(app::UnescapeText("\\~a\\qb"), "aqb");
}

// Refused names would come back changed: outer blanks are trimmed, "=" ends the name early, "<"
// opens a hot key and a line break splits the line. A ">" alone does no harm.
TEST(MacroFileText, NamesThatTheFileCarriesBack) {
  const std::pair<const char*, bool> names[] = {
      {"m1", true},       {"two words", true}, {"a>b", true},  {"", false},     {" lead", false},
      {"trail ", false},  {"a=b", false},      {"a<b", false}, {"a\tb", false}, {"a\nb", false},
  };
  for (auto [name, ok] : names) {
    EXPECT_EQ(app::IsStorableMacroName(name), ok) << name;
    if (!ok) continue;
    std::vector<ct_MacroRecord> back;
    ct_AutoTextList autotext;
    // Both forms of a line are tried, with and without a hot key, because the name ends
    // differently in each: before a tab or before " =".
    app::ReadMacroFile(app::WriteMacroFile({{"k", name, 'A', 1}, {"k", name, 0, 0}}, autotext), back, autotext);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, name);
    EXPECT_EQ(back[1].name, name);
  }
}

// Lookup gives 1 for a single match, 0 for none and -1 when several entries fit. The 1 is no
// position, as "abc" stands second. "ab" is ambiguous although one entry has exactly that name;
// FindName compares whole names and finds it.
TEST(AutoTextList, PrefixLookupAndWholeNames) {
  ct_AutoTextList list;
  list.Set("ab", "text of ab");
  list.Set("abc", "text of abc");
  list.Set("AB", "new text of ab");  // the same entry, any case
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1).name, "AB");
  std::string text;
  EXPECT_EQ(list.Lookup("ab", text), -1);
  EXPECT_EQ(list.Lookup("ABC", text), 1);
  EXPECT_EQ(text, "text of abc");
  EXPECT_EQ(list.Lookup("x", text), 0);
  // The empty prefix fits both entries, so it is ambiguous too.
  EXPECT_EQ(list.FindPrefix(""), -1);
  EXPECT_EQ(list.FindName("ab"), 1);
  list.Remove(1);
  // With "AB" gone, "a" fits one entry only.
  EXPECT_EQ(list.FindPrefix("a"), 1);
}

class MacroSetFile : public FreshWindowLayerTest {
 protected:
  void SetUp() override {
    SetUpWindowLayer("macrofile");
    // Kept before the change, since the path is global and later tests need it back.
    oldPath = GetPaths().GetProgramPath();
    GetPaths().SetProgramPath(dir.c_str());
    // Size 4 holds three letters and the closing null.
    std::snprintf(GetSettings().ac_ProfileCode, 4, "%s", "ABC");
  }
  void TearDown() override {
    GetPaths().SetProgramPath(oldPath.c_str());
    std::snprintf(GetSettings().ac_ProfileCode, 4, "%s", "std");
    TearDownWindowLayer();
  }
  std::string File(const char* code) { return dir + "/macros." + code; }
  std::string oldPath{};
  win::ScriptedUser user{};
};

// AskSave answers whether the caller may go on: true when nothing changed, after No and after a
// successful Yes; false after Cancel.
TEST_F(MacroSetFile, SavesOnlyWhenTheUserSaysYes) {
  ct_MacroSet set;
  set.Load();  // no file: nothing
  EXPECT_EQ(set.Count(), 0);
  EXPECT_TRUE(set.AskSave(0, "Corvane"));  // nothing changed: no question
  EXPECT_TRUE(user.Boxes().empty());

  set.Append({"Hello<RETURN>", "greet", 'G', 2});
  // No writes nothing and leaves the set modified, so the next call asks again.
  user.AnswerNextBox(IDNO);
  EXPECT_TRUE(set.AskSave(0, "Corvane"));
  EXPECT_FALSE(std::filesystem::exists(File("ABC")));
  user.AnswerNextBox(IDCANCEL);
  EXPECT_FALSE(set.AskSave(0, "Corvane"));  // asked again: still changed
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(user.Boxes()[0].text, "Macros have been changed! Save?");
  EXPECT_EQ(user.Boxes()[0].flags, static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL));

  user.AnswerNextBox(IDYES);
  EXPECT_TRUE(set.AskSave(0, "Corvane"));
  EXPECT_FALSE(set.IsModified());
  EXPECT_EQ(testfiles::ReadAll(File("ABC")), "[Macros]\r\ngreet\t<CTRL_G> =Hello<RETURN>\r\n\r\n[AutoText]\r\n");

  // A second set proves that the record comes from the file and not from memory.
  ct_MacroSet again;
  again.Load();
  ASSERT_EQ(again.Count(), 1);
  EXPECT_EQ(again.GetMacro(1), (ct_MacroRecord{"Hello<RETURN>", "greet", 'G', 2}));
  EXPECT_EQ(again.FindByHotKey('G', 2), 1);
}

TEST_F(MacroSetFile, AnotherProfileWithoutAFileStartsEmpty) {
  testfiles::WriteAll(File("ABC"), "[Macros]\r\nm =x\r\n\r\n[AutoText]\r\naddr=Main Street 1\r\n");
  ct_MacroSet set;
  set.Load();
  ASSERT_EQ(set.AutoText().Count(), 1);
  // Makes the set modified, so that the later Load has both old entries and a raised flag to
  // clear.
  set.AutoText().Set("sig", "Regards");
  user.AnswerNextBox(IDNO);
  ASSERT_TRUE(set.AskSave(0, "Corvane"));  // the frame then loads the other profile
  std::snprintf(GetSettings().ac_ProfileCode, 4, "%s", "DEF");
  set.Load();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.AutoText().Count(), 0);
  EXPECT_TRUE(set.AskSave(0, "Corvane"));  // nothing of the old profile to save
  EXPECT_FALSE(std::filesystem::exists(File("DEF")));
}

TEST_F(MacroSetFile, AFailedSaveKeepsTheProgramOpen) {
  // The folder does not exist, so loading finds nothing and saving must fail.
  GetPaths().SetProgramPath((dir + "/missing/folder").c_str());
  ct_MacroSet set;
  set.Load();
  set.Append({"x", "m", 0, 0});
  user.AnswerNextBox(IDYES);
  // Answers are used in order: Yes for the question, OK for the error box that follows.
  user.AnswerNextBox(IDOK);
  EXPECT_FALSE(set.AskSave(0, "Corvane"));
  // The changes stay marked after the failure, so a later AskSave still offers to save them.
  EXPECT_TRUE(set.IsModified());
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_NE(user.Boxes()[1].text.find("cannot be written"), std::string::npos);
}

}  // namespace
