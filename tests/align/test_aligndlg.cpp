// The alignment options dialog driven by the scripted user on the program's
// own resources: what align.ini holds reaches both pages, OK and Save store
// both pages, Save writes the option keys back and leaves the rest of the
// file, Cancel changes nothing, a probability the settings could not take
// is refused with the page's message, and the coefficient labels follow
// their bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "align/aligndlg.h"
#include "align_test_support.h"
#include "golden_compare.h"
#include "headless_screen.h"
#include "internal_error.h"
#include "platform/dusmora/paths.h"
#include "platform/owl/application.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/tabstrip.h"

namespace {

using aligntest::ReadFile;
using aligntest::WriteFile;
using win::DialogScript;

// Drives the modal dialog with steps queued beforehand, because Execute does not return until the
// script has closed it. A typical test writes align.ini into its own folder, builds
// ct_AlignDialog, which loads the global settings table unless it is already loaded, queues a
// script and calls Execute. Checks inside Look see the live controls; checks after Execute see the
// table and the file, which is how OK, Save and Cancel are told apart. The fixture points the
// program path at the test's folder and puts the shared state back afterwards.
constexpr char kIni[] =
    "; kept as written\n"
    "[Confirmation]\nProbability=45\nAllSteps=0\nJoin=1\nMove=0\n\n"
    "[Options]\nEnableDict=0\nUseVandelixDict=0\nEnableMove=1\nAccStat=0\nUseStat=1\n\n"
    "[LCoeff]\nEquals=30\nTranslations=50\nWordsNum=20\nByteCount=15\n\n"
    "[GroupImportance]\nType1=100\nType2=100\nType3=80\nType4=60\nType5=100\nType6=100\nType7=100\nType8=100\n\n"
    "[CodeWords - HTML]\np=80 0 1\n";

class AlignDialog : public aligntest::AlignTest {
 protected:
  void SetUp() override {
    // Must come first: the base class creates the folder in dir, and the program path below and
    // Ini() are both built from it.
    AlignTest::SetUp();
    win::ResetDialogScripts();
    // A script that cannot go on becomes a test failure that names the place.
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    win::UseProgramResources();
    win::SetLanguageBase(1000);
    // The dialog is given no file name, only the program path leads it to align.ini, so this has
    // to be set before a test constructs one.
    GetPaths().SetProgramPath(dir.c_str());
    app = std::make_unique<TApplication>("Test", 1, 0, "", SW_SHOW);
  }
  void TearDown() override {
    // Roughly the reverse of SetUp: the application goes before the state it was started on, and
    // the base class comes last because it deletes the folder.
    app.reset();
    win::SetLanguageBase(0);
    win::ResetDialogScripts();
    GetPaths().Init();
    AlignTest::TearDown();
  }
  std::string Ini() const { return dir + "align.ini"; }

  // Asks the strip where the tab lies and clicks its middle, so the tests do not depend on the
  // widths of the tab titles. The ASSERT leaves this helper only, not the calling test.
  static void ClickTab(HWND dialog, int index) {
    HWND strip = GetDlgItem(dialog, ct_TabDialog::kStripId);
    RECT r{};
    // The message carries its pointer as a token from the loan, so the loan has to live until
    // SendMessage has filled r.
    win::PointerLoan loan(&r);
    ASSERT_TRUE(SendMessage(strip, TSM_GETITEMRECT, static_cast<WPARAM>(index), loan.Token()));
    win::ScriptedUser().Click(strip, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The page (a child dialog) that holds the control.
  static HWND PageOf(HWND dialog, int controlId) {
    // Walks the direct children in sibling order without asking whether they are visible, so
    // controls on the page behind can be read as well. Gives 0 when no page has the control.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (win::IsDialog(c) && GetDlgItem(c, controlId)) return c;
    return 0;
  }
  static std::string TextOf(HWND dialog, int id) {
    // Zeroed first, so the result is an empty string if nothing is written into it; longer texts
    // are cut at 63 characters.
    char text[64] = {};
    GetDlgItemText(PageOf(dialog, id), id, text, sizeof text);
    return text;
  }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(PageOf(dialog, id), id) == BST_CHECKED; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(PageOf(dialog, id), id)) != 0; }
  static int Position(HWND dialog, int bar) { return GetScrollPos(GetDlgItem(PageOf(dialog, bar), bar), SB_CTL); }
  // Clicks a horizontal bar at a fraction of its width (0: its left arrow).
  static void ClickBar(HWND dialog, int bar, double at) {
    HWND h = GetDlgItem(PageOf(dialog, bar), bar);
    RECT r{};
    GetClientRect(h, &r);
    // The left arrow begins at x 0, so 2 lies on it. A fraction gives a point along the bar: 0.85
    // of a bar 200 wide is x 170, which is on the shaft as long as the thumb stands further left.
    const int x = at <= 0 ? 2 : static_cast<int>(r.right * at);
    win::ScriptedUser().Click(h, x, r.bottom / 2);
  }

  std::unique_ptr<TApplication> app{};
  // Queues answers to message boxes and lists the boxes shown. The static helpers have no fixture
  // object and click through temporaries of the same class.
  win::ScriptedUser user{};
};

// 'O' opens the dialog with the options page in front, 'C' with the coefficients page. The script
// changes one value on each page before it cancels, so a page that wrote straight into the
// settings would be caught.
TEST_F(AlignDialog, TheFileReachesBothPagesAndCancelLeavesFileAndSettings) {
  WriteFile(Ini(), kIni);
  ct_AlignDialog dlg(nullptr, 'O');
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_FALSE(Checked(d, 136));
                              EXPECT_TRUE(Checked(d, 135));
                              EXPECT_EQ(TextOf(d, 130), "45");
                              EXPECT_TRUE(Enabled(d, 130));
                              EXPECT_TRUE(Checked(d, 131));
                              EXPECT_FALSE(Checked(d, 132));
                              EXPECT_FALSE(Checked(d, 133));
                              EXPECT_TRUE(Checked(d, 134));
                              EXPECT_TRUE(Checked(d, 138));
                              EXPECT_TRUE(IsWindowVisible(PageOf(d, 130)));
                              EXPECT_FALSE(IsWindowVisible(PageOf(d, 224)));
                            })
                            .Look([](HWND d) { ClickTab(d, 1); })
                            .Look([&](HWND d) {
                              EXPECT_TRUE(IsWindowVisible(PageOf(d, 224)));
                              EXPECT_EQ(Position(d, 219), 100);
                              EXPECT_EQ(Position(d, 212), 80);
                              EXPECT_EQ(TextOf(d, 213), "80");
                              EXPECT_EQ(TextOf(d, 211), "60");
                              EXPECT_EQ(TextOf(d, 200), "30");
                              EXPECT_EQ(TextOf(d, 217), "15");
                            })
                            .Look([](HWND d) { ClickBar(d, 224, 0); })
                            .Look([](HWND d) { ClickTab(d, 0); })
                            .Check(131, false)
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  const ct_AlignTable& t = GetAlignTable();
  // The script had cleared box 131, which is Join, and moved Equals from 30 to 29; both must be
  // gone after Cancel.
  EXPECT_EQ(t.Options().Join, 1);
  EXPECT_EQ(t.Equals(), 30);
  EXPECT_EQ(t.Probability(), 45);
  // Compared as a whole, so even a rewrite with the same values but another layout would fail.
  EXPECT_EQ(ReadFile(Ini()), kIni);
}

// Starts on the coefficients page, takes its defaults, then changes the options page, so that one
// Save has to collect values from the page in front and the one behind it.
TEST_F(AlignDialog, SaveWritesTheChangedOptionsOfBothPagesAndKeepsTheRestOfTheFile) {
  WriteFile(Ini(), kIni);
  ct_AlignDialog dlg(nullptr, 'C');
  win::ScriptNextDialog(DialogScript()
                            .Click(ct_AlignCoeffPage::kDefault)
                            .Look([&](HWND d) {
                              EXPECT_EQ(TextOf(d, 213), "100");
                              EXPECT_EQ(TextOf(d, 200), "50");
                              EXPECT_EQ(TextOf(d, 217), "10");
                            })
                            .Look([](HWND d) { ClickTab(d, 0); })
                            .Check(131, false)
                            .Check(136)
                            .Look([&](HWND d) { EXPECT_FALSE(Enabled(d, 130)); })
                            .Click(ct_AlignDialog::kSave)
                            .Look([&](HWND d) {
                              EXPECT_TRUE(IsWindowVisible(d));  // Save leaves the dialog open
                              EXPECT_FALSE(Checked(d, 131));
                            })
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  const std::string saved = ReadFile(Ini());
  // The line break at the end of each text pins the whole value: ByteCount=10 cannot be satisfied
  // by ByteCount=100. Probability stays 45 although its field was disabled when Save was clicked,
  // and the remark and the code word show that foreign lines survive.
  for (const char* line : {"AllSteps=1\n", "Join=0\n", "Probability=45\n", "EnableMove=1\n", "Equals=50\n",
                           "ByteCount=10\n", "Type3=100\n", "Type4=100\n", "; kept as written\n", "p=80 0 1\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  // Save then Cancel: what Save stored stays in memory too.
  const ct_AlignTable& t = GetAlignTable();
  // The dialog was closed with Cancel, yet Join is 0: Cancel drops what was changed since the last
  // Save, not what Save has stored.
  EXPECT_EQ(t.Options().Join, 0);
  EXPECT_EQ(t.Options().AllSteps, 1);
  EXPECT_EQ(t.GroupImportance(3), 100);
  // And a fresh read of the file gives the same.
  ct_AlignTable again;
  // A second table, so the values can come only from the file and not from what the dialog left in
  // the global one.
  ASSERT_EQ(again.LoadOptions(Ini()), 1);
  EXPECT_EQ(again.Options().Join, 0);
  // The file now holds AllSteps=1 next to Probability=45, and the threshold still reads as 0.
  EXPECT_EQ(again.Options().ConfirmBelow, 0);
  EXPECT_EQ(again.ByteCount(), 10);
}

TEST_F(AlignDialog, OkChangesTheSettingsForTheRunOnlyAndTheFileIsReadOnce) {
  WriteFile(Ini(), kIni);
  {
    // The block ends the first dialog's life before the second is opened, so the 70 seen later can
    // have come only through the settings table.
    ct_AlignDialog dlg(nullptr, 'O');
    win::ScriptNextDialog(DialogScript().Fill(130, "70").Check(137).Click(IDOK));
    EXPECT_EQ(dlg.Execute(), IDOK);
  }
  EXPECT_EQ(ReadFile(Ini()), kIni);
  EXPECT_EQ(GetAlignTable().Probability(), 70);
  EXPECT_EQ(GetAlignTable().Options().AccStat, 1);
  // The file changes under the program: the second dialog, as the frame's
  // command opens it, shows what OK left.
  WriteFile(Ini(), "[Confirmation]\nProbability=10\n");
  // The file now says 10. Seeing 70 here shows that the second dialog took the loaded settings and
  // did not read the file again.
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_EQ(TextOf(d, 130), "70");
                              EXPECT_TRUE(Checked(d, 137));
                            })
                            .Click(IDCANCEL));
  RunAlignDialog(nullptr, 'O');
  // The checks for the second dialog sit inside its script. If the dialog had never opened they
  // would not have run, and this count is what would reveal it.
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
}

// Takes both ways of storing through a refusal: 150 is stopped at OK, 6a at Save, and 75 is then
// accepted. The first refusal is provoked from the other page, so the dialog has to bring the
// options page forward and put the focus in the field.
TEST_F(AlignDialog, AProbabilityTheSettingsCannotTakeIsRefusedWithThePagesMessage) {
  WriteFile(Ini(), kIni);
  ct_AlignDialog dlg(nullptr, 'O');
  std::vector<std::string> seenWhileOpen;
  win::ScriptNextDialog(DialogScript()
                            .Fill(130, "150")
                            .Look([](HWND d) { ClickTab(d, 1); })
                            .Click(IDOK)  // the coefficients page's OK
                            .Look([&](HWND d) {
                              EXPECT_TRUE(IsWindowVisible(d));
                              EXPECT_TRUE(IsWindowVisible(PageOf(d, 130)));  // the page to mend is in front
                              EXPECT_EQ(GetDlgCtrlID(GetFocus()), 130);
                            })
                            .Fill(130, "6a")
                            .Click(ct_AlignDialog::kSave)
                            .Fill(130, "75")
                            .Click(IDOK));
  // Both answers are queued before Execute, because the boxes appear while it is still running.
  user.AnswerNextBox(IDOK);
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(dlg.Execute(), IDOK);
  const std::vector<win::BoxShown> boxes = user.Boxes();
  // Exactly two boxes: one for each refused value and none for the 75 that was taken. ASSERT,
  // since the loop would otherwise pass on an empty list.
  ASSERT_EQ(boxes.size(), 2u);
  for (const win::BoxShown& b : boxes) {
    EXPECT_EQ(b.text, "The probability must be a number from 0 to 100.");
    EXPECT_EQ(b.caption, "Alignment");
  }
  EXPECT_EQ(ReadFile(Ini()), kIni);  // the refused Save wrote nothing
  EXPECT_EQ(GetAlignTable().Probability(), 75);
}

// Needs no fixture, as the rule works on the text alone: digits with a value from 0 to 100. Spaces
// around the number and leading zeros are accepted, so " 60 " and "007" pass, while a sign, a
// letter or a space between digits makes "+5", "5x" and "5 0" fail.
TEST(AlignDialogText, WhatCountsAsAProbability) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case c : {Case{"0", true}, Case{"100", true}, Case{" 60 ", true}, Case{"007", true},
                       Case{"101", false}, Case{"", false}, Case{"  ", false}, Case{"-1", false},
                       Case{"+5", false}, Case{"5x", false}, Case{"99999", false}, Case{"5 0", false}})
    EXPECT_EQ(align_dialog::IsProbabilityText(c.text), c.ok) << '"' << c.text << '"';
}

// An arrow moves a bar by 1 and a click on the shaft by 10, so Equals goes from 30 to 29 and
// ByteCount from 15 to 25.
TEST_F(AlignDialog, TheLabelsFollowTheirBarsByOneAndByTen) {
  WriteFile(Ini(), kIni);
  ct_AlignDialog dlg(nullptr, 'C');
  win::ScriptNextDialog(DialogScript()
                            .Look([](HWND d) { ClickBar(d, 224, 0); })  // Equals 30: left arrow
                            .Look([&](HWND d) {
                              EXPECT_EQ(Position(d, 224), 29);
                              EXPECT_EQ(TextOf(d, 200), "29");
                            })
                            .Look([](HWND d) { ClickBar(d, 221, 0.85); })  // ByteCount 15: the shaft right of the thumb
                            .Look([&](HWND d) {
                              EXPECT_EQ(Position(d, 221), 25);
                              EXPECT_EQ(TextOf(d, 217), "25");
                              EXPECT_EQ(TextOf(d, 200), "29");  // the other labels stay
                            })
                            .Click(IDOK));
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(GetAlignTable().Equals(), 29);
  EXPECT_EQ(GetAlignTable().ByteCount(), 25);
  // Type3 was not touched and keeps the file's 80, so OK stored the moved bars without disturbing
  // the rest.
  EXPECT_EQ(GetAlignTable().GroupImportance(3), 80);
}

TEST_F(AlignDialog, AWeightAboveItsBarsRangeIsShownAndKeptAsTheFileHasIt) {
  std::string ini = kIni;
  // 11 is the length of "WordsNum=20"; the line break behind it stays, so the ini text keeps its
  // form.
  ini.replace(ini.find("WordsNum=20"), 11, "WordsNum=150");
  WriteFile(Ini(), ini);
  ct_AlignDialog dlg(nullptr, 'C');
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              // 150 lies above the usual end of 99 for these weights. The bar has
                              // to be widened to hold it, or an OK without any change would store
                              // a smaller weight than the file has.
                              EXPECT_EQ(TextOf(d, 216), "150");
                              EXPECT_EQ(Position(d, 222), 150);
                            })
                            .Click(IDOK));
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(GetAlignTable().WordsNum(), 150);
  EXPECT_EQ(dlg.CoeffsBuffer().a_Bars[8].high, 99);  // the others keep their range
}

TEST_F(AlignDialog, SettingsThatCouldNotBeReadAreNeverSavedOverTheFile) {
  std::string ini = kIni;
  ini.replace(ini.find("WordsNum=20"), 11, "WordsNum=900");
  WriteFile(Ini(), ini);
  // Queued before the dialog is built, because the constructor already loads the file and shows
  // this box for the 900.
  user.AnswerNextBox(IDOK);  // "Coefficient is out of range"
  ct_AlignDialog dlg(nullptr, 'O');
  EXPECT_FALSE(GetAlignTable().IsLoaded());
  // With nothing loaded, Save answers with a box that names align.ini and writes nothing;
  // otherwise the user's file would be replaced by values that never came from it.
  win::ScriptNextDialog(DialogScript().Click(ct_AlignDialog::kSave).Click(IDCANCEL));
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  const std::vector<win::BoxShown> boxes = user.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Coefficient is out of range");
  EXPECT_NE(boxes[1].text.find("align.ini"), std::string::npos) << boxes[1].text;
  // The faulty 900 is still there, so the user can correct it by hand.
  EXPECT_EQ(ReadFile(Ini()), ini);
}

// No file is written here. Box 136 starts checked and keeps the probability field disabled though
// it shows 60; choosing 135 enables the field and going back to 136 disables it.
TEST_F(AlignDialog, AMissingFileGivesTheDefaults) {
  ct_AlignDialog dlg(nullptr, 'O');
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_TRUE(Checked(d, 136));
                              EXPECT_FALSE(Enabled(d, 130));
                              EXPECT_EQ(TextOf(d, 130), "60");
                              EXPECT_TRUE(Checked(d, 133));
                            })
                            .Check(135)
                            .Look([&](HWND d) { EXPECT_TRUE(Enabled(d, 130)); })
                            .Check(136)
                            .Look([&](HWND d) { EXPECT_FALSE(Enabled(d, 130)); })
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  // A missing file counts as loaded, unlike one with a value that was refused.
  EXPECT_TRUE(GetAlignTable().IsLoaded());
}

TEST_F(AlignDialog, ThePicturesOfBothPages) {
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
  WriteFile(Ini(), kIni);
  // The screen has to exist before the dialog is drawn, as the pictures are taken from it.
  auto look = std::make_unique<screentest::HeadlessScreen>(640, 400, gdi::FontDevice::FreeType);
  ct_AlignDialog dlg(nullptr, 'O');
  auto picture = [&](const char* name) {
    // The returned step runs later, inside Execute, when this call is long over: name is therefore
    // copied, while look belongs to the test and outlives the script.
    return [&look, name](HWND) {
      // Lets waiting work such as painting finish, so the comparison sees the finished page.
      win::RunPending();
      EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, name),
                                            goldentest::Tolerance{48, 30}));
    };
  };
  win::ScriptNextDialog(DialogScript()
                            .Look(picture("align_options.png"))
                            .Look([](HWND d) { ClickTab(d, 1); })
                            .Look(picture("align_coefficients.png"))
                            .Click(IDCANCEL));
  dlg.Execute();
}

// The page is built with a null parent and a valid buffer, so the internal error can only be about
// the parent.
TEST(AlignDialogChecks, ACoefficientsPageWithoutADialogIsAnInternalError) {
  ct_AlignCoeffs buffer;
  EXPECT_INTERNAL_ERROR(ct_AlignCoeffPage(nullptr, &buffer), "COEFF65");
}

}  // namespace
