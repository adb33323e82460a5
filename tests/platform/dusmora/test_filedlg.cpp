// The file dialogs driven by the scripted user: choosing, filtering,
// several files, refused choices that keep the dialog open, saving over a
// file, the read-only box, the directory choice, the languages and the
// scripted answers for the callers' tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/dusmora/filedlg.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using win::DialogScript;

// Drives the file dialog class through whole runs against real files in a temporary directory. A
// test queues a script of user actions, and any message box answers, before it calls Open, SaveAs
// or ChooseDir, because the call returns only when the dialog has ended. Checks inside a Look step
// see the live window, and checks after the call see what the dialog object kept. This list holds
// label and pattern pairs, each string ended by a NUL. The literal's own closing NUL follows the
// last written one and makes the double NUL that ends the list.
const char kFilters[] = "Source Files (*.deu)\0*.deu\0Target Files (*.eng)\0*.eng\0All Files (*.*)\0*.*\0";

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    dusmora::ResetFileDialogAnswers();
    // Base 1000 selects the English texts, which the captions and box texts in these tests are
    // compared with.
    win::SetLanguageBase(1000);
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    // The process id keeps test processes running side by side out of each other's files. The path
    // operator adds a slash only where one is missing, so the result can be compared as plain
    // text.
    dir = (fs::path(::testing::TempDir()) / ("corvane_filedlg_" + std::to_string(::getpid()))).string();
    // Clears what a run that broke off before TearDown may have left under the same name.
    fs::remove_all(dir);
    fs::create_directories(dir + "/sub");
    // Three .deu files against one .eng file show the filtering, the blank in "z b.deu" tests the
    // quoting, and sub/inner.deu must stay out of the parent's list. The sub directory has to
    // exist first, since ofstream creates none.
    for (const char* name : {"a.deu", "b.deu", "z b.deu", "c.eng", "sub/inner.deu"}) std::ofstream(dir + "/" + name) << "x";
  }
  void TearDown() override {
    fs::remove_all(dir);
    win::SetLanguageBase(0);
    win::ResetDialogScripts();
    win::ResetForTest();
  }
  // The items of a list control of the dialog as the user sees them.
  static V Items(HWND dialog, int id) {
    for (const win::ControlSeen& c : win::ReadDialog(dialog).controls)
      if (c.id == id) return c.items;
    // An unknown id gives an empty list, so a comparison with expected items fails instead of
    // crashing.
    return {};
  }
  static win::ControlSeen Control(HWND dialog, int id) {
    for (const win::ControlSeen& c : win::ReadDialog(dialog).controls)
      if (c.id == id) return c;
    return {};
  }
  // Holds no trailing slash; the tests append "/name" to build the full paths they expect.
  std::string dir{};
  // Takes the answers for message boxes in advance, uses them up in order and records each box for
  // later checks.
  win::ScriptedUser user{};
};

TEST_F(FileDialogs, TheTemplatesAndTextsExistInAllThreeLanguages) {
  // Only errors from a resource file with dusmora_bars in its name fail here; those of other files
  // are passed over.
  for (const win::ResourceError& e : win::ProgramResourceErrors())
    EXPECT_EQ(e.file.find("dusmora_bars"), std::string::npos) << e.line << ": " << e.message;
  // An id is the first id plus the form or text number plus the language base, so the third form
  // in French is kFileDlgTemplates + 2 + 2000.
  for (UINT base : {0u, 1000u, 2000u}) {
    for (UINT form = 0; form < 3; ++form)
      EXPECT_NE(win::FindDialogTemplate(0, ResourceId(dusmora::kFileDlgTemplates + form + base)), nullptr)
          << form << " + " << base;
    for (UINT text = 0; text < 6; ++text)
      EXPECT_NE(win::FindString(0, dusmora::kFileDlgTexts + text + base), nullptr) << text << " + " << base;
  }
}

TEST_F(FileDialogs, OpenShowsTheFilterAndDirectoriesAndTakesTheChosenFile) {
  ct_FileDlg dlg(0, 0);
  dlg.SetStartName(dir.c_str());
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_EQ(win::ReadDialog(d).caption, "Open Language Pair");
                              // c.eng falls to the first filter, and inner.deu is missing because
                              // only the shown directory is listed.
                              EXPECT_EQ(Items(d, dusmora::kFileList), (V{"a.deu", "b.deu", "z b.deu"}));
                              EXPECT_EQ(Items(d, dusmora::kDirList), (V{"[..]", "[sub]"}));
                              // Until a file is chosen the name field carries the pattern of the
                              // current filter.
                              EXPECT_EQ(Control(d, dusmora::kFileNameEdit).text, "*.deu");
                              EXPECT_EQ(Control(d, dusmora::kDirText).text, dir);
                              EXPECT_FALSE(Control(d, dusmora::kReadOnlyBox).visible);
                            })
                            .Choose(dusmora::kFileList, "b.deu")
                            .Click(IDOK));
  ASSERT_EQ(dlg.Open(0, "Open Language Pair", kFilters), 1);
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/b.deu"}));
  // The index counts from 1, so the first pair of the list is 1 and not 0.
  EXPECT_EQ(dlg.GetFilterIndex(), 1);
  EXPECT_EQ(dlg.GetDirectory(), dir);
}

TEST_F(FileDialogs, AnotherFilterListsItsFilesAndComesBackAsTheIndex) {
  ct_FileDlg dlg(0, 0);
  dlg.SetStartName(dir.c_str());
  // Choosing a filter must both list the files again and put the new pattern into the name field.
  win::ScriptNextDialog(DialogScript()
                            .Choose(dusmora::kFilterCombo, "Target Files (*.eng)")
                            .Look([&](HWND d) {
                              EXPECT_EQ(Items(d, dusmora::kFileList), (V{"c.eng"}));
                              EXPECT_EQ(Control(d, dusmora::kFileNameEdit).text, "*.eng");
                            })
                            .Fill(dusmora::kFileNameEdit, "c.eng")
                            .Click(IDOK));
  ASSERT_EQ(dlg.Open(0, "Open", kFilters), 1);
  EXPECT_EQ(dlg.GetFilterIndex(), 2);
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/c.eng"}));
  // The next run starts where this one ended, with the same filter.
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) { EXPECT_EQ(Items(d, dusmora::kFileList), (V{"c.eng"})); })
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Open(0, "Open", kFilters), 0);
  // A cancelled run drops the names of the run before, so c.eng is no longer reported.
  EXPECT_TRUE(dlg.GetNames().empty());
}

TEST_F(FileDialogs, SeveralFilesComeBackAsAListEvenWithBlanksInTheirNames) {
  // The tests that take two names back all pass 1 as the first argument.
  ct_FileDlg dlg(1, 0);
  dlg.SetStartName(dir.c_str());
  win::ScriptNextDialog(DialogScript()
                            .Choose(dusmora::kFileList, "a.deu")
                            .Choose(dusmora::kFileList, "z b.deu")
                            .Look([&](HWND d) {
                              // A name with a blank is put in quotes, so that the field can be
                              // split into the same two names again on OK.
                              EXPECT_EQ(Control(d, dusmora::kFileNameEdit).text, "a.deu \"z b.deu\"");
                            })
                            .Click(IDOK));
  ASSERT_EQ(dlg.Open(0, "Open Text", kFilters), 1);
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/a.deu", dir + "/z b.deu"}));
  // With several files chosen, GetName gives the first of the list.
  EXPECT_STREQ(dlg.GetName(), (dir + "/a.deu").c_str());
}

TEST_F(FileDialogs, TypedNamesFindTheFileInAnotherCaseAndPatternsOrDirectoriesKeepTheDialogOpen) {
  ct_FileDlg dlg(1, 0);
  dlg.SetStartName(dir.c_str());
  // The first two OK clicks do not end the dialog: a pattern replaces the filter and lists again,
  // and a directory name is entered. Only the third, with names of files, closes it.
  win::ScriptNextDialog(DialogScript()
                            .Fill(dusmora::kFileNameEdit, "*.eng")
                            .Click(IDOK)
                            .Look([&](HWND d) { EXPECT_EQ(Items(d, dusmora::kFileList), (V{"c.eng"})); })
                            .Fill(dusmora::kFileNameEdit, "sub")
                            .Click(IDOK)
                            .Look([&](HWND d) {
                              EXPECT_EQ(Control(d, dusmora::kDirText).text, dir + "/sub");
                              // The typed pattern outlives the change of directory and returns to
                              // the field in place of "sub".
                              EXPECT_EQ(Control(d, dusmora::kFileNameEdit).text, "*.eng");
                            })
                            .Fill(dusmora::kFileNameEdit, "../A.DEU \"../z b.deu\"")
                            .Click(IDOK));
  ASSERT_EQ(dlg.Open(0, "Open", kFilters), 1);
  // The names were typed relative to dir/sub. The ".." is folded away, and A.DEU comes back in the
  // spelling the file has on disk.
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/a.deu", dir + "/z b.deu"}));
}

TEST_F(FileDialogs, AMissingFileIsRefusedWithABoxAndTheDialogStaysOpen) {
  ct_FileDlg dlg(0, 0);
  dlg.SetStartName(dir.c_str());
  user.AnswerNextBox(IDOK);
  // Has to be set from within the script, as the window is gone once Open returns.
  bool stillOpen = false;
  win::ScriptNextDialog(DialogScript()
                            .Fill(dusmora::kFileNameEdit, "missing.deu")
                            .Click(IDOK)
                            .Look([&](HWND d) { stillOpen = IsWindow(d) && IsWindowVisible(d); })
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Open(0, "Open", kFilters), 0);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(user.Boxes().size(), 1u);
  // The box names the full path, the typed name joined to the directory shown.
  EXPECT_EQ(user.Boxes()[0].text, "File not found:\n" + dir + "/missing.deu");
  EXPECT_EQ(user.Boxes()[0].caption, "Open");
  EXPECT_TRUE(dlg.GetNames().empty());
}

TEST_F(FileDialogs, SaveAsAsksBeforeReplacingAndRefusesAMissingDirectory) {
  ct_FileDlg dlg(0, 0);
  dlg.SetStartName(dir.c_str());
  user.AnswerNextBox(IDOK);   // no such directory
  user.AnswerNextBox(IDNO);   // do not replace a.deu
  user.AnswerNextBox(IDYES);  // replace it after all
  // Each OK click meets one queued answer: the missing directory is reported, then replacing a.deu
  // is declined, then the unchanged name is confirmed and accepted. The dialog has to stay open
  // after the first two.
  win::ScriptNextDialog(DialogScript()
                            .Fill(dusmora::kFileNameEdit, "nowhere/x.deu")
                            .Click(IDOK)
                            .Fill(dusmora::kFileNameEdit, "a.deu")
                            .Click(IDOK)
                            .Click(IDOK));
  ASSERT_EQ(dlg.SaveAs(0, nullptr, kFilters), 1);
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/a.deu"}));
  const auto boxes = user.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "The directory does not exist:\n" + dir + "/nowhere");
  EXPECT_EQ(boxes[1].text, dir + "/a.deu already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[1].caption, "Save As");  // no title given: the form's own
  EXPECT_EQ(boxes[1].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

  // No box answer is queued, since a name not yet on disk raises no question. The unquoted blank
  // stays part of the one name.
  win::ScriptNextDialog(DialogScript().Fill(dusmora::kFileNameEdit, "new file.deu").Click(IDOK));
  ASSERT_EQ(dlg.SaveAs(0, "Save Word Count Results", kFilters), 1);
  EXPECT_EQ(dlg.GetNames(), (V{dir + "/new file.deu"}));
  EXPECT_FALSE(fs::exists(dir + "/new file.deu"));  // choosing makes no file
}

TEST_F(FileDialogs, TheReadOnlyBoxShowsWithItsOptionBitAndComesBack) {
  ct_FileDlg dlg(1, dusmora::kFileDlgReadOnlyBox);
  dlg.SetStartName(dir.c_str());
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_TRUE(Control(d, dusmora::kReadOnlyBox).visible);
                              EXPECT_EQ(Control(d, dusmora::kReadOnlyBox).check, BST_UNCHECKED);
                            })
                            .Check(dusmora::kReadOnlyBox)
                            .Choose(dusmora::kFileList, "a.deu")
                            .Click(IDOK));
  ASSERT_EQ(dlg.Open(0, "Open", kFilters), 1);
  EXPECT_TRUE(dlg.GetReadOnly());
}

TEST_F(FileDialogs, ChooseDirTakesATypedOrTheShownDirectoryAndCancelGivesNone) {
  ct_FileDlg dlg(0, 0);
  dlg.SetTitle("Select Working Directory");
  // The start name may end in a pattern; its directory part is what the dialog shows.
  dlg.SetStartName((dir + "/*.*").c_str());
  // Answers the box for "nothing here", which is no directory and so leaves the dialog open for
  // the next try.
  user.AnswerNextBox(IDOK);
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_EQ(win::ReadDialog(d).caption, "Select Working Directory");
                              EXPECT_EQ(Items(d, dusmora::kDirList), (V{"[..]", "[sub]"}));
                            })
                            .Fill(dusmora::kFileNameEdit, "nothing here")
                            .Click(IDOK)
                            .Fill(dusmora::kFileNameEdit, "sub")
                            .Click(IDOK));
  const char* chosen = dlg.ChooseDir(0);
  ASSERT_NE(chosen, nullptr);
  // Wrapped in a string because comparing two char pointers would compare addresses.
  EXPECT_EQ(std::string(chosen), dir + "/sub");
  EXPECT_EQ(user.Boxes().size(), 1u);

  win::ScriptNextDialog(DialogScript().Click(IDOK));  // nothing typed: the directory shown
  chosen = dlg.ChooseDir(0);
  ASSERT_NE(chosen, nullptr);
  // The run before ended in sub, and this one starts there, so a bare OK gives sub and not dir.
  EXPECT_EQ(std::string(chosen), dir + "/sub");
  win::ScriptNextDialog(DialogScript().Click(IDCANCEL));
  EXPECT_EQ(dlg.ChooseDir(0), nullptr);
}

TEST_F(FileDialogs, TheDialogSpeaksTheInterfaceLanguage) {
  struct Case {
    int16_t base;
    const char* caption;
    const char* cancel;
  };
  // The German caption is split in two literals because a hex escape takes in all hex digits that
  // follow, and the f of "ffnen" is one.
  for (const Case& c : {Case{0, "\xD6" "ffnen", "Abbrechen"}, Case{1000, "Open", "Cancel"}, Case{2000, "Ouvrir", "Annuler"}}) {
    win::SetLanguageBase(c.base);
    ct_FileDlg dlg(0, 0);
    dlg.SetStartName(dir.c_str());
    // Filled while the dialog is open and compared after it has closed.
    std::string caption, cancel;
    win::ScriptNextDialog(DialogScript()
                              .Look([&](HWND d) {
                                caption = win::ReadDialog(d).caption;
                                cancel = Control(d, IDCANCEL).text;
                              })
                              .Click(IDCANCEL));
    dlg.Open(0, "", kFilters);
    EXPECT_EQ(caption, c.caption) << c.base;
    EXPECT_EQ(cancel, c.cancel) << c.base;
  }
}

TEST_F(FileDialogs, AScriptedAnswerStandsInForTheDialog) {
  ct_FileDlg dlg(1, 0);
  dusmora::FileDialogAnswer answer;
  answer.ok = true;
  answer.names = {"/data/a b.deu", "/data/c.deu"};
  answer.filterIndex = 3;
  dusmora::ScriptNextFileDialog(answer);
  // A default answer stands for a cancelled dialog: the second Open returns 0. Answers are used in
  // the order they were queued.
  dusmora::ScriptNextFileDialog(dusmora::FileDialogAnswer{});
  ASSERT_EQ(dlg.Open(0, "Open", kFilters), 1);
  EXPECT_EQ(dlg.GetNames(), answer.names);
  EXPECT_EQ(dlg.GetFilterIndex(), 3);
  // Taken from the names in the answer.
  EXPECT_EQ(dlg.GetDirectory(), "/data");
  EXPECT_EQ(dlg.Open(0, "Open", kFilters), 0);
  // No window was opened for either call.
  EXPECT_TRUE(win::DialogsSeen().empty());
  EXPECT_EQ(dusmora::PendingFileDialogAnswers(), 0u);
}

TEST(FilterLists, PairsUpToTheDoubleNul) {
  using P = std::vector<std::pair<std::string, std::string>>;
  // The array is passed as a pointer without its length, so the double NUL is the only mark of the
  // end.
  EXPECT_EQ(dusmora::ParseFilterList(kFilters),
            (P{{"Source Files (*.deu)", "*.deu"}, {"Target Files (*.eng)", "*.eng"}, {"All Files (*.*)", "*.*"}}));
  // Several patterns under one label stay a single string; the semicolon is not split here.
  EXPECT_EQ(dusmora::ParseFilterList("Texts\0*.txt;*.asc\0\0"), (P{{"Texts", "*.txt;*.asc"}}));
  // A label without a pattern makes no pair and is dropped.
  EXPECT_EQ(dusmora::ParseFilterList("Lonely\0\0"), P{});
  EXPECT_EQ(dusmora::ParseFilterList(""), P{});
  EXPECT_EQ(dusmora::ParseFilterList(nullptr), P{});
}

TEST_F(FileDialogs, ThePictureOfTheOpenDialog) {
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
  // Has to outlive Open, since the Look step reads the picture from it.
  auto look = std::make_unique<screentest::HeadlessScreen>(600, 330, gdi::FontDevice::FreeType);
  // A fixed directory name keeps the picture the same from run to run.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  ct_FileDlg dlg(1, dusmora::kFileDlgReadOnlyBox);
  dlg.SetStartName("./");
  win::ScriptNextDialog(DialogScript()
                            .Choose(dusmora::kFileList, "b.deu")
                            .Look([&](HWND d) {
                              SetDlgItemText(d, dusmora::kDirText, "/home/translator/project");
                              // Lets the waiting messages run, so that the replaced directory text
                              // is painted before the comparison.
                              win::RunPending();
                              EXPECT_TRUE(goldentest::MatchesGolden(
                                  look->Screen(), goldentest::GoldenPath(__FILE__, "file_dialog.png"),
                                  goldentest::Tolerance{48, 30}));
                            })
                            .Click(IDCANCEL));
  dlg.Open(0, "Open Language Pair", kFilters);
  // TearDown removes dir, so the process must not be left standing in it.
  fs::current_path(before);
}

}  // namespace
