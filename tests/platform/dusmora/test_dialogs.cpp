// The library's own dialogs, driven by the scripted user: filled and taken
// with OK, cancelled, refused on a bad value (the dialog stays open), and
// what the windows hear through the registry afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dusmora_test_support.h"
#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/history.h"
#include "platform/dusmora/langcontrols.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/wingroup.h"
#include "platform/owl/owl_test_support.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"

namespace {

// A global, because the listener is a plain window procedure without an object. Tests clear it
// wherever earlier notices would disturb the comparison.
std::vector<UINT> g_Heard;

// Records the private messages from 0x0400 to 0x0418, both ends included, and answers 1.
// Everything else gets the default handling and leaves no trace.
LRESULT ListenerProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0x0400 && message <= 0x0418) {
    g_Heard.push_back(message);
    return 1;
  }
  return DefWindowProc(wnd, message, wParam, lParam);
}

// Gives each test a private program directory, a working directory, default settings and a
// registered listener window. A dialog is modal, so a test queues its script first, then runs the
// dialog, and checks the results once it has closed.
class Dialogs : public owltest::OwlFrameTest {
 protected:
  void SetUp() override {
    OwlFrameTest::SetUp();
    win::ResetDialogScripts();
    win::UseProgramResources();
    home = dusmoratest::MakeTempDir("corvane_dialogs");
    e_Home = std::make_unique<dusmoratest::ScopedEnv>("CORVANE_HOME", home.c_str());
    // The shipped defaults are looked for in the same folder as the program's own files, so one
    // temporary directory is enough.
    e_Defaults = std::make_unique<dusmoratest::ScopedEnv>("CORVANE_DEFAULTS", home.c_str());
    GetPaths().Init();
    work = dusmoratest::MakeTempDir("corvane_dialogs_work");
    // The current directory belongs to the whole process and a project can change it, so the old
    // one is kept for TearDown.
    old = std::filesystem::current_path();
    std::filesystem::current_path(work);
    // The settings are one global object, so changes made by an earlier test would otherwise still
    // be there.
    GetSettings() = ct_Settings();
    GetProjectSettings().Peek("default");
    MakeFrame();
    WNDCLASS wc;
    wc.lpfnWndProc = ListenerProc;
    wc.lpszClassName = "NoticeListener";
    RegisterClass(&wc);
    listener = CreateWindow("NoticeListener", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    GetWinRegistry().Add(listener, 0x3F);
    // Notices sent while the listener was being registered do not belong to the test.
    g_Heard.clear();
  }
  void TearDown() override {
    GetWinRegistry().Remove(listener);
    GetSettings() = ct_Settings();
    // The process leaves the working directory before that directory is removed below.
    std::filesystem::current_path(old);
    OwlFrameTest::TearDown();
    // A script left over by a failed test must not drive the first dialog of the next one.
    win::ResetDialogScripts();
    e_Defaults.reset();
    e_Home.reset();
    GetPaths().Init();
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(work);
  }
  // Shows one page and returns how the dialog ended. The -2 for a dialog that could not be made
  // differs from both IDOK (1) and IDCANCEL (2).
  int RunProfile(char page) {
    std::unique_ptr<ct_ProfileDialog> dialog(NewProfileDialog(0, frame, 0x10000, page));
    return dialog ? dialog->Run() : -2;
  }
  static std::string Text(HWND dialog, int id) {
    // The zeroed buffer makes a failed read come back as an empty text. At most 255 characters are
    // returned.
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
  }
  std::string home{}, work{};
  std::filesystem::path old{};
  HWND listener = 0;
  std::unique_ptr<dusmoratest::ScopedEnv> e_Home{}, e_Defaults{};
};

}  // namespace

// Follows the values from the controls into the settings. What can only be seen while the dialog
// is open is copied inside Look and compared after Run has returned.
TEST_F(Dialogs, TheLanguagePageFilledAndTakenWithOk) {
  std::string shownCaption, shownFont;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              char caption[64] = {};
                              GetWindowText(d, caption, sizeof caption);
                              shownCaption = caption;
                              shownFont = Text(d, 104);
                              // The button of the page on show is disabled, and those of other
                              // pages can be clicked.
                              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, dusmora::kPageButtonL)));
                              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, dusmora::kPageButtonA)));
                            })
                            .Choose(101, "Deutsch")
                            .Fill(103, "DejaVu Serif")
                            .Fill(104, "15")
                            .Fill(106, "166")
                            .Check(123)
                            .Click(IDOK));
  EXPECT_EQ(RunProfile('L'), IDOK);
  EXPECT_EQ(shownCaption, "Profile: Language and Display");
  EXPECT_EQ(shownFont, "12");  // -16 pixels at 96 dots per inch
  const ct_Settings& s = GetSettings();
  EXPECT_STREQ(s.ac_UiCode, "GER");
  EXPECT_EQ(s.i_UiBase, dusmora::kUiGerman);
  EXPECT_STREQ(s.lf_Font.lfFaceName, "DejaVu Serif");
  // A size of 15 points is 15 * 96 / 72 = 20 pixels, stored as a negative number, which in a
  // LOGFONT means the character height.
  EXPECT_EQ(s.lf_Font.lfHeight, -20);
  EXPECT_EQ(s.b_GlyphLineFeed, 166);
  // Checking control 123 stores keyboard mode 2, and taking the page with OK marks the settings as
  // modified.
  EXPECT_EQ(s.u_KeyboardMode, 2);
  EXPECT_EQ(s.u_Modified, 1);
  // The language first, then the fonts, then the settings as a whole.
  EXPECT_EQ(g_Heard, (std::vector<UINT>{0x0400, 0x0409, 0x0408}));
}

TEST_F(Dialogs, CancelChangesNothingAndTellsNoOne) {
  win::ScriptNextDialog(win::DialogScript().Fill(104, "30").Check(122).Click(IDCANCEL));
  EXPECT_EQ(RunProfile('L'), IDCANCEL);
  // The 30 points typed in would have given -40, so the unchanged -16 shows that the fields work
  // on a copy until OK.
  EXPECT_EQ(GetSettings().lf_Font.lfHeight, -16);
  EXPECT_EQ(GetSettings().u_KeyboardMode, 0);
  EXPECT_EQ(GetSettings().u_Modified, 0);
  EXPECT_TRUE(g_Heard.empty());
  // A letter that stands for no page gives no dialog at all.
  EXPECT_EQ(NewProfileDialog(0, frame, 0x10000, 'X'), nullptr);
}

// Each row types a bad value and presses OK, checks that the dialog is still there, then types a
// good value and presses OK again. Only the second OK ends the dialog.
TEST_F(Dialogs, ABadValueIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    char page;
    int id;
    const char* bad;
    const char* said;
  };
  const Case cases[] = {
      {'H', 142, "0", "The number of minutes must lie between 1 and 999."},
      {'H', 142, "12a", "The number of minutes must lie between 1 and 999."},
      {'L', 104, "300", "The font size must lie between 4 and 200 points."},
      {'L', 105, "0", "A display character is a code between 1 and 255."},
      {'L', 103, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "A font name has at most 31 characters."},
  };
  for (const Case& c : cases) {
    win::ScriptedUser user;
    user.ClearRecord();
    // The answer is prepared before the dialog runs, since the message box is modal as well and
    // would otherwise wait for a user.
    user.AnswerNextBox(IDOK);
    bool open = false;
    int focused = 0;
    // One replacement fits all the number fields, because 15 is a valid number of minutes, a valid
    // point size and a valid character code. The font name needs a text.
    const std::string good = c.id == 103 ? "Serif" : "15";
    win::ScriptNextDialog(win::DialogScript()
                              .Fill(c.id, c.bad)
                              .Click(IDOK)
                              .Look([&](HWND d) {
                                open = IsWindow(d) != FALSE;
                                // The focus has to be on the refused field, so the user can
                                // correct it at once.
                                focused = GetDlgCtrlID(GetFocus());
                              })
                              .Fill(c.id, good)
                              .Click(IDOK));
    EXPECT_EQ(RunProfile(c.page), IDOK) << c.bad;
    EXPECT_TRUE(open) << c.bad;
    EXPECT_EQ(focused, c.id) << c.bad;
    // Exactly one box may appear: one for the bad value and none for the good one.
    ASSERT_EQ(user.Boxes().size(), 1u) << c.bad;
    EXPECT_EQ(user.Boxes()[0].text, c.said);
    EXPECT_EQ(user.Boxes()[0].caption, "Profile");
  }
  // These values come from the second OK of the rows above, which shows that the corrected entries
  // were really taken.
  EXPECT_EQ(GetSettings().u_AutoSaveMinutes, 15);
  EXPECT_STREQ(GetSettings().lf_Font.lfFaceName, "Serif");
}

// A page button closes the current dialog and opens the next one, so every page needs a script of
// its own. The scripts are used in the order they were queued: A, H, then A again.
TEST_F(Dialogs, ThePagesShareOneCopyAndOkTakesAllOfThem) {
  win::ScriptNextDialog(win::DialogScript().Check(131).Check(133).Click(dusmora::kPageButtonH));
  win::ScriptNextDialog(win::DialogScript()
                            .Look([](HWND d) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, dusmora::kPageButtonH))); })
                            .Check(141)
                            .Fill(142, "5")
                            .Check(143, false)
                            .Click(dusmora::kPageButtonA));
  win::ScriptNextDialog(win::DialogScript()
                            .Look([](HWND d) {
                              // What was checked before the switch is still checked.
                              EXPECT_EQ(IsDlgButtonChecked(d, 131), BST_CHECKED);
                              EXPECT_EQ(IsDlgButtonChecked(d, 133), BST_CHECKED);
                            })
                            .Click(IDOK));
  // Run returns only after the last page, with the result of the button that ended the whole
  // series.
  EXPECT_EQ(RunProfile('A'), IDOK);
  const ct_Settings& s = GetSettings();
  EXPECT_EQ(s.u_Options, 2);
  EXPECT_EQ(s.u_LookupAfter313, 1);
  EXPECT_EQ(s.u_AutoSave, 1);
  // This value was typed on page H, though OK was pressed on page A; the pages must therefore hand
  // their copy on.
  EXPECT_EQ(s.u_AutoSaveMinutes, 5);
  EXPECT_EQ(s.u_ToolBar, 0);
  // One notice about the changed options comes before the general one. The page switches
  // themselves send nothing.
  EXPECT_EQ(g_Heard, (std::vector<UINT>{0x0404, 0x0408}));
  // A switch away and a cancel on the other page drops everything.
  g_Heard.clear();
  // The box is checked on page H and the cancel happens on page L. The tool bar setting therefore
  // stays 0, as the first half of the test left it.
  win::ScriptNextDialog(win::DialogScript().Check(143).Click(dusmora::kPageButtonL));
  win::ScriptNextDialog(win::DialogScript().Key(VK_ESCAPE));
  EXPECT_EQ(RunProfile('H'), IDCANCEL);
  EXPECT_EQ(GetSettings().u_ToolBar, 0);
  EXPECT_TRUE(g_Heard.empty());
}

TEST_F(Dialogs, TheDialogsSpeakTheInterfaceLanguage) {
  struct Case {
    const char* code;
    const char* caption;
  };
  // The French caption is given in code page 1252, where \xE9 is the accented e.
  for (const Case& c : {Case{"GER", "Profil: Allgemein"}, Case{"FRA", "Profil : g\xE9n\xE9ral"}, Case{"ENG", "Profile: General"}}) {
    GetSettings().SetUiLanguage(c.code);
    // The list of dialogs seen grows with every run, so it is emptied to hold just the one of this
    // round.
    win::ClearDialogsSeen();
    win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
    EXPECT_EQ(RunProfile('H'), IDCANCEL);
    ASSERT_EQ(win::DialogsSeen().size(), 1u);
    EXPECT_EQ(win::DialogsSeen()[0].caption, c.caption);
  }
}

// Goes from choosing an existing project to storing a new one. The name list comes from the
// project folders in the program directory, and the formats from the section names in vostrel.ini,
// in the order of the file.
TEST_F(Dialogs, TheProjectDialogPicksAndWritesAProject) {
  dusmoratest::WriteFile(home + "SAMPLE.PRJ/project.ini", "[Project]\r\nSource=DEU\r\nTarget=FRA\r\nFormat=HTML\r\n");
  dusmoratest::WriteFile(home + "vostrel.ini", "[RTF]\r\nBold=1 \\\\b\r\n[HTML]\r\nTag=0 <[!>]*>\r\n");
  // The buffer carries the name in and out: it holds the current project when the dialog opens and
  // the chosen one after OK.
  char buffer[dusmora::kProjectNameRoom] = "default";
  std::vector<std::string> names, formats;
  std::string target;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              for (const win::ControlSeen& c : win::ReadDialog(d).controls) {
                                if (c.id == 101) names = c.items;
                                if (c.id == 104) formats = c.items;
                              }
                            })
                            .Choose(101, "SAMPLE")
                            .Look([&](HWND d) { target = Text(d, 103); })
                            .Fill(101, "BOOK")
                            .Fill(102, "ita")
                            .Fill(103, "DEU")
                            .Fill(105, "/srv/texts/book")
                            .Click(IDOK));
  EXPECT_EQ(app->ExecDialog(NewProjectDialog(frame, buffer)), IDOK);
  // The folder ending .PRJ is cut off, and "default" is missing because it has no folder here.
  EXPECT_EQ(names, (std::vector<std::string>{"SAMPLE"}));
  EXPECT_EQ(formats, (std::vector<std::string>{"RTF", "HTML"}));
  EXPECT_EQ(target, "FRA");  // choosing a project shows its record
  EXPECT_STREQ(buffer, "BOOK");
  // A separate object reads the file back, so the check does not touch the global project
  // settings. Peek returns 1 when it has found the project.
  ct_ProjectSettings written;
  EXPECT_EQ(written.Peek("BOOK"), 1);
  // The code is stored in the small letters in which it was typed.
  EXPECT_STREQ(written.ac_Source, "ita");
  EXPECT_EQ(written.s_WorkDir, "/srv/texts/book");
  EXPECT_EQ(written.s_Format, "HTML");  // taken over from the project chosen before
  EXPECT_TRUE(g_Heard.empty());         // not the project in use: nobody is told
}

TEST_F(Dialogs, TheProjectDialogRefusesBadNamesAndCodesAndCancelKeepsTheBuffer) {
  struct Case {
    int id;
    const char* bad;
    const char* said;
  };
  const Case cases[] = {
      {101, "a/b", "A project name has 1 to 9 characters, without / and without blanks at its ends."},
      {101, "", "A project name has 1 to 9 characters, without / and without blanks at its ends."},
      {102, "DE", "A language code consists of three letters."},
      {103, "E1G", "A language code consists of three letters."},
  };
  for (const Case& c : cases) {
    char buffer[dusmora::kProjectNameRoom] = "KEEP";
    win::ScriptedUser user;
    user.ClearRecord();
    user.AnswerNextBox(IDOK);
    int focused = 0;
    win::ScriptNextDialog(win::DialogScript()
                              .Fill(101, "NEW")
                              .Fill(c.id, c.bad)
                              .Click(IDOK)
                              .Look([&](HWND d) {
                                // A combo box has the focus in its edit field.
                                HWND f = GetFocus();
                                // When the focus is in a combo box's edit field, its parent is the
                                // combo box and not the dialog, and the number wanted is that of
                                // the combo box.
                                focused = GetDlgCtrlID(GetParent(f) == d ? f : GetParent(f));
                              })
                              .Click(IDCANCEL));
    EXPECT_EQ(app->ExecDialog(NewProjectDialog(frame, buffer)), IDCANCEL) << c.bad;
    EXPECT_EQ(focused, c.id) << c.bad;
    ASSERT_EQ(user.Boxes().size(), 1u) << c.bad;
    EXPECT_EQ(user.Boxes()[0].text, c.said);
    EXPECT_STREQ(buffer, "KEEP");
    // Nothing may be written for a refused entry, not even an empty project folder.
    EXPECT_FALSE(std::filesystem::exists(home + "NEW.PRJ")) << c.bad;
  }
}

TEST_F(Dialogs, EditingTheProjectInUseTellsTheWindows) {
  dusmoratest::WriteFile(home + "default.PRJ/project.ini", "[Project]\r\nSource=DEU\r\n");
  // Load makes this the project in use. Its own notices are cleared afterwards, leaving those
  // caused by the dialog.
  GetProjectSettings().Load("default");
  g_Heard.clear();
  char buffer[dusmora::kProjectNameRoom] = "default";
  win::ScriptNextDialog(win::DialogScript().Fill(105, work).Click(IDOK));
  EXPECT_EQ(app->ExecDialog(NewProjectDialog(frame, buffer)), IDOK);
  EXPECT_EQ(GetProjectSettings().GetWorkDir(), work);
  // current_path gives no slash at the end, while the directory from MakeTempDir has one.
  EXPECT_EQ(std::filesystem::current_path().string() + "/", work);
  // Both notices are sent because the edited name is that of the loaded project; storing another
  // project sends none.
  EXPECT_EQ(g_Heard, (std::vector<UINT>{0x040C, 0x0418}));
}

// The list shows one line for each record of the language table. A font chosen for a line goes
// into that record and into the settings, and from there into the profile.
TEST_F(Dialogs, TheCodePageDialogSetsTheFontOfACodePage) {
  std::vector<std::string> lines;
  std::string charset;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              for (const win::ControlSeen& c : win::ReadDialog(d).controls)
                                if (c.id == 101) lines = c.items;
                            })
                            .Choose(101, "1250 PLK CSY SKY HUN SLV HRV ROM")
                            .Look([&](HWND d) { charset = Text(d, 103); })
                            .Fill(102, "DejaVu Sans")
                            .Click(IDOK));
  EXPECT_EQ(app->ExecDialog(NewCharsetDialog(frame)), IDOK);
  ASSERT_EQ(lines.size(), GetLangTable().GetCount());
  // A line names at most eight languages and then ends in dots; the line for 1250 has seven and
  // shows them all.
  EXPECT_EQ(lines[0], "1252 ENU ENG ENA DEU DES DEA FRA FRB ...");
  EXPECT_EQ(charset, std::to_string(EASTEUROPE_CHARSET));
  // Records count from 1 and lines from 0, so the second line, code page 1250, is record 2.
  EXPECT_STREQ(GetLangTable().GetRecord(2).ac_Face, "DejaVu Sans");
  EXPECT_EQ(g_Heard, (std::vector<UINT>{0x0409}));
  // The profile keeps the choice for the next run.
  EXPECT_EQ(GetSettings().GetCodePageFace(1250), "DejaVu Sans");
  EXPECT_EQ(GetSettings().u_Modified, 1);
  ASSERT_EQ(GetSettings().SaveProfile(), 1);
  // Emptying the table before loading proves that the font comes from the saved profile and not
  // from memory. Record 3 stays without a font, as none was chosen for it.
  GetLangTable() = ct_LangTable();
  EXPECT_EQ(GetSettings().LoadProfile("std"), 1);
  EXPECT_STREQ(GetLangTable().GetRecord(2).ac_Face, "DejaVu Sans");
  EXPECT_STREQ(GetLangTable().GetRecord(3).ac_Face, "");
  // The table is global and TearDown does not reset it, so the chosen font would reach the next
  // test.
  GetLangTable() = ct_LangTable();
}

TEST_F(Dialogs, TheProgramInformationShowsWhereEverythingIs) {
  std::vector<std::string> shown;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              for (int id = 101; id <= 105; ++id) shown.push_back(Text(d, id));
                            })
                            .Key(VK_RETURN));
  EXPECT_EQ(app->ExecDialog(NewProgramInfoDialog(frame, "/opt/corvane/bin/corvane")), IDOK);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], "/opt/corvane/bin/corvane");
  EXPECT_EQ(shown[1], home);
  EXPECT_EQ(shown[2], home + "profile.std");
  EXPECT_EQ(shown[3], home + "default.PRJ/project.ini");
  EXPECT_EQ(shown[4], "ENG");
}

TEST_F(Dialogs, TheLanguagePageLooksAsKept) {
  // Fixed metrics are used instead of FreeType, so this picture does not need the DejaVu fonts.
  auto look = std::make_unique<screentest::HeadlessScreen>(640, 480, gdi::FontDevice::FixedMetric);
  bool matched = false;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              SetFocus(GetDlgItem(d, IDCANCEL));  // no caret on the picture
                              // The change of focus has to be painted before the screen is
                              // compared.
                              win::RunPending();
                              // The comparison takes place inside the script, because the dialog
                              // is gone from the screen once Execute or Run returns.
                              matched = goldentest::MatchesGolden(
                                  look->Screen(), goldentest::GoldenPath(__FILE__, "profile_language.png"),
                                  goldentest::Tolerance{0, 40});
                            })
                            .Click(IDCANCEL));
  EXPECT_EQ(RunProfile('L'), IDCANCEL);
  EXPECT_TRUE(matched);
  look.reset();
}

namespace {

// The numbers 101 to 104 must agree with those in FindLike's constructor, which ties its objects
// to these controls. Control 1 is IDOK, so clicking it closes the dialog.
constexpr char kLanguageTemplates[] = R"(
[dialog 400]
rect 10 10 200 80
style WS_POPUP | WS_CAPTION | DS_MODALFRAME
caption "Find"
control 101 combobox "" 6 6 120 60 CBS_DROPDOWN | WS_TABSTOP
control 102 static "" 6 24 120 8
control 103 edit "" 6 36 120 12 WS_BORDER | WS_TABSTOP
control 104 combobox "" 6 52 120 60 CBS_DROPDOWN | WS_TABSTOP
control 1 button "OK" 140 6 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
)";

// A dialog of the kind the find and fold dialogs are: its entry fields
// show text in the font of a language.
class FindLike : public TDialog {
 public:
  // The objects are made before the dialog has a window; they connect to the template's controls
  // by number when it is set up.
  FindLike(TWindowsObject* parent) : TDialog(parent, 400) {
    combo = NewLangCombo(this, 101, 512, 0);
    label = NewLangStatic(this, 102, 1024, -2);
    edit = NewLangEdit(this, 103, 1024, 1);
    byExtension = NewTextLangCombo(this, 104, 512, "rus");
  }
  void SetupWindow() override {
    // The base class has to run first, since it connects the child objects to their windows.
    // Switching the font and filling the list both need those.
    TDialog::SetupWindow();
    seen.push_back(combo->GetCharSet());
    // The character set is noted before and after the switch: language 0 gives the ANSI set, -4
    // the Greek one.
    combo->SetLang(-4);  // switched at once, as when two scripts differ
    seen.push_back(combo->GetCharSet());
    GetHistory().Fill(2, combo);
  }
  ct_LangCombo* combo = nullptr;
  ct_LangStatic* label = nullptr;
  ct_LangEdit* edit = nullptr;
  ct_LangCombo* byExtension = nullptr;
  std::vector<BYTE> seen{};
};

}  // namespace

TEST_F(Dialogs, LanguageControlsShowTheFontOfTheirLanguage) {
  win::ResourceSet set;
  std::vector<win::ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(kLanguageTemplates, "find.res", set, errors));
  // Replaces the program's resources, which is why they are put back at the end of the test.
  win::UseResourcesForTest(std::move(set));
  GetHistory().Clear();
  GetHistory().Add(2, "Fenster");
  // Four bytes copy the three letters together with the closing zero.
  std::memcpy(GetProjectSettings().ac_Source, "JPN", 4);
  std::memcpy(GetProjectSettings().ac_Target, "PLK", 4);
  // The dialog lives on the stack and is run with Execute, so its controls can still be asked for
  // their language after it has closed.
  FindLike dialog(frame);
  std::vector<std::string> items;
  BYTE shownCharSet = 0;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              for (const win::ControlSeen& c : win::ReadDialog(d).controls)
                                if (c.id == 101) items = c.items;
                              LOGFONT font;
                              // The font is requested from the window itself, because the object
                              // could report a character set that it had not passed on.
                              GetObject(static_cast<HGDIOBJ>(SendDlgItemMessage(d, 103, WM_GETFONT, 0, 0)),
                                        sizeof font, &font);
                              shownCharSet = font.lfCharSet;
                            })
                            .Click(IDOK));
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(dialog.seen, (std::vector<BYTE>{ANSI_CHARSET, GREEK_CHARSET}));
  EXPECT_EQ(items, (std::vector<std::string>{"Fenster"}));
  EXPECT_EQ(dialog.label->GetCharSet(), EASTEUROPE_CHARSET);
  EXPECT_EQ(dialog.edit->GetLang(), 1);
  EXPECT_EQ(shownCharSet, SHIFTJIS_CHARSET);  // the control itself got the font
  // The extension "rus" was turned into language -3 when the combo box was made.
  EXPECT_EQ(dialog.byExtension->GetLang(), -3);
  dialog.combo->SetSourceLang();
  // With JPN as the source language the number is 1, and with PLK as the target it is -2. These
  // are the numbers edit and label were created with, and they lead to the same character sets.
  EXPECT_EQ(dialog.combo->GetLang(), 1);
  EXPECT_EQ(dialog.combo->GetCharSet(), SHIFTJIS_CHARSET);
  dialog.combo->SetTargetLang();
  EXPECT_EQ(dialog.combo->GetLang(), -2);
  GetHistory().Clear();
  win::UseProgramResources();
}

// A colour outside the 16 of the palette gets an extra entry in its own list, which is selected
// when the page opens. Pressing OK without choosing another keeps that exact colour.
TEST_F(Dialogs, ColoursComeFromThePaletteAndAnOwnColourStays) {
  GetSettings().o_Colors.cr_Text = RGB(10, 20, 30);  // not in the palette
  std::vector<std::string> backs;
  std::string text;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) {
                              for (const win::ControlSeen& c : win::ReadDialog(d).controls) {
                                if (c.id == 151) backs = c.items;
                                if (c.id == 152) text = c.items.at(c.selected);
                              }
                            })
                            .Choose(151, "Silver")
                            .Choose(154, "Maroon")
                            .Click(IDOK));
  EXPECT_EQ(RunProfile('H'), IDOK);
  // The background colour is in the palette, so its list has the 16 entries and no extra one.
  ASSERT_EQ(backs.size(), 16u);
  EXPECT_EQ(backs.front(), "Black");
  EXPECT_EQ(backs.back(), "White");
  EXPECT_EQ(text, "own colour 10,20,30");
  const ct_Settings& s = GetSettings();
  // Only the two lists used in the script have changed their colours: Silver is 192,192,192 and
  // Maroon 128,0,0. The text and tag colours keep what they had.
  EXPECT_EQ(s.cr_Back, RGB(192, 192, 192));
  EXPECT_EQ(s.o_Colors.cr_BlockBack, RGB(128, 0, 0));
  EXPECT_EQ(s.o_Colors.cr_Text, RGB(10, 20, 30));
  EXPECT_EQ(s.o_Colors.cr_TagText, RGB(128, 0, 128));
  // Colours have no notice of their own, so the general one is the only message.
  EXPECT_EQ(g_Heard, (std::vector<UINT>{0x0408}));
}
