// The shell's small dialogs, driven by the scripted user: About, the print
// options, the word count and the choice of a document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents.h"
#include "app/shell_dialogs.h"
#include "engine/view_test_helpers.h"
#include "headless_screen.h"
#include "platform/dusmora/filedlg.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/printer.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/owl_test_support.h"
#include "platform/render/surface.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

namespace fs = std::filesystem;

// Text is rebuilt only when there are two commas or more: the part before the first, the caller's
// joining word with its blanks, then the part after the last. "A,b,c,d" with " sur " thus drops
// "b,c" and gives "A sur d".
TEST(PrinterLine, DeviceAtPortWhenTheDriverStandsBetween) {
  struct Case {
    const char* device;
    const char* at;
    const char* shown;
  } cases[] = {
      {"Laser,PCL5,LPT1:", " at ", "Laser at LPT1:"},
      {"Laser,PCL5,LPT1:", " an ", "Laser an LPT1:"},
      {"Laser,LPT1:", " at ", "Laser,LPT1:"},  // one comma: as it is
      {"Laser", " at ", "Laser"},
      {"A,b,c,d", " sur ", "A sur d"},  // the driver part runs to the last comma
      {"PDF file,cairo,/tmp/out.pdf", " at ", "PDF file at /tmp/out.pdf"},
      {"", " at ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::PrinterLine(c.device, c.at), c.shown) << c.device;
}

// Zero stands for "not a segment number", so a caller needs no second result. Blanks around the
// digits and leading zeros are accepted, anything else beside the digits is not. The last case
// shows that the range is checked on the full value: cut to 16 bits, 999999999 would read as
// 51711.
TEST(PrintRange, SegmentNumbersAsTyped) {
  struct Case {
    const char* typed;
    uint16_t value;
  } cases[] = {
      {"5", 5},      {"1", 1},        {" 12 ", 12}, {"65535", 65535}, {"000042", 42},
      {"0", 0},      {"", 0},         {"  ", 0},    {"-3", 0},        {"12a", 0},
      {"1 2", 0},    {"65536", 0},  // a 16-bit field would hold 0
      {"999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ReadSegmentNumber(c.typed), c.value) << '"' << c.typed << '"';
}

// A document that only has a name.
struct NamedDoc : ct_DocBase {
  explicit NamedDoc(std::string n) : name(std::move(n)) {}
  // The pointer leads into the member string, so it holds only while the document lives and its
  // name is unchanged.
  const char* GetName() const override { return name.c_str(); }
  std::string name;
};

// Gives each test a frame on a headless screen. Settings, paths, queued dialog scripts and file
// dialog answers are shared by the whole process, so they are set afresh before a test and put
// back after it. A test queues its script first and then calls Execute, which plays it.
class ShellDialogs : public owltest::OwlFrameTest {
 protected:
  void SetUp() override {
    OwlFrameTest::SetUp();
    // Pictures for a look are drawn with real fonts.
    const bool pictures = std::getenv("CORVANE_DIALOG_PICTURES") != nullptr;
    // The About test works out its centred position from this 800 by 600.
    screen = std::make_unique<screentest::HeadlessScreen>(
        800, 600, pictures ? gdi::FontDevice::FreeType : gdi::FontDevice::FixedMetric);
    win::ResetDialogScripts();
    dusmora::ResetFileDialogAnswers();
    win::UseProgramResources();
    GetSettings() = ct_Settings();  // English
    // The process number keeps test programs running side by side apart. Tests within one process
    // get the same name, so what an earlier one left is removed first.
    home = fs::temp_directory_path() / ("corvane_dialogs_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    GetPaths().SetProgramPath(home.c_str());
    GetPaths().SetPicturePath((std::string(CORVANE_SAMPLE_SETUP_DIR) + "/pictures").c_str());
    MakeFrame();
  }
  void TearDown() override {
    // The base class cleans up while the headless screen still exists; only then is the screen let
    // go.
    OwlFrameTest::TearDown();
    screen.reset();
    // A script that a failed test never used up would otherwise answer a dialog of the next test.
    win::ResetDialogScripts();
    dusmora::ResetFileDialogAnswers();
    GetPaths().SetPicturePath("");
    GetSettings() = ct_Settings();
    fs::remove_all(home);
  }
  // Adds a step that copies the dialog's state into out when the script reaches it, so its place
  // in the chain decides what is seen: after the steps before it, ahead of those that follow. The
  // step keeps a reference, so out must live until Execute has returned.
  static win::DialogScript& Seen(win::DialogScript& script, win::DialogSeen& out) {
    return script.Look([&out](HWND d) { out = win::ReadDialog(d); });
  }
  // With CORVANE_DIALOG_PICTURES=<folder>, the dialog as it shows now.
  win::DialogScript& Picture(win::DialogScript& script, const std::string& name) {
    // The step runs later, inside Execute, so the name is captured by value; the caller's string
    // may be gone by then.
    return script.Look([this, name](HWND d) {
      const char* folder = std::getenv("CORVANE_DIALOG_PICTURES");
      if (folder == nullptr) return;
      // Messages still waiting are handled first, so that the pixels read below show the effect of
      // the steps before.
      win::RunPending();
      RECT r{};
      GetWindowRect(d, &r);
      render::Surface shot(r.right - r.left, r.bottom - r.top);
      // Screen positions are shifted by the window's corner: in a dialog whose left edge is at
      // 200, screen column 200 becomes column 0 of the picture. Right and bottom lie just outside
      // the window, hence the strict comparisons.
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) shot.SetPixel(x - r.left, y - r.top, screen->Screen().Pixel(x, y));
      EXPECT_TRUE(shot.WritePng(std::string(folder) + "/" + name + ".png"));
    });
  }
  std::unique_ptr<screentest::HeadlessScreen> screen{};
  fs::path home{};
};

// ---- About ----

TEST_F(ShellDialogs, AboutShowsTheLogoCentredInItsOwnClass) {
  win::DialogSeen seen;
  RECT place{};
  char className[64] = "";
  bool logo = false;
  win::DialogScript script;
  // Place and class name can be asked for only while the window exists, so they are taken in a
  // step and checked after Execute.
  Seen(script, seen).Look([&](HWND d) {
    GetWindowRect(d, &place);
    GetClassName(d, className, sizeof className);
  });
  Picture(script, "about").Click(IDOK);
  win::ScriptNextDialog(script);
  ct_AboutDialog dialog(frame, static_cast<WORD>(kAboutDialog + 1000));
  EXPECT_EQ(dialog.Execute(), IDOK);
  logo = dialog.Logo().IsLoaded();
  EXPECT_EQ(seen.caption, "About CORVANE");
  EXPECT_STREQ(className, "Corvane_About");
  EXPECT_TRUE(logo);
  const int w = place.right - place.left, h = place.bottom - place.top;
  // A dialog 300 wide would start at (800 - 300) / 2 = 250. The tolerance of one pixel leaves room
  // for rounding with odd sizes.
  EXPECT_NEAR(place.left, (800 - w) / 2, 1);
  EXPECT_NEAR(place.top, (600 - h) / 2, 1);
}

TEST_F(ShellDialogs, AboutWithoutItsPictureStillOpens) {
  // The home folder was just made and holds no pictures, so the logo cannot be found. TearDown
  // clears this path again.
  GetPaths().SetPicturePath(home.c_str());
  win::ScriptNextDialog(win::DialogScript().Click(IDOK));
  ct_AboutDialog dialog(frame, static_cast<WORD>(kAboutDialog + 1000));
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_FALSE(dialog.Logo().IsLoaded());
}

// ---- print options ----

class PrintOptions : public ShellDialogs {
 protected:
  void SetUp() override {
    ShellDialogs::SetUp();
    dusmora::PrinterChoice choice;
    choice.kind = dusmora::PrinterKind::Queue;
    choice.queue = "laser";
    printer = std::make_unique<ct_Printer>();
    printer->SetChoice(choice);
  }
  // Queues the script, then runs the dialog to its end. The dialog gets the address of the local
  // copy of pair, so a change to it is lost on return. What OK stores is read from the settings
  // member instead.
  int Run(win::DialogScript script, int block, uint16_t pair, int several) {
    win::ScriptNextDialog(std::move(script));
    ct_PrintDialog dialog(frame, &settings, printer.get(), block, &pair, several);
    return dialog.Execute();
  }
  // Kept from one Run to the next within a test, so a second dialog opens with what the first one
  // stored, unless the test assigns fresh settings.
  ct_PrintSettings settings{};
  std::unique_ptr<ct_Printer> printer{};
};

// Block, pair and several say what the dialog can offer; range is the choice it opens with. The
// rows show that these decide which controls are enabled, while the stored values are shown in any
// case.
TEST_F(PrintOptions, SetUpShowsTheSettingsAndEnablesWhatApplies) {
  struct Case {
    int block;
    uint16_t pair;
    int several;
    uint16_t range;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 2}, {1, 0, 1, 1}, {0, 1, 0, 2}};
  for (const Case& c : cases) {
    settings = ct_PrintSettings();
    settings.u_Range = c.range;
    settings.u_SegmentPairs = 1;
    settings.u_From = 7;
    settings.u_To = 12;
    win::DialogSeen seen;
    win::DialogScript script;
    Seen(script, seen).Click(IDCANCEL);
    EXPECT_EQ(Run(script, c.block, c.pair, c.several), IDCANCEL);
    EXPECT_EQ(seen.caption, "Print");
    EXPECT_EQ(win::FindControl(seen, 120)->text, "laser at CUPS");
    EXPECT_EQ(win::FindControl(seen, 101)->check, 1);
    // The box stays ticked from u_SegmentPairs even in the rows without a pair; only its enabling
    // follows the argument.
    EXPECT_EQ(win::FindControl(seen, 101)->enabled, c.pair != 0);
    EXPECT_EQ(win::FindControl(seen, 102)->check, 0);
    EXPECT_EQ(win::FindControl(seen, 102)->enabled, c.several != 0);
    EXPECT_EQ(win::FindControl(seen, 112)->enabled, c.block != 0);
    // The three range buttons are numbered in the order of u_Range: 0 is 111, 1 is 112 and 2 is
    // 113.
    EXPECT_EQ(win::FindControl(seen, 111 + c.range)->check, 1);
    EXPECT_EQ(win::FindControl(seen, 116)->text, "7");
    EXPECT_EQ(win::FindControl(seen, 117)->text, "12");
    // The numbers 7 and 12 show for every range, but can be edited only with range 2.
    EXPECT_EQ(win::FindControl(seen, 116)->enabled, c.range == 2);
    EXPECT_EQ(win::FindControl(seen, 117)->enabled, c.range == 2);
  }
}

TEST_F(PrintOptions, TheSegmentsRangeEnablesItsEditsAndOkStoresIt) {
  win::DialogSeen chosen;
  win::DialogScript script;
  // The range button comes first because the two edits are enabled only once it is chosen; the
  // look that follows records this before they are filled.
  script.Check(113);
  Seen(script, chosen).Fill(116, "5").Fill(117, "40").Check(102, true);
  Picture(script, "print_options").Click(IDOK);
  EXPECT_EQ(Run(script, 1, 1, 1), IDOK);
  EXPECT_TRUE(win::FindControl(chosen, 116)->enabled);
  EXPECT_EQ(settings.u_Range, 2);
  EXPECT_EQ(settings.u_From, 5);
  EXPECT_EQ(settings.u_To, 40);
  EXPECT_EQ(settings.u_PageNumberingPerFile, 1);
  // Box 101 was not touched, so the value from the fresh settings comes back unchanged.
  EXPECT_EQ(settings.u_SegmentPairs, 0);

  // Back to All: the edits go grey, the numbers are kept as they were.
  win::DialogSeen all;
  win::DialogScript back;
  back.Check(111);
  Seen(back, all).Check(101, true).Click(IDOK);
  EXPECT_EQ(Run(back, 1, 1, 1), IDOK);
  EXPECT_FALSE(win::FindControl(all, 116)->enabled);
  EXPECT_EQ(settings.u_Range, 0);
  EXPECT_EQ(settings.u_From, 5);
  EXPECT_EQ(settings.u_SegmentPairs, 1);
}

// The lower number is good and only the upper one is bad, yet u_Range and u_From also keep their
// defaults: a refused OK stores nothing, not even the valid part.
TEST_F(PrintOptions, OkStaysWhileARangeNumberIsNotASegment) {
  for (const char* to : {"0", "", "x", "65536"}) {
    settings = ct_PrintSettings();
    win::DialogScript script;
    script.Check(113).Fill(116, "5").Fill(117, to).Click(IDOK);
    win::DialogSeen still;
    Seen(script, still).Click(IDCANCEL);  // OK was refused: the dialog still shows
    // Had OK been accepted, the dialog would have ended with IDOK; IDCANCEL shows that the script
    // got as far as its last step.
    EXPECT_EQ(Run(script, 0, 1, 0), IDCANCEL) << to;
    EXPECT_EQ(win::FindControl(still, 117)->text, to);
    EXPECT_EQ(settings.u_Range, 0) << to;
    EXPECT_EQ(settings.u_From, 1) << to;
    EXPECT_EQ(settings.u_To, 1) << to;
  }
}

TEST_F(PrintOptions, ThePrinterLineSpeaksTheInterfaceLanguage) {
  // Must be set before the dialog is made, as both the caption and the joining word in the printer
  // line depend on it. The fixture restores English afterwards.
  GetSettings().i_UiBase = dusmora::kUiGerman;
  win::DialogSeen seen;
  win::DialogScript script;
  Seen(script, seen).Click(IDCANCEL);
  EXPECT_EQ(Run(script, 0, 0, 0), IDCANCEL);
  EXPECT_EQ(seen.caption, "Drucken");
  EXPECT_EQ(win::FindControl(seen, 120)->text, "laser an CUPS");
}

// ---- word count ----

class WordCount : public ShellDialogs {
 protected:
  // A text of one segment per line in the given main script.
  static std::unique_ptr<ct_TxtRows> Text(const std::vector<std::string>& lines, int16_t script) {
    auto text = std::make_unique<ct_TxtRows>("count.txt", 0, 1, 1, script, 0);
    // With line markers, the newline added to each string below ends a segment, so the segment
    // numbers follow the order of the strings, from 1.
    txttest::Prepare(*text, engine::MarkerKind::kLine);
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    txttest::Fill(*text, bytes);
    viewtest::LayOutAfresh(*text);
    return text;
  }
  // The numbers the dialog shows in 110-117 and 120-127.
  std::vector<std::string> Run(ct_Views& view, ct_WordCount* counts = nullptr) {
    // Shows the dialog once, closes it with Cancel and returns the sixteen texts in the order of
    // the ids below. Counts is optional and receives the numbers behind the texts.
    win::DialogSeen seen;
    win::DialogScript script;
    Seen(script, seen);
    Picture(script, "word_count").Click(IDCANCEL);
    win::ScriptNextDialog(script);
    ct_WordCountDialog dialog(frame, static_cast<WORD>(kWordCountDialog + 1000), &view);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    if (counts != nullptr) *counts = dialog.Counts();
    std::vector<std::string> shown;
    for (int id : {110, 111, 112, 113, 114, 115, 116, 117, 120, 121, 122, 123, 124, 125, 126, 127})
      shown.push_back(win::FindControl(seen, id)->text);
    EXPECT_TRUE(win::FindControl(seen, 102)->enabled);
    return shown;
  }
};

// Shown: "one two" (6 characters, 2 words), "three" (5, 1), "four" (4, 1);
// the double-byte text: two characters of its script and "x" (3, 3).
TEST_F(WordCount, CountsTheShownSegmentsOfEveryTextInItsOwnScript) {
  auto a = Text({"one two", "three", "hidden words here", "four"}, 0);
  auto b = Text({"\x88\xA0\x88\xA1 x"}, 1);
  // Takes "hidden words here" out of the view. Counted, it would add 15 characters and 3 words,
  // making 33 and 10 instead of the 18 and 7 expected below.
  a->HideSeg(3);
  ct_Views view(a.get());
  view.Add(b.get());
  ct_WordCount counts;
  const std::vector<std::string> shown = Run(view, &counts);
  EXPECT_EQ(counts.au_Counts[dusmora::kCharsTotal], 18u);
  EXPECT_EQ(counts.au_Counts[dusmora::kWordsTotal], 7u);
  // The fields in their order: not, partially, completely, total; no tags
  // here, so with tags reads the same.
  const std::vector<std::string> expected = {"18", "0", "0", "18", "7", "0", "0", "7",
                                             "18", "0", "0", "18", "7", "0", "0", "7"};
  EXPECT_EQ(shown, expected);
}

TEST_F(WordCount, TheFieldsReadTheirCounters) {
  auto a = Text({"alpha beta"}, 0);
  ct_Views view(a.get());
  ct_WordCount counts;
  const std::vector<std::string> shown = Run(view, &counts);
  const std::vector<int>& fields = app::WordCountFields();
  // The loop uses one index for both lists, so it may run only if they have the same length.
  ASSERT_EQ(fields.size(), shown.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(shown[i], std::to_string(counts.au_Counts[fields[i]])) << i;
  // The sixteen fields come in fours: characters, words, then both again with tags. The total is
  // the last of each four, hence index 3 for the characters and 15 for the words with tags.
  EXPECT_EQ(fields[3], dusmora::kCharsTotal);
  EXPECT_EQ(fields[15], dusmora::kWordsTotalTags);
}

TEST_F(WordCount, SaveWritesTheLogAndTheDialogStays) {
  auto a = Text({"alpha beta"}, 0);
  ct_Views view(a.get());
  const std::string log = (home / "count.log").string();
  // Button 102 asks for a file name in a dialog of its own, so that answer has to be queued before
  // the word count dialog runs.
  dusmora::ScriptNextFileDialog({true, {log}, 1, false});
  // The second click is needed because saving leaves the dialog open; the result is therefore
  // IDCANCEL although the log was written.
  win::ScriptNextDialog(win::DialogScript().Click(102).Click(IDCANCEL));
  ct_WordCountDialog dialog(frame, static_cast<WORD>(kWordCountDialog + 1000), &view);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_TRUE(fs::exists(log));
  EXPECT_GT(fs::file_size(log), 0u);
}

// ---- the choice of a document ----

class SelectDocs : public ShellDialogs {
 protected:
  // The list points at the fixture's own members and owns nothing. Its order gives the list box
  // positions: a is 0, b is 1, c is 2.
  std::vector<ct_DocBase*> Docs() { return {&a, &b, &c}; }
  NamedDoc a{"/texts/REPORT.DEU"}, b{"/texts/a/much/longer/path/to/the/MANUAL.DEU"}, c{"/texts/LETTER.DEU"};
};

TEST_F(SelectDocs, ListsTheNamesWithTheCurrentSelectedAndReturnsTheChoice) {
  // Works both ways: the dialog selects this document when it opens, here b at position 1, and OK
  // replaces it with the chosen one.
  ct_DocBase* current = &b;
  win::DialogSeen seen;
  LRESULT extent = 0;
  win::DialogScript script;
  // The width has to be asked for while the list box exists; after Execute it is gone.
  Seen(script, seen).Look([&](HWND d) { extent = SendDlgItemMessage(d, 101, LB_GETHORIZONTALEXTENT, 0, 0); });
  Picture(script, "select_pair").Choose(101, "/texts/LETTER.DEU").Click(IDOK);
  win::ScriptNextDialog(script);
  ct_SelectPairDialog dialog(frame, Docs(), &current);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(seen.caption, "Select Language Pair");
  EXPECT_EQ(win::FindControl(seen, 101)->items, (std::vector<std::string>{a.name, b.name, c.name}));
  EXPECT_EQ(win::FindControl(seen, 101)->selected, 1);
  // The widest name and room beside it.
  EXPECT_GT(extent, 10);
  EXPECT_EQ(current, &c);
}

TEST_F(SelectDocs, OkWithoutASelectionStaysAndCancelKeepsTheCurrent) {
  NamedDoc other{"/elsewhere/NOTE.TXT"};
  ct_DocBase* current = &other;  // not in the list: nothing is selected
  win::DialogSeen seen;
  win::DialogScript script;
  // OK comes first and must have no effect. If it closed the dialog, Execute would return IDOK and
  // the Cancel step would never be reached.
  Seen(script, seen).Click(IDOK).Click(IDCANCEL);
  win::ScriptNextDialog(script);
  ct_SelectTextDialog dialog(frame, Docs(), &current);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(seen.caption, "Select Text");
  EXPECT_EQ(win::FindControl(seen, 101)->selected, -1);
  EXPECT_EQ(current, &other);
}

TEST_F(SelectDocs, ADoubleClickChooses) {
  ct_DocBase* current = &a;
  win::DialogScript script;
  // There is no click on OK in this script, so IDOK can come only from the double click. The
  // message is built in the 16-bit form, with the control id in wParam and the window and
  // notification code packed into lParam. It is posted, not sent, so it is handled after the step
  // has returned.
  script.Choose(101, b.name).Look([](HWND d) {
    PostMessage(d, WM_COMMAND, 101, MAKELONG(GetDlgItem(d, 101), LBN_DBLCLK));
  });
  win::ScriptNextDialog(script);
  ct_SelectPairDialog dialog(frame, Docs(), &current);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(current, &b);
}

}  // namespace
