// The profile record in its file: every field round-trips, values that do
// not fit keep their defaults, a missing or damaged file gives the defaults
// with a notice, the first use copies the shipped defaults, and what the
// record does not know stays in the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "dusmora_test_support.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_profile.h"
#include "platform/win/script.h"

using dusmora::FieldName;

namespace {

// The fields as the file holds them, a text to compare records by.
std::string FieldText(ct_Settings settings) {
  dusmora::RecordFile file;
  dusmora::FieldWriter writer(file);
  // The writer goes through the same visit as the reader, so the text holds the fields in the
  // record's own keys. The record comes by value, which lets a test pass a temporary one.
  settings.VisitFields(writer);
  return file.Text();
}

// Asks the record itself for its fields with their kinds and limits, so a field added to
// VisitFields is tested without a change here.
std::vector<FieldName> AllFields() {
  ct_Settings s;
  dusmora::FieldLister lister;
  s.VisitFields(lister);
  return lister.names;
}

// A value of the field that is valid and differs from the default.
std::string OtherValue(const FieldName& f, const std::string& byDefault) {
  switch (f.kind) {
    // The highest value serves unless it is the default, then the lowest: a field from 0 to 1 with
    // default 1 gets 0.
    case FieldName::kInt: {
      const std::string high = std::to_string(f.max);
      return high != byDefault ? high : std::to_string(f.min);
    }
    // At most eight characters and within the field's limit: a limit of 3 gives "Wxx".
    case FieldName::kText: return std::string("W").append(std::min<std::size_t>(f.maxLen, 8) - 1, 'x');
    // A field that takes exactly three letters gets "FRA", others "Fr". When the default is
    // already one of these, "GER" is used.
    case FieldName::kCode: return byDefault == "FRA" || byDefault == "Fr" ? "GER" : f.maxLen == 3 && f.min == 3 ? "FRA" : "Fr";
    case FieldName::kColor: return "1,2,3";
  }
  return "";
}

// A value of the field that the reader must refuse.
std::string BadValue(const FieldName& f) {
  // Each value is just past what its kind allows: one above the maximum, one character too many, a
  // digit in a code, a colour part above 255.
  switch (f.kind) {
    case FieldName::kInt: return std::to_string(f.max + 1);
    case FieldName::kText: return std::string(f.maxLen + 1, 'x');
    case FieldName::kCode: return "A1";
    case FieldName::kColor: return "300,0,0";
  }
  return "";
}

class Profile : public dusmoratest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    win::ResetForTest();
  }
  void TearDown() override {
    // The shared settings go back to their defaults, so no test inherits the values of another.
    GetSettings() = ct_Settings();
    win::ResetForTest();
    ProgramDirTest::TearDown();
  }
};

}  // namespace

TEST_F(Profile, EveryFieldRoundTripsThroughItsFile) {
  const std::vector<FieldName> fields = AllFields();
  // 5 x 6 x 7 is 210. The bound guards the loops below, which would pass without checking anything
  // if the list were empty.
  ASSERT_GT(fields.size(), 200u);  // the arrangements alone hold 5 x 6 x 7
  const dusmora::RecordFile defaults = dusmora::RecordFile::Parse(FieldText(ct_Settings()));
  dusmora::RecordFile file;
  for (const FieldName& f : fields) {
    const std::string value = OtherValue(f, defaults.Find(f.section, f.key)->value);
    // A value equal to the default would prove nothing, as a field that was not read would look
    // the same.
    ASSERT_NE(value, defaults.Find(f.section, f.key)->value) << f.key;
    ASSERT_TRUE(file.Set(f.section, f.key, value)) << f.key;
  }
  dusmoratest::WriteFile(home + "profile.de", file.Text());
  ct_Settings s;
  EXPECT_EQ(s.LoadProfile("de"), 1);
  EXPECT_TRUE(boxes->said.empty()) << boxes->said[0].text;
  // The code names the file, whatever the file says.
  EXPECT_STREQ(s.ac_ProfileCode, "de");
  // Written back, every field holds what was read.
  std::filesystem::remove(home + "profile.de");
  // The file read before is gone, so what is found now comes from the record in memory.
  ASSERT_EQ(s.SaveProfile(), 1);
  const dusmora::RecordFile saved = dusmora::RecordFile::Parse(dusmoratest::ReadFile(home + "profile.de"));
  ASSERT_FALSE(saved.Damaged());
  for (const FieldName& f : fields) {
    // Left out because the code follows the name given to LoadProfile, "de", and not the value in
    // the file.
    if (f.section == "Profile" && f.key == "Code") continue;
    ASSERT_NE(saved.Find(f.section, f.key), nullptr) << f.key;
    EXPECT_EQ(saved.Find(f.section, f.key)->value, file.Find(f.section, f.key)->value) << f.section << " " << f.key;
  }
  // A few typed fields as the program reads them.
  EXPECT_EQ(s.u_KeyboardMode, 2);
  EXPECT_EQ(s.b_Arrangement, 4);
  EXPECT_EQ(s.i_UiBase, dusmora::kUiFrench);  // the language "FRA" gives its base
  EXPECT_EQ(s.o_Frame.u_State, 3);
  EXPECT_EQ(s.GetBackColor(0, 0), RGB(1, 2, 3));
  // Neither reading nor saving leaves the record marked as changed.
  EXPECT_EQ(s.u_Modified, 0);
}

TEST_F(Profile, AValueThatDoesNotFitKeepsItsDefault) {
  const std::string defaults = FieldText(ct_Settings());
  int checked = 0;
  for (const FieldName& f : AllFields()) {
    // Every kind of field, and every field of the first section.
    if (f.section != "Profile" && f.section != "Font" && f.section != "Colors" && f.key != "Tags0" && f.key != "State5")
      continue;
    dusmora::RecordFile file;
    file.Set(f.section, f.key, BadValue(f));
    dusmoratest::WriteFile(home + "profile.std", file.Text());
    boxes->said.clear();
    ct_Settings s;
    EXPECT_EQ(s.LoadProfile("std"), 0) << f.key;
    // The whole record is compared, so a refused value must not disturb any neighbouring field
    // either.
    EXPECT_TRUE(FieldText(s) == defaults) << f.key;
    ASSERT_EQ(boxes->said.size(), 1u) << f.key;
    EXPECT_NE(boxes->said[0].text.find(f.key + " (line 2)"), std::string::npos) << boxes->said[0].text;
    ++checked;
  }
  // Makes sure the filter above has not skipped nearly everything.
  EXPECT_GT(checked, 30);
}

TEST_F(Profile, MissingOrDamagedFilesGiveTheDefaultsAndSaySo) {
  struct Case {
    const char* what;
    const char* code;
    std::string bytes;  // empty: no file
    const char* said;
    const char* code_after;  // a new profile keeps its code; a bad code gives the default one
  };
  // The binary case gives its length of 11, nine characters and two NUL bytes, as the text would
  // otherwise end before them. The last two codes cannot name a profile, one for its characters
  // and one for its length, so the record falls back to "std".
  const Case cases[] = {
      {"no file", "xy", "", "does not exist", "xy"},
      {"not a record file", "xy", "\x7F" "ELF\x01\x01", "is damaged (line 1", "xy"},
      {"binary", "xy", std::string("[Profile]\0\0", 11), "is damaged (the file holds binary data)", "xy"},
      {"a code that names no file", "../", "", "does not exist", "std"},
      {"a code too long", "abcd", "", "does not exist", "std"},
  };
  for (const Case& c : cases) {
    // A file from the case before would answer for a case that expects none.
    std::filesystem::remove(home + "profile.xy");
    if (!c.bytes.empty()) dusmoratest::WriteFile(home + "profile.xy", c.bytes);
    boxes->said.clear();
    ct_Settings s;
    s.ac_UiCode[0] = 'Q';  // whatever stood before goes
    EXPECT_EQ(s.LoadProfile(c.code), 0) << c.what;
    // Defaults in all fields but the code, so the comparison also covers the field spoiled above.
    ct_Settings expected;
    std::strcpy(expected.ac_ProfileCode, c.code_after);
    EXPECT_TRUE(FieldText(s) == FieldText(expected)) << c.what;
    ASSERT_EQ(boxes->said.size(), 1u) << c.what;
    EXPECT_EQ(boxes->said[0].code, dusmora::kRecordNotice);
    EXPECT_NE(boxes->said[0].text.find(c.said), std::string::npos) << boxes->said[0].text;
    EXPECT_NE(boxes->said[0].text.find("The default values are used."), std::string::npos);
  }
}

TEST_F(Profile, TheFirstUseCopiesTheShippedDefaultsAndNeverOverwrites) {
  // The shipped set holds a profile, a plain file and a project in a directory. The user already
  // has one of them, tagtest.ini, with a text of his own.
  dusmoratest::WriteFile(defaults + "profile.std", "[Profile]\r\nKeyboardMode=1\r\n");
  dusmoratest::WriteFile(defaults + "tagtest.ini", "[RTF]\n0 1 0 \\par\n");
  dusmoratest::WriteFile(defaults + "default.PRJ/project.ini", "[Project]\r\nSource=FRA\r\n");
  dusmoratest::WriteFile(home + "tagtest.ini", "mine");
  ct_Settings s;
  // The load does the copying itself: the user's directory had no profile, yet the value 1 is
  // read.
  EXPECT_EQ(s.LoadProfile("std"), 1);
  EXPECT_EQ(s.u_KeyboardMode, 1);
  EXPECT_EQ(dusmoratest::ReadFile(home + "tagtest.ini"), "mine");
  EXPECT_EQ(dusmoratest::ReadFile(home + "default.PRJ/project.ini"), "[Project]\r\nSource=FRA\r\n");
  // Once there, the user's copy is the one read.
  dusmoratest::WriteFile(home + "profile.std", "[Profile]\r\nKeyboardMode=2\r\n");
  EXPECT_EQ(s.LoadProfile("std"), 1);
  EXPECT_EQ(s.u_KeyboardMode, 2);
  // Everything shipped is in place by now, so there is nothing left to copy.
  EXPECT_EQ(GetPaths().InstallDefaults(), 0);
}

TEST_F(Profile, TheShippedProfileReadsWhole) {
  dusmoratest::ScopedEnv shipped("CORVANE_DEFAULTS", nullptr);  // the tree's own set-up
  ct_Settings s;
  EXPECT_EQ(s.LoadProfile("std"), 1);
  EXPECT_TRUE(boxes->said.empty()) << boxes->said[0].text;
  EXPECT_STREQ(s.GetTargetLang("deu"), "ENG");
  // The fallback of 7 differs from the expected 1, so the 1 must come from the copied file.
  EXPECT_EQ(GetPrivateProfileInt("SegPairPrint", "Distance", 7, s.GetFileName().c_str()), 1u);
  EXPECT_TRUE(std::filesystem::exists(home + "SAMPLE.PRJ/MANUAL.DEU"));
}

TEST_F(Profile, TheNameIsMatchedWithoutCaseAndOtherSectionsStay) {
  dusmoratest::WriteFile(home + "profile.de", "[Profile]\r\nToolBar=0\r\n[SegPairPrint]\r\nDistance=3\r\n");
  ct_Settings s;
  EXPECT_EQ(s.LoadProfile("DE"), 1);  // a bare word on the command line comes upper-cased
  EXPECT_EQ(s.u_ToolBar, 0);
  // The record keeps the code as it was given, although the file found is spelled in lower case.
  EXPECT_STREQ(s.ac_ProfileCode, "DE");
  s.u_ToolBar = 1;
  ASSERT_EQ(s.SaveProfile(), 1);
  EXPECT_FALSE(std::filesystem::exists(home + "profile.DE"));  // the existing file is the one written
  // The record has no field for this section. Saving must change its own entries within the
  // existing file and not write the file anew, or the 3 would be lost and the fallback of 1 come
  // back.
  EXPECT_EQ(GetPrivateProfileInt("SegPairPrint", "Distance", 1, (home + "profile.de").c_str()), 3u);
  EXPECT_EQ(GetPrivateProfileInt("Profile", "ToolBar", 9, (home + "profile.de").c_str()), 1u);
}

TEST_F(Profile, RecentFilesAndTheirLastSegments) {
  ct_Settings s;
  // Eleven names go into a list of nine, the newest at the head: text11 comes first, text3 last,
  // and the first two have dropped out.
  for (int n = 1; n <= 11; ++n) s.AddRecentFile(("/srv/texts/text" + std::to_string(n) + ".eng").c_str());
  ASSERT_EQ(s.GetRecentCount(), 9);
  EXPECT_STREQ(s.GetRecentFile(0), "/srv/texts/text11.eng");
  EXPECT_STREQ(s.GetRecentFile(8), "/srv/texts/text3.eng");
  // Past the end there is no name, and likewise the segment is 0.
  EXPECT_EQ(s.GetRecentFile(9), nullptr);
  s.SetLastSegment("/srv/texts/text5.eng", 42);
  s.SetLastSegment("/srv/texts/other.eng", 7);  // not in the list: nothing
  s.AddRecentFile("/srv/texts/text5.eng");       // moves to the head with its segment
  EXPECT_STREQ(s.GetRecentFile(0), "/srv/texts/text5.eng");
  EXPECT_EQ(s.GetRecentName(0), "text5.eng");
  EXPECT_EQ(s.GetLastSegment(0), 42);
  // The name was already in the list, so it moved and did not push another out.
  EXPECT_EQ(s.GetRecentCount(), 9);
  EXPECT_EQ(s.GetLastSegment(12), 0);
  s.SetTargetLang("DEU", "ENG");
  s.SetTargetLang("fra", "DEU");
  s.SetTargetLang("deu", "FRA");  // replaces, without regard to case
  s.SetCodePageFace(1251, "DejaVu Sans");
  s.SetCodePageFace(932, "IPAGothic");
  // An empty face removes the entry, so after saving one code page is left and 932 answers with an
  // empty text.
  s.SetCodePageFace(932, "");  // dropped
  ASSERT_EQ(s.SaveProfile(), 1);
  ct_Settings back;
  // The saved record was not loaded from any file, so it went out under the default code.
  EXPECT_EQ(back.LoadProfile("std"), 1);
  ASSERT_EQ(back.GetRecentCount(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_STREQ(back.GetRecentFile(i), s.GetRecentFile(i));
    EXPECT_EQ(back.GetLastSegment(i), s.GetLastSegment(i));
  }
  EXPECT_STREQ(back.GetTargetLang("DEU"), "FRA");
  EXPECT_STREQ(back.GetTargetLang("FRA"), "DEU");
  EXPECT_EQ(back.GetTargetLang("ENG"), nullptr);
  EXPECT_EQ(back.GetCodePageFace(1251), "DejaVu Sans");
  EXPECT_EQ(back.GetCodePageFace(932), "");
  EXPECT_EQ(back.a_CodePageFaces.size(), 1u);
}

TEST_F(Profile, PlacementsFollowTheCurrentArrangement) {
  ct_Settings s;
  s.b_Arrangement = 2;
  // Style first, then position and size.
  const ct_WinPlacement maxed{WS_MAXIMIZE, 1, 2, 300, 200};
  s.SetWinPlacement(3, maxed);
  s.SetWinPlacement(6, maxed);  // no such kind: nothing
  ct_WinPlacement got;
  s.GetWinPlacement(got, 3);
  EXPECT_EQ(got.u_Style, WS_MAXIMIZE);
  EXPECT_EQ(got.i_W, 300);
  // A placement belongs to an arrangement and a window kind together. Kind 3 was set under
  // arrangement 2 only, so under 1 it still has its default style of 0.
  s.b_Arrangement = 1;
  s.GetWinPlacement(got, 3);
  EXPECT_EQ(got.u_Style, 0u);
  // SetFrameAttr takes this local type, so it depends on the four member names alone.
  struct Attr {
    int X = 5, Y = 6, W = 700, H = 500;
  };
  s.SetFrameAttr(Attr{});
  // The position passes through unchanged, but 9 is no valid state and reads back as 1.
  s.SetFramePlacement({9, s.o_Frame.i_X, s.o_Frame.i_Y, s.o_Frame.i_W, s.o_Frame.i_H});  // a state that is none
  ct_FramePlacement frame;
  s.GetFramePlacement(frame);
  EXPECT_EQ(frame.u_State, 1);
  EXPECT_EQ(frame.i_X, 5);
  EXPECT_EQ(frame.i_H, 500);
}

TEST_F(Profile, ColoursByAttributeAndClass) {
  ct_Settings s;
  const ct_ColorScheme& c = s.o_Colors;
  struct Case {
    int attribute, colourClass;
    COLORREF text, back;
  };
  // The attribute picks the text colour. The class picks the colour behind it, with 2 and 4
  // sharing one; at class 0 it comes from the settings themselves and not from the scheme.
  const Case cases[] = {
      {0, 0, c.cr_Text, s.cr_Back},          {0x80, 8, c.cr_BlockText, c.cr_BlockBack},
      {0x02, 1, c.cr_TagText, c.cr_Untranslated}, {0x10, 2, c.cr_TermText, c.cr_Partial},
      {0x01, 4, c.cr_MarkerText, c.cr_Partial},   {0, 5, c.cr_Text, c.cr_ActiveBack},
      {0, 16, c.cr_Text, c.cr_Checked},           {0, 31, c.cr_Text, c.cr_NoMarker},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(s.GetTextColor(k.attribute), k.text) << k.attribute;
    EXPECT_EQ(s.GetBackColor(k.attribute, k.colourClass), k.back) << k.attribute << "/" << k.colourClass;
  }
}

TEST_F(Profile, CanCloseAsksOnlyWhenModified) {
  ct_Settings s;
  // Taking the defaults for want of a file does not count as a change, so closing asks nothing.
  EXPECT_EQ(s.LoadProfile("std"), 0);  // no file yet
  win::ScriptedUser user;
  EXPECT_TRUE(s.CanClose(0, "Corvane"));
  EXPECT_TRUE(user.Boxes().empty());
  struct Case {
    int answer;
    BOOL result;
    bool saved;
  };
  // Cancel keeps the program open, No closes without writing, and only Yes leaves a file.
  for (const Case& c : {Case{IDCANCEL, FALSE, false}, Case{IDNO, TRUE, false}, Case{IDYES, TRUE, true}}) {
    std::filesystem::remove(home + "profile.std");
    s.u_Modified = 1;
    // Forgets the boxes of the case before, so that exactly one is expected each time.
    user.ClearRecord();
    user.AnswerNextBox(c.answer);
    EXPECT_EQ(s.CanClose(0, "Corvane"), c.result) << c.answer;
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, "The profile has been changed. Save it?");
    EXPECT_EQ(user.Boxes()[0].caption, "Corvane");
    EXPECT_EQ(std::filesystem::exists(home + "profile.std"), c.saved) << c.answer;
  }
}

TEST_F(Profile, BadListEntriesAreLeftOutAndNamed) {
  dusmoratest::WriteFile(home + "profile.std",
                         "[TargetLanguages]\r\nDEU=ENG\r\nxx=yy\r\nFRA=D1U\r\n"
                         "[CodePageFonts]\r\n1250=DejaVu Sans\r\nabc=Serif\r\n1251=" + std::string(40, 'F') + "\r\n"
                         "[Recent]\r\nFile1=/srv/texts/a.eng\r\nSegment1=70000\r\n");
  ct_Settings s;
  // The result is 0 because something was refused, yet the sound entries are kept, as the next
  // checks show.
  EXPECT_EQ(s.LoadProfile("std"), 0);
  EXPECT_STREQ(s.GetTargetLang("DEU"), "ENG");
  EXPECT_EQ(s.GetTargetLang("FRA"), nullptr);
  EXPECT_EQ(s.GetCodePageFace(1250), "DejaVu Sans");
  EXPECT_EQ(s.a_CodePageFaces.size(), 1u);
  // The file stays in the list although its segment, 70000, was refused; it falls back to segment
  // 0.
  ASSERT_EQ(s.GetRecentCount(), 1);
  EXPECT_EQ(s.GetLastSegment(0), 0);
  ASSERT_EQ(boxes->said.size(), 1u);
  EXPECT_NE(boxes->said[0].text.find("Segment1 (line 11), xx (line 3), FRA (line 4), abc (line 7), 1251 (line 8)"),
            std::string::npos)
      << boxes->said[0].text;
}
