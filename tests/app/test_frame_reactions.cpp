// The frame's reactions to the outside library's notices, the project
// chosen at the first idle moment, the extract merge, the macro commands and
// the choice of an open pair: the frame of the program in the process, on
// the headless screen, over a fresh copy of the sample set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/documents.h"
#include "app/macroset.h"
#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/seams.h"
#include "app/startup.h"
#include "app/textlist.h"
#include "app/uitext.h"
#include "engine/tagclass.h"
#include "headless_screen.h"
#include "platform/dusmora/filedlg.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/statusbar.h"
#include "platform/dusmora/toolbar.h"
#include "platform/dusmora/wingroup.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_script.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

namespace fs = std::filesystem;

// Reads the top level of the frame's menu in its order, so front() is the leftmost menu and size()
// the number of menus on the bar.
std::vector<std::string> BarTexts(HWND frame) {
  std::vector<std::string> out;
  for (const win::MenuItemView& item : win::ReadMenu(GetMenu(frame))) out.push_back(item.text);
  return out;
}

// Counts the recent file entries in the menu at position 0 of the bar. An entry is known by its
// command id, with both ends of the range included, so the count does not depend on the language
// of the texts.
int RecentItems(HWND frame) {
  int n = 0;
  const HMENU file = GetSubMenu(GetMenu(frame), 0);
  for (const win::MenuItemView& item : win::ReadMenu(file))
    if (item.id >= CM_RECENTFILE && item.id <= CM_RECENTFILE_LAST) ++n;
  return n;
}

// A tag as the status line names it under the tag classes in force.
std::string Classified(const char* tag) {
  ct_TagClassTable::Text text(tag);
  GetTagClassTable()->Classify(text);
  return text.GetStr();
}

// The buffer starts as an empty string, so a window without a title gives "". GetWindowText cuts a
// title that does not fit, with its closing zero, into the 256 bytes.
std::string Title(HWND hwnd) {
  char text[256] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// A registry member that counts the notices reaching it.
struct Listener {
  // A window procedure has no object behind it, so the count is a static shared by every window of
  // the class. A test has to set it to 0 before it relies on the number.
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_RELOADNET) ++reloads;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  static inline int reloads = 0;
};

class FrameReactions : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    home = fs::temp_directory_path() / ("corvane_reactions_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP_DIR, home, fs::copy_options::recursive);
    // The working directory belongs to the whole process, and some of the commands tested here
    // change it. It is kept so that TearDown can go back to it before the copied set-up is
    // deleted.
    oldDir = fs::current_path();
    fs::current_path(home);
    setenv("CORVANE_HOME", home.c_str(), 1);
    setenv("CORVANE_DEFAULTS", home.c_str(), 1);
    GetPaths().Init();
    screen = std::make_unique<screentest::HeadlessScreen>(800, 600, gdi::FontDevice::FixedMetric);
    // A stall becomes a failure of the running test that names what was waited for, so a dialog or
    // box without a scripted answer can be found from the test output.
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    // The source is a function that reads the settings when it is called. A test that changes
    // i_UiBase therefore changes the language of later loads without installing anything again.
    win::SetLanguageBaseSource([] { return GetSettings().i_UiBase; });
    app::ResetStartup();
    app::ResetUiTexts();
    app::SetProgramArguments({"corvane"});
    app::ParseCommandLine();
    // The macro set is made and loaded before the application starts and is released after it in
    // TearDown, so the frame has it for its whole life.
    macros = std::make_unique<ct_MacroSet>();
    macros->Load();
    application = std::make_unique<ct_MainApp>("Corvane", 1, 0, "", SW_SHOWNORMAL);
    application->InitInstance();
    win::RunPending();
    frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
  }
  // The stored pointer is compared with the program's current frame before HWindow is read through
  // it. Some tests close the frame themselves, and the pointer may then no longer be used; the
  // order of the conditions keeps it untouched in that case.
  void TearDown() override {
    // The documents go as at the end of a run (nothing was changed).
    if (GetMainFrame() == frame && frame != nullptr && IsWindow(frame->HWindow)) frame->CloseChildren();
    application.reset();
    macros.reset();
    app::ReleaseTextLists();
    screen.reset();
    win::ResetDialogScripts();
    win::ResetForTest();
    // Settings and project settings are shared by the whole process. They are put back to their
    // defaults here, or the next test would start with this one's language, profile code or
    // project.
    GetSettings() = ct_Settings();
    GetProjectSettings().Peek("default");
    fs::current_path(oldDir);
    fs::remove_all(home);
    unsetenv("CORVANE_DEFAULTS");
  }
  // Loads the project before its document, then gives the frame the full menu and lets the pending
  // messages run. An ASSERT that fails in here leaves this helper alone: the calling test goes on
  // with no pair open.
  void OpenSamplePair() {
    GetProjectSettings().Load((home / "SAMPLE.PRJ").c_str());
    ASSERT_NE(frame->OpenFile((home / "SAMPLE.PRJ" / "MANUAL.ENG").c_str(), 1, 0), nullptr);
    frame->SetFullMenu();
    win::RunPending();
  }
  // The message is sent, not posted, so the frame's direct reaction is complete on return. What
  // the reaction itself posts, or leaves to the idle step, still needs win::RunPending().
  void Notice(UINT message) { SendMessage(frame->HWindow, message, 0, 0); }
  void Command(WORD id) { SendMessage(frame->HWindow, WM_COMMAND, id, 0); }

  fs::path home{};
  fs::path oldDir{};
  std::unique_ptr<screentest::HeadlessScreen> screen{};
  std::unique_ptr<ct_MacroSet> macros{};
  std::unique_ptr<ct_MainApp> application{};
  ct_MainFrame* frame = nullptr;
  win::ScriptedUser user{};
};

// ---- language ----

TEST_F(FrameReactions, ANewInterfaceLanguageRenewsMenuTitleAndStatusTexts) {
  ASSERT_EQ(BarTexts(frame->HWindow).front(), "&File");
  ct_Settings& settings = GetSettings();
  settings.i_UiBase = dusmora::kUiGerman;
  std::snprintf(settings.ac_UiCode, sizeof settings.ac_UiCode, "GER");
  Notice(UM_LANGUAGECHANGED);
  EXPECT_EQ(frame->i_LanguageBase, dusmora::kUiGerman);
  // The byte 0xFC is the u with two dots in the Windows Western code page. The escape ends at the
  // r because that is not a hex digit; a following letter from a to f would be taken into the
  // number.
  EXPECT_EQ(Title(frame->HWindow), "CORVANE f\xFCr Windows");
  EXPECT_EQ(BarTexts(frame->HWindow).front(), "&Datei");
  EXPECT_EQ(frame->u_FullMenu, 0);
  EXPECT_STREQ(app::UiText(app::kUiRowLabel), "Z.: ");

  // Nothing else changed: the same base again does nothing.
  SetWindowText(frame->HWindow, "marked");
  Notice(UM_LANGUAGECHANGED);
  // A renewal would have written the title anew, as the first notice did. The marker still
  // standing shows that the second notice renewed nothing.
  EXPECT_EQ(Title(frame->HWindow), "marked");
}

TEST_F(FrameReactions, WithATextOpenTheFullMenuComesInTheNewLanguageWithItsRecentFilesOnce) {
  OpenSamplePair();
  const int recent = RecentItems(frame->HWindow);
  ASSERT_GE(recent, 1);
  // Both counts are taken before the change and must be the same after it. A menu added to the old
  // one would raise the number of menus, and recent files inserted twice would raise the other
  // count.
  const size_t items = BarTexts(frame->HWindow).size();
  ct_Settings& settings = GetSettings();
  settings.i_UiBase = 2000;  // French
  std::snprintf(settings.ac_UiCode, sizeof settings.ac_UiCode, "FRA");
  Notice(UM_LANGUAGECHANGED);
  EXPECT_EQ(frame->u_FullMenu, 1);
  EXPECT_EQ(BarTexts(frame->HWindow).size(), items);
  EXPECT_EQ(BarTexts(frame->HWindow).front(), "&Fichier");
  EXPECT_EQ(RecentItems(frame->HWindow), recent);
  // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
  // title begins with the French program name. The document's name after the bracket is left open.
  EXPECT_EQ(Title(frame->HWindow).rfind("CORVANE pour Windows - [", 0), 0u) << Title(frame->HWindow);
  EXPECT_STREQ(app::UiText(app::kUiState8), "Traduit");
}

// ---- the profile's other settings ----

TEST_F(FrameReactions, AutosaveFollowsTheProfileAndNewMinutesRestartTheCount) {
  ct_Settings& settings = GetSettings();
  settings.u_AutoSave = 1;
  settings.u_AutoSaveMinutes = 10;
  Notice(UM_SETTINGSCHANGED);
  EXPECT_EQ(frame->u_AutoSaveTimer, 1);
  EXPECT_EQ(frame->u_AutoSaveMinutes, 10);
  // The ticks are sent by hand, so no real time has to pass: two ticks make a count of 2, well
  // below the 10 minutes at which a save would be due.
  SendMessage(frame->HWindow, WM_TIMER, kAutoSaveTimer, 0);
  SendMessage(frame->HWindow, WM_TIMER, kAutoSaveTimer, 0);
  EXPECT_EQ(frame->u_MinuteCount, 2);
  Notice(UM_SETTINGSCHANGED);  // nothing changed: the count goes on
  EXPECT_EQ(frame->u_MinuteCount, 2);
  settings.u_AutoSaveMinutes = 5;
  Notice(UM_SETTINGSCHANGED);
  EXPECT_EQ(frame->u_AutoSaveMinutes, 5);
  EXPECT_EQ(frame->u_MinuteCount, 0);
  settings.u_AutoSave = 0;
  Notice(UM_SETTINGSCHANGED);
  EXPECT_EQ(frame->u_AutoSaveTimer, 0);
}

TEST_F(FrameReactions, HiddenBarsGiveTheirRoomToTheTextsAtTheNextLayout) {
  RECT before{}, after{};
  GetWindowRect(frame->ClientWnd->HWindow, &before);
  ct_Settings& settings = GetSettings();
  settings.u_ToolBar = 0;
  settings.u_StatusBar = 0;
  Notice(UM_SETTINGSCHANGED);
  // The notice marks the layout as out of date and hides the status bar, but the room for the
  // texts is measured after the next layout. Reading the rectangle at this point could still give
  // the old size.
  EXPECT_EQ(frame->u_LayoutDirty, 1);
  EXPECT_FALSE(IsWindowVisible(frame->po_StatusBar->HWindow));
  win::RunPending();  // the idle step lays the frame out
  frame->LayoutChildren();
  GetWindowRect(frame->ClientWnd->HWindow, &after);
  // Screen coordinates grow downwards. Without the toolbar the top edge moves up, so before minus
  // after is its height; without the status bar the bottom edge moves down, so the difference is
  // taken the other way round.
  EXPECT_EQ(before.top - after.top, ct_ToolBar::kHeight);
  EXPECT_EQ(after.bottom - before.bottom, frame->po_StatusBar->i_Height);
  EXPECT_FALSE(IsWindowVisible(frame->po_ToolBar->HWindow));
}

// Another profile's macros come only when the question about the changed
// ones agrees; a profile without a macro file starts with none.
TEST_F(FrameReactions, AnotherProfileLoadsItsMacrosOnlyAfterTheQuestionAgreed) {
  ASSERT_GT(macros->Count(), 0);  // the sample's macros.std
  // The added macro makes the set differ from what was loaded, which is what brings up the
  // question. It also serves as a marker: while "extra" can be found, the old set is still in
  // place.
  macros->Append({"x", "extra", 0, 0});
  ct_Settings& settings = GetSettings();
  std::snprintf(settings.ac_ProfileCode, sizeof settings.ac_ProfileCode, "ABC");
  user.AnswerNextBox(IDCANCEL);
  Notice(UM_SETTINGSCHANGED);
  EXPECT_STREQ(macros->GetProfileCode(), "std");
  // FindByName gives 0 for a name it does not find, so any other number means that the macro is
  // still there after the cancel.
  EXPECT_NE(macros->FindByName("extra"), 0);

  // IDNO lets the change of profile go on, unlike IDCANCEL above. There is no macro file for ABC,
  // so the set ends up empty and "extra" is gone with the rest.
  user.AnswerNextBox(IDNO);
  Notice(UM_SETTINGSCHANGED);
  EXPECT_STREQ(macros->GetProfileCode(), "ABC");
  EXPECT_EQ(macros->Count(), 0);
  EXPECT_EQ(macros->AutoText().Count(), 0);
  win::MenuItemView play;
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_MACRO, &play));
  EXPECT_FALSE(play.Enabled());
  // The same profile code in other letters is the same profile.
  std::snprintf(settings.ac_ProfileCode, sizeof settings.ac_ProfileCode, "abc");
  user.ClearRecord();
  macros->Append({"y", "mine", 0, 0});
  Notice(UM_SETTINGSCHANGED);
  // The set was changed again just before, so a real change of profile would have asked its
  // question. No box and one macro left show that "abc" was taken as the same profile as "ABC".
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(macros->Count(), 1);
}

// ---- the project at the first idle moment ----

class FirstIdleProject : public FrameReactions {
 protected:
  // The first idle moment of a start that found no project.
  void FirstIdle() {
    ASSERT_EQ(GetStartupArgs()->u_DefaultProject, 0);
    GetStartupArgs()->u_DefaultProject = 1;
    frame->u_FirstIdlePending = 1;
    // The project dialog runs inside this call, so a test must queue its dialog script, and the
    // answers to any boxes, before it calls FirstIdle. The pending flag set above is what makes
    // this message count as the first idle moment.
    SendMessage(frame->HWindow, UM_CURSORMOVED, 0, 0);
  }
};

TEST_F(FirstIdleProject, TheChosenProjectIsLoadedWithTheProfilesTargetLanguage) {
  ct_Settings& settings = GetSettings();
  // The target language set here differs from the sample project's own, which is DEU in the
  // extract test below. FRA in the loaded project can therefore only have come from the profile.
  settings.SetTargetLang("ENG", "FRA");
  WNDCLASS wc{};
  wc.lpszClassName = "ReloadListener";
  wc.lpfnWndProc = Listener::Proc;
  RegisterClass(&wc);
  const HWND listener = CreateWindow("ReloadListener", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  GetWinRegistry().Add(listener, 2);
  Listener::reloads = 0;
  win::ScriptNextDialog(win::DialogScript().Choose(101, "SAMPLE").Click(IDOK));
  FirstIdle();
  const ct_ProjectSettings& project = GetProjectSettings();
  EXPECT_EQ(project.s_Name, "SAMPLE");
  EXPECT_EQ(settings.s_Project, "SAMPLE");
  EXPECT_STREQ(project.ac_Source, "ENG");
  EXPECT_STREQ(project.ac_Target, "FRA");
  EXPECT_EQ(Listener::reloads, 1);
  // equivalent compares the directories themselves and not their spelling, so a symbolic link or a
  // different form of the path does not fail the test.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), project.GetWorkDir()));
  EXPECT_EQ(Classified("<br>"), "Line break");  // the chosen project's format
  // The window leaves the registry before it is destroyed, so that no later notice is sent to a
  // handle that has gone.
  GetWinRegistry().Remove(listener);
  DestroyWindow(listener);
}

TEST_F(FirstIdleProject, ACancelledDialogKeepsTheDefaultProject) {
  win::DialogSeen seen;
  // The dialog is read while it is still open, because its controls are gone after the click. The
  // script holds seen by reference and runs later, inside FirstIdle, so seen must live until then.
  win::ScriptNextDialog(win::DialogScript().Look([&](HWND d) { seen = win::ReadDialog(d); }).Click(IDCANCEL));
  GetSettings().s_Project = "SAMPLE";
  FirstIdle();
  EXPECT_EQ(GetProjectSettings().s_Name, "default");
  EXPECT_EQ(GetSettings().s_Project, "SAMPLE");
  EXPECT_EQ(Classified("\\par"), "Paragraph end");  // the default project's format
  ASSERT_NE(win::FindControl(seen, 101), nullptr);
  EXPECT_EQ(win::FindControl(seen, 101)->text, "SAMPLE");  // the profile's project proposed
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
}

TEST_F(FirstIdleProject, AProfileProjectLongerThanItsFieldIsRefusedWithAMessage) {
  // The name has 15 characters where 9 are allowed. The frame shows one box about it and then
  // opens the dialog with an empty field, so both a box answer and a dialog script have to be
  // ready.
  GetSettings().s_Project = "MUCHTOOLONGNAME";
  user.AnswerNextBox(IDOK);
  win::DialogSeen seen;
  win::ScriptNextDialog(win::DialogScript().Look([&](HWND d) { seen = win::ReadDialog(d); }).Click(IDCANCEL));
  FirstIdle();
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_NE(user.Boxes()[0].text.find("1 to 9 characters"), std::string::npos);
  ASSERT_NE(win::FindControl(seen, 101), nullptr);
  EXPECT_EQ(win::FindControl(seen, 101)->text, "");
  EXPECT_EQ(GetProjectSettings().s_Name, "default");
}

// ---- the outside dialogs ----

TEST_F(FrameReactions, EachDialogCommandOpensItsDialog) {
  struct Case {
    WORD command;
    const char* caption;
  } cases[] = {
      {CM_PROFILE, "Profile: Language and Display"},
      {CM_NETSETTINGS, "Profile: Network and Compare"},
      {CM_SETTINGSDIALOG72, "Profile: General"},
      {CM_CODEPAGES, "Code Pages"},
      {CM_PROJECT, "Define Project"},
      {CM_PRINTSETUP, "Print Setup"},
      {CM_ABOUT, "About CORVANE"},
      {CM_MODULEDIALOG, "Program Information"},
  };
  // The record is cleared in each round, so front() is the dialog this command opened and not an
  // earlier one. No script left over at the end shows that the dialog really took its Escape,
  // which gives IDCANCEL as its result.
  for (const Case& c : cases) {
    win::ClearDialogsSeen();
    win::ScriptNextDialog(win::DialogScript().Key(VK_ESCAPE));
    Command(c.command);
    ASSERT_FALSE(win::DialogsSeen().empty()) << c.command;
    EXPECT_EQ(win::DialogsSeen().front().caption, c.caption) << c.command;
    EXPECT_EQ(win::DialogsSeen().front().result, IDCANCEL) << c.command;
    EXPECT_EQ(win::PendingDialogScripts(), 0u) << c.command;
  }
}

// The desktop's close button reaches the frame while one of its dialogs is
// open: the frame stays, and closes when asked again afterwards.
TEST_F(FrameReactions, ACloseWhileAFrameDialogIsOpenIsRefused) {
  // The first look only posts the close; the second runs the queue while the dialog is still open.
  // Without that second step the close could be dispatched after the dialog had ended, and the
  // refusal would not be tested.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND) { PostMessage(frame->HWindow, WM_SYSCOMMAND, SC_CLOSE, 0); })
                            .Look([](HWND) { win::RunPending(); })
                            .Key(VK_ESCAPE));
  Command(CM_ABOUT);
  ASSERT_TRUE(IsWindow(frame->HWindow));
  EXPECT_TRUE(IsWindowEnabled(frame->HWindow));
  for (int i = 0; i < 4; ++i) user.AnswerNextBox(IDNO);
  // The handle is copied before the close, because the frame object may be gone afterwards and its
  // HWindow could not be read any more.
  const HWND hwnd = frame->HWindow;
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(FrameReactions, ANewWorkingDirectoryIsMadeCurrentAndTold) {
  const fs::path chosen = home / "work";
  fs::create_directories(chosen);
  // The first value tells whether the dialog was accepted. The second script below has false and
  // no path there, and the directory must then stay as it was.
  dusmora::ScriptNextFileDialog({true, {chosen.string()}, 1, false});
  Command(CM_WORKDIR);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), chosen));
  // Cancelled: the directory stays.
  dusmora::ScriptNextFileDialog({false, {}, 1, false});
  Command(CM_WORKDIR);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), chosen));
}

// ---- the extract merge ----

TEST_F(FrameReactions, TheExtractMergeNeedsBothExtracts) {
  GetProjectSettings().Load((home / "SAMPLE.PRJ").c_str());
  // The extracts are written to the home directory, so it is made current again after the project
  // is loaded.
  fs::current_path(home);
  struct Case {
    bool source, target;
    const char* box;
  } cases[] = {
      {false, false, "No extract file available for \"ENG\"!"},
      {true, false, "No extract file available for \"DEU\"!"},
      {false, true, "No extract file available for \"ENG\"!"},
      {true, true, "Compare all target files in directory"},
  };
  // Each round starts without either extract and creates just those of its case. The source is
  // checked first: with both missing the box names ENG, and DEU is named only when the ENG extract
  // exists.
  for (const Case& c : cases) {
    fs::remove(home / "extract.ENG");
    fs::remove(home / "extract.DEU");
    if (c.source) std::ofstream(home / "extract.ENG") << "x\n";
    if (c.target) std::ofstream(home / "extract.DEU") << "x\n";
    user.ClearRecord();
    // With both extracts present the box is a question, and No ends the command there. In the
    // other cases it is a plain message, which is closed with OK.
    user.AnswerNextBox(c.source && c.target ? IDNO : IDOK);
    Command(CM_INSERTEXTRACT);
    ASSERT_EQ(user.Boxes().size(), 1u) << c.box;
    EXPECT_EQ(user.Boxes()[0].text.rfind(c.box, 0), 0u) << user.Boxes()[0].text;
  }
  // The record is cleared at the start of a round and not after the last, so it still holds the
  // question of the case with both extracts.
  EXPECT_NE(user.Boxes()[0].text.find("Source language: \"ENG\"\n Target language: \"DEU\""), std::string::npos);
}

// ---- macros ----

TEST_F(FrameReactions, RecordingTurnsTheMenuItemAndRefusesASecondStartOrTheList) {
  // The text goes into field 101 and becomes the macro's name; the test of the main loop below
  // finds its recording under "typed".
  win::ScriptNextDialog(win::DialogScript().Fill(101, "typed").Click(IDOK));
  Command(CM_RECORDMACRO);
  ASSERT_EQ(macros->GetState(), ct_MacroSet::kRecording);
  win::MenuItemView item;
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_STOPRECORDING, &item));
  EXPECT_EQ(item.text, "Stop Macro &Recording");
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_MACRO, &item));
  EXPECT_FALSE(item.Enabled());
  // Taken after the recording has begun, so the later comparison shows whether the refused
  // commands added a macro, whatever the start itself did to the list.
  const int count = macros->Count();

  // The keys reach the commands whatever the menu shows: no dialog opens.
  for (UINT message : {UM_RECORDMACRO, UM_PLAYMACRO}) SendMessage(frame->HWindow, message, 0, 0);
  Command(CM_MACRO);
  EXPECT_TRUE(win::DialogsSeen().size() == 1u);  // only the record dialog
  EXPECT_EQ(macros->Count(), count);
  EXPECT_EQ(macros->GetState(), ct_MacroSet::kRecording);

  // The stop key only posts the notice: the recording ends with it.
  PostMessage(frame->HWindow, UM_RECORDINGSTOPPED, 0, 0);
  // The recording is still on until the posted notice is dispatched here. The menu is checked
  // afterwards, since the same item then changes both its id and its text back.
  win::RunPending();
  EXPECT_EQ(macros->GetState(), ct_MacroSet::kIdle);
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_RECORDMACRO, &item));
  EXPECT_EQ(item.text, "&Record Macro...");
  EXPECT_FALSE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_STOPRECORDING, &item));
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_MACRO, &item));
  EXPECT_TRUE(item.Enabled());
}

// Another profile's macros end a running recording; the macro list stays
// disabled when the new profile has none.
TEST_F(FrameReactions, AProfileChangeDuringARecordingEndsIt) {
  win::ScriptNextDialog(win::DialogScript().Fill(101, "typed").Click(IDOK));
  Command(CM_RECORDMACRO);
  ASSERT_EQ(macros->GetState(), ct_MacroSet::kRecording);
  std::snprintf(GetSettings().ac_ProfileCode, sizeof GetSettings().ac_ProfileCode, "NEW");
  user.AnswerNextBox(IDNO);
  Notice(UM_SETTINGSCHANGED);
  win::RunPending();
  EXPECT_EQ(macros->GetState(), ct_MacroSet::kIdle);
  EXPECT_EQ(macros->Count(), 0);
  win::MenuItemView item;
  // The item can be found again under its record id, so the menu was turned back as well as the
  // state. The macro item stays grey for another reason: the new profile has nothing to play.
  EXPECT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_RECORDMACRO, &item));
  ASSERT_TRUE(win::FindMenuCommand(GetMenu(frame->HWindow), CM_MACRO, &item));
  EXPECT_FALSE(item.Enabled());
}

TEST_F(FrameReactions, TheMainLoopRecordsTypedKeysIntoTheMacro) {
  win::ScriptNextDialog(win::DialogScript().Fill(101, "typed").Click(IDOK));
  Command(CM_RECORDMACRO);
  ASSERT_EQ(macros->GetState(), ct_MacroSet::kRecording);
  // The keys go through the program's loop: Pause ends the recording,
  // Alt+F4 the program.
  user.Type("ab");
  user.Press(VK_F5);
  user.Press(VK_PAUSE);
  // The last flag is Alt. All keys and answers are queued before the loop starts, because
  // MessageLoop returns only when the program ends; without this Alt+F4 it would wait for input
  // that never comes.
  user.PressWith(VK_F4, false, false, true);
  for (int i = 0; i < 4; ++i) user.AnswerNextBox(IDNO);  // nothing is saved
  application->MessageLoop();
  const int n = macros->FindByName("typed");
  ASSERT_NE(n, 0);
  // Letters are kept as themselves and F5 as a name in angle brackets. Pause ended the recording
  // and is not part of it, nor is the Alt+F4 that came after it.
  EXPECT_EQ(macros->GetMacro(n).keys, "ab<F5>");
  EXPECT_EQ(macros->GetState(), ct_MacroSet::kIdle);
}

// ---- the choice of an open pair ----

TEST_F(FrameReactions, TheListOfPairsBringsTheChosenOneToTheTop) {
  for (const char* ext : {".ENG", ".DEU"})
    fs::copy_file(home / "SAMPLE.PRJ" / (std::string("MANUAL") + ext), home / "SAMPLE.PRJ" / (std::string("OTHER") + ext));
  OpenSamplePair();
  ASSERT_NE(frame->OpenFile((home / "SAMPLE.PRJ" / "OTHER.ENG").c_str(), 1, 0), nullptr);
  win::RunPending();
  ASSERT_EQ(frame->co_PairDocs.GetLen(), 2);
  ct_DocBase* first = frame->co_PairDocs[frame->co_PairDocs.First()];
  // The second pair was opened last and is the active one. If the first were active already,
  // choosing it would prove nothing.
  ASSERT_NE(frame->ActiveDoc(), first);
  win::DialogSeen seen;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) { seen = win::ReadDialog(d); })
                            .Choose(101, first->GetName())
                            .Click(IDOK));
  Command(CM_LISTPAIRS);
  win::RunPending();
  EXPECT_EQ(seen.caption, "Select Language Pair");
  ASSERT_NE(win::FindControl(seen, 101), nullptr);
  ASSERT_EQ(win::FindControl(seen, 101)->items.size(), 2u);
  // Positions in the list count from 0, so 1 is the second pair. The dialog was read before the
  // script made its choice, so this is the selection it opened with.
  EXPECT_EQ(win::FindControl(seen, 101)->selected, 1);  // the active pair
  EXPECT_EQ(frame->ActiveDoc(), first);
}

}  // namespace
