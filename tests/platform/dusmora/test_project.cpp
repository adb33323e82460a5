// The project record in its project's directory: fields and tag patterns
// round-trip, the directory is found where the user keeps it, damage gives
// the defaults with a notice, the common-terms choice reaches the file, and
// loading tells the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dusmora_test_support.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/wingroup.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

// A window procedure carries no test object, so what the frame hears gathers in this shared list.
// A test empties it right before the step it observes.
std::vector<UINT> g_FrameHeard;

// Notes the program's own messages, from WM_USER up to 0x7FFE, and answers 1. Those a window gets
// on creation lie below that range and go to DefWindowProc, so they do not mix into the list.
LRESULT FrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER && message < 0x7FFF) {
    g_FrameHeard.push_back(message);
    return 1;
  }
  return DefWindowProc(wnd, message, wParam, lParam);
}

class Project : public dusmoratest::ProgramDirTest {
 protected:
  // The base set-up runs first. The current directory is remembered before it changes, because
  // TearDown needs it to go back.
  void SetUp() override {
    ProgramDirTest::SetUp();
    win::ResetForTest();
    work = dusmoratest::MakeTempDir("corvane_work");
    old = std::filesystem::current_path();
    // A project is looked for in the current directory first, so each test stands in an empty one
    // of its own. Otherwise the place the tests are started from could supply a project.
    std::filesystem::current_path(work);
  }
  // Steps out of the work directory before deleting it, then empties the shared registry, whose
  // entries count from 1, so that no window of this test stays a member in the next.
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(work);
    while (GetWinRegistry().GetCount() > 0) GetWinRegistry().Remove(GetWinRegistry().GetEntry(1).h_Wnd);
    win::ResetForTest();
    ProgramDirTest::TearDown();
  }
  // Ends in a slash; the tests append names to it directly.
  std::string work{};
  std::filesystem::path old{};
};

// Writes the record through its own VisitFields into one text, so two records compare in a single
// step. A field that VisitFields does not visit is not compared.
std::string FieldText(ct_ProjectSettings& p) {
  dusmora::RecordFile file;
  dusmora::FieldWriter writer(file);
  p.VisitFields(writer);
  return file.Text();
}

}  // namespace

TEST_F(Project, FieldsAndTagPatternsRoundTrip) {
  // Three patterns, of which only the first has a Case entry, and the last, "([", is no valid
  // expression.
  dusmoratest::WriteFile(work + "BOOK.PRJ/project.ini",
                         "[Project]\r\nSource=FRA\r\nTarget=deu\r\nFlags=3\r\nWorkDir=/srv/texts/book\r\n"
                         "ImportDir=/srv/texts/in\r\nNetFile=book.net\r\nFormat=HTML\r\nCommonDict=/dicts/common.vlq\r\n"
                         "[TagPatterns]\r\nPattern1=<[!>]*>\r\nCase1=1\r\nPattern2=\\&[a-z]+;\r\nPattern3=([\r\n");
  ct_ProjectSettings p;
  EXPECT_EQ(p.Load("BOOK"), 1);
  EXPECT_TRUE(boxes->said.empty());
  EXPECT_EQ(p.s_Name, "BOOK");
  EXPECT_STREQ(p.ac_Source, "FRA");
  EXPECT_STREQ(p.ac_Target, "deu");
  EXPECT_EQ(p.u_Flags, 3);
  EXPECT_EQ(p.GetWorkDir(), "/srv/texts/book");
  EXPECT_EQ(p.GetImportDir(), "/srv/texts/in");
  EXPECT_STREQ(p.GetFormatName(), "HTML");
  EXPECT_EQ(p.GetFileName(), work + "BOOK.PRJ/project.ini");
  EXPECT_EQ(p.GetDirectory(), work + "BOOK.PRJ/");
  // All three patterns stay in the record although one does not compile. The list that is saved
  // and the list that is matched with are separate, so saving does not lose a pattern the user
  // still has to correct.
  ASSERT_EQ(p.a_TagPatterns.size(), 3u);
  EXPECT_EQ(p.a_TagPatterns[0].u_CaseSensitive, 1);
  // The pattern that does not compile is left out of the compiled list.
  EXPECT_EQ(p.GetTagRegExprs().GetLen(), 2);
  // The text is taken and the file removed before saving, so the second load can only read what
  // Save wrote.
  const std::string fields = FieldText(p);
  std::filesystem::remove(p.GetFileName());
  ASSERT_EQ(p.Save(), 1);
  ct_ProjectSettings back;
  EXPECT_EQ(back.Load("BOOK"), 1);
  EXPECT_EQ(FieldText(back), fields);
  ASSERT_EQ(back.a_TagPatterns.size(), 3u);
  EXPECT_EQ(back.a_TagPatterns[1].s_Pattern, "\\&[a-z]+;");
  EXPECT_EQ(back.a_TagPatterns[2].s_Pattern, "([");
}

TEST_F(Project, TheDirectoryIsFoundHereThenInTheProgramDirectory) {
  // Both projects lie in the program directory while the current one is still empty, so the first
  // loads have to go on to the second place.
  dusmoratest::WriteFile(home + "BOOK.PRJ/project.ini", "[Project]\r\nSource=ENG\r\n");
  dusmoratest::WriteFile(home + "Manual.prj/project.ini", "[Project]\r\nSource=ITA\r\n");
  ct_ProjectSettings p;
  EXPECT_EQ(p.Load("BOOK"), 1);
  EXPECT_STREQ(p.ac_Source, "ENG");
  EXPECT_EQ(p.GetWorkDir(), home + "BOOK.PRJ/");  // no working directory: the project's own
  EXPECT_EQ(p.Load("MANUAL"), 1);                 // names compare without case
  EXPECT_STREQ(p.ac_Source, "ITA");
  dusmoratest::WriteFile(work + "BOOK.PRJ/project.ini", "[Project]\r\nSource=ESP\r\n");
  EXPECT_EQ(p.Load("BOOK"), 1);  // the current directory's comes first
  EXPECT_STREQ(p.ac_Source, "ESP");
  EXPECT_EQ(p.Load((home + "BOOK.PRJ").c_str()), 1);  // a path names the directory itself
  EXPECT_STREQ(p.ac_Source, "ENG");
  // The name is cut from the path: the directory part and ".PRJ" go, "BOOK" stays.
  EXPECT_EQ(p.s_Name, "BOOK");
}

TEST_F(Project, MissingOrDamagedRecordsGiveTheDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  const Case cases[] = {
      {"no record", "", "does not exist"},
      {"damaged", "[Project]\r\nSource\r\n", "is damaged (line 2"},
      {"a bad value", "[Project]\r\nSource=D1\r\nFlags=70000\r\n", "Source (line 2), Flags (line 3)"},
  };
  const ct_ProjectSettings fresh;
  for (const Case& c : cases) {
    std::filesystem::remove_all(home + "NEW.PRJ");
    if (!c.bytes.empty()) dusmoratest::WriteFile(home + "NEW.PRJ/project.ini", c.bytes);
    boxes->said.clear();
    ct_ProjectSettings p;
    // Values other than the defaults, to show that a failed load resets the record instead of
    // leaving what stood there.
    p.u_Flags = 9;
    p.s_Format = "XML";
    EXPECT_EQ(p.Load("NEW"), 0) << c.what;
    EXPECT_STREQ(p.ac_Source, fresh.ac_Source) << c.what;
    EXPECT_EQ(p.u_Flags, 0) << c.what;
    EXPECT_EQ(p.s_Format, fresh.s_Format) << c.what;
    // The file name is set even when nothing could be read; a later Save depends on it.
    EXPECT_EQ(p.GetFileName(), home + "NEW.PRJ/project.ini") << c.what;
    ASSERT_EQ(boxes->said.size(), 1u) << c.what;
    EXPECT_NE(boxes->said[0].text.find(c.said), std::string::npos) << boxes->said[0].text;
  }
  // A new project is made where the program keeps its projects when saved.
  ct_ProjectSettings p;
  // This load finds nothing, but it fixes the name and the place, from which Save then makes both
  // the directory and the file.
  p.Load("FRESH");
  ASSERT_EQ(p.Save(), 1);
  EXPECT_TRUE(std::filesystem::exists(home + "FRESH.PRJ/project.ini"));
}

TEST_F(Project, TheCommonTermsChoiceIsInTheFileAtOnce) {
  ct_ProjectSettings p;
  p.Load("BOOK");
  // No Save follows in this test: the call itself writes the file, here for a project that had
  // none yet.
  ASSERT_EQ(p.UseCommonDict("/dicts/common.vlq"), 1);
  const dusmora::RecordFile file = dusmora::RecordFile::Parse(dusmoratest::ReadFile(p.GetFileName()));
  ASSERT_NE(file.Find("Project", "CommonDict"), nullptr);
  EXPECT_EQ(file.Find("Project", "CommonDict")->value, "/dicts/common.vlq");
  ASSERT_EQ(p.EndCommonDict(), 1);
  // Ending the choice leaves the entry in the file with an empty value.
  EXPECT_EQ(dusmora::RecordFile::Parse(dusmoratest::ReadFile(p.GetFileName())).Find("Project", "CommonDict")->value, "");
}

TEST_F(Project, LoadingTellsTheFrame) {
  WNDCLASS wc;
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "ProjectFrame";
  RegisterClass(&wc);
  const HWND frame = CreateWindow("ProjectFrame", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // The notice travels through the shared registry, so the frame has to join before the project is
  // loaded.
  GetWinRegistry().Add(frame, 0x3F);
  g_FrameHeard.clear();
  ct_ProjectSettings p;
  p.Load("default");
  // Exactly one message is allowed; a second notice from the same load would fail here too.
  EXPECT_EQ(g_FrameHeard, (std::vector<UINT>{0x040C}));
}

TEST_F(Project, CanCloseSavesOnYes) {
  ct_ProjectSettings p;
  p.Load("BOOK");
  // Set by hand to stand for a change, since CanClose decides by this mark whether to ask.
  p.u_Modified = 1;
  win::ScriptedUser user;
  // The answer is queued before the question, because CanClose does not return until its box is
  // answered.
  user.AnswerNextBox(IDYES);
  EXPECT_TRUE(p.CanClose(0, "Corvane"));
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The project has been changed. Save it?");
  EXPECT_TRUE(std::filesystem::exists(p.GetFileName()));
  EXPECT_EQ(p.u_Modified, 0);
}

TEST_F(Project, ThePathsRecordKeepsTheCommonTermsDirectory) {
  // With no paths file yet, the pictures are looked for in the program directory.
  EXPECT_STREQ(GetPaths().GetPicturePath(), home.c_str());
  ASSERT_EQ(GetPaths().StoreDir("/dicts/common"), 1);
  EXPECT_STREQ(GetPaths().GetCommonTermsDir(), "/dicts/common/");
  GetPaths().Init();  // the next run
  EXPECT_STREQ(GetPaths().GetCommonTermsDir(), "/dicts/common/");
  dusmoratest::WriteFile(home + "paths.ini", "[Paths]\r\nPictures=/pictures\r\nCommonTerms=" + std::string(5000, 'x') + "\r\n");
  GetPaths().Init();  // a line longer than any record's: the whole file is refused
  EXPECT_STREQ(GetPaths().GetPicturePath(), home.c_str());
  EXPECT_STREQ(GetPaths().GetCommonTermsDir(), "");
  // One box in the whole test so far, so the earlier runs of Init, with a sound file, said
  // nothing.
  ASSERT_EQ(boxes->said.size(), 1u);
  EXPECT_NE(boxes->said[0].text.find("is damaged (line 3: a line is too long)"), std::string::npos)
      << boxes->said[0].text;
  dusmoratest::WriteFile(home + "paths.ini", "[Paths]\r\nPictures=/pictures\r\n");
  GetPaths().Init();
  EXPECT_STREQ(GetPaths().GetPicturePath(), "/pictures/");
  dusmoratest::WriteFile(home + "paths.ini", "[Paths]\r\nPictures=pictures\r\n");
  GetPaths().Init();
  // A relative directory is taken from the program directory, not from the current one.
  EXPECT_EQ(std::string(GetPaths().GetPicturePath()), home + "pictures/");
}
