// The printer object: a job through the PDF printer device read back with
// pdftotext, the cancel box, the error path, the hand-over to a queue
// through `lp` (a stub that records its arguments), and the set-up dialog.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "golden_compare.h"
#include "headless_screen.h"
#include "kelbrin/except.h"
#include "outside_test_support.h"
#include "platform/dusmora/printer.h"
#include "platform/win/gdi.h"

using outsidetest::ReadAll;
using outsidetest::WriteAll;

namespace {

// The shell's status is 0 only if both tools are found; the tests that read a PDF back are skipped
// otherwise.
bool HavePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

// Collects what the command prints until its end. The command goes through a shell, so callers put
// file names in single quotes. If it cannot be started the result is empty, and the caller's
// search for a text fails.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// GetPrinter() hands out one shared printer, so the fixture keeps its choice and gives it back
// afterwards. Each test starts with a PDF file in its own directory and a fresh owner window.
class Printer : public outsidetest::OutsideTest {
 protected:
  void SetUp() override {
    OutsideTest::SetUp();
    saved = GetPrinter().GetChoice();
    dusmora::PrinterChoice c;
    c.pdfPath = dir + "out.pdf";
    GetPrinter().SetChoice(c);
    owner = MakeOwner();
  }
  void TearDown() override {
    // Closes a box that a failed ASSERT left open; after a test that closed its own, this is a
    // second call and must do no harm.
    GetPrinter().CloseAbortDlg();
    GetPrinter().SetChoice(saved);
    dusmora::SetSpoolProgram("");
    OutsideTest::TearDown();
  }
  // A job of two pages, each with one line, as the text windows print.
  std::optional<int> PrintTwoPages(HDC dc) {
    // Printer errors are raised, not returned. CatchInt turns one into its code, and an empty
    // result means the whole job went through.
    return kb::CatchInt([&] {
      ct_Printer& p = GetPrinter();
      p.Escape(dc, STARTDOC, 7, "Corvane", nullptr);
      // A negative height asks for the size of the characters without the leading. 12 points at
      // 300 dots per inch are 12 * 300 / 72 = 50 pixels.
      HFONT font = CreateFont(-MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                              ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
      HGDIOBJ old = SelectObject(dc, font);
      TextOut(dc, 100, 100, "Erste Seite", 11);
      // NEWFRAME ends the page, so the next text lands on the second one.
      p.Escape(dc, NEWFRAME, 0, nullptr, nullptr);
      TextOut(dc, 100, 100, "Zweite Seite", 12);
      p.Escape(dc, NEWFRAME, 0, nullptr, nullptr);
      p.Escape(dc, ENDDOC, 0, nullptr, nullptr);
      // The font has to leave the device context before it is deleted.
      SelectObject(dc, old);
      DeleteObject(font);
    });
  }
  dusmora::PrinterChoice saved{};
  HWND owner = 0;
};

TEST_F(Printer, AJobWritesItsPagesIntoThePdfFile) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  ASSERT_NE(dc, 0);
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "notes.eng");
  EXPECT_FALSE(PrintTwoPages(dc).has_value());
  p.CloseAbortDlg();
  DeleteDC(dc);
  const std::string pdf = dir + "out.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // A finished job leaves the PDF alone, with no partial file beside it.
  EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Erste Seite"), std::string::npos) << text;
  EXPECT_NE(text.find("Zweite Seite"), std::string::npos) << text;
  // pdftotext puts a form feed after each page, so a text before the first one stands on page one.
  EXPECT_LT(text.find("Erste Seite"), text.find("\f"));
}

TEST_F(Printer, APictureDrawnScaledOnThePageGoesIntoThePdf) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  ASSERT_NE(dc, 0);
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  HBITMAP picture = CreateCompatibleBitmap(memory, 4, 2);
  HGDIOBJ old = SelectObject(memory, picture);
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "logo.eng");
  const std::optional<int> failed = kb::CatchInt([&] {
    p.Escape(dc, STARTDOC, 7, "Corvane", nullptr);
    EXPECT_TRUE(StretchBlt(dc, 300, 300, 400, 200, memory, 0, 0, 4, 2, SRCCOPY));
    // No NEWFRAME came before, so ENDDOC has to bring the page still open, with the picture on it,
    // into the file.
    p.Escape(dc, ENDDOC, 0, nullptr, nullptr);
  });
  EXPECT_FALSE(failed.has_value());
  p.CloseAbortDlg();
  DeleteDC(dc);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  // The source has 4 x 2 pixels; the size listed is that of the target rectangle, so the picture
  // is scaled before it goes into the file.
  const std::string list = Output("pdfimages -list '" + dir + "out.pdf' 2>/dev/null");
  // A header of two lines, then one line per image: 400 x 200 pixels.
  EXPECT_NE(list.find(" 400   200 "), std::string::npos) << list;
}

TEST_F(Printer, ThePaperSizeSetsThePrintableArea) {
  struct Case {
    dusmora::PaperSize paper;
    int width, height;
  };
  // The sizes are the paper at 300 dots per inch: Letter is 8.5 * 300 = 2550 by 11 * 300 = 3300,
  // and A4 is 210 / 25.4 * 300, rounded to 2480, by 297 / 25.4 * 300, rounded to 3508.
  for (const Case& c : {Case{dusmora::PaperSize::A4, 2480, 3508}, Case{dusmora::PaperSize::Letter, 2550, 3300}}) {
    // Starts from the choice in force, so the PDF path from SetUp stays and only the paper
    // changes.
    dusmora::PrinterChoice choice = GetPrinter().GetChoice();
    choice.paper = c.paper;
    GetPrinter().SetChoice(choice);
    HDC dc = GetPrinter().GetDC();
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    DeleteDC(dc);
  }
}

TEST_F(Printer, NoDeviceContextWithoutAUsablePrinter) {
  dusmora::PrinterChoice c;
  c.pdfPath = "";
  GetPrinter().SetChoice(c);
  EXPECT_EQ(GetPrinter().GetDC(), 0);
  c.kind = dusmora::PrinterKind::Queue;
  // A queue name with a space is not valid, and this already shows when the context is asked for,
  // before a job starts.
  c.queue = "two words";
  GetPrinter().SetChoice(c);
  EXPECT_EQ(GetPrinter().GetDC(), 0);
}

TEST_F(Printer, TheCancelBoxShowsTheJobAndCancelStopsIt) {
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  ASSERT_NE(dc, 0);
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "notes.eng");
  HWND box = p.GetAbortBox();
  ASSERT_NE(box, 0);
  EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner takes no input while the job runs";
  EXPECT_EQ(win::ReadDialog(box).caption, "Print");
  auto text = [&](int id) {
    char b[256] = {};
    GetDlgItemText(box, id, b, sizeof b);
    return std::string(b);
  };
  EXPECT_EQ(text(200), "1");
  EXPECT_EQ(text(205), "notes.eng");
  EXPECT_EQ(text(103), "PDF file, " + dir + "out.pdf");
  // Starting the job leaves the page number at 1; each NEWFRAME after it moves the number on,
  // which is why the field reads 2 below.
  p.Escape(dc, STARTDOC, 7, "Corvane", nullptr);
  p.Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  EXPECT_EQ(text(200), "2");
  p.SetDocName("other.deu");
  EXPECT_EQ(text(205), "other.deu");

  // A message for another window waits; the user's click on Cancel counts.
  PostMessage(owner, WM_USER + 7, 0, 0);
  // Continue works through waiting input and returns 0 as long as the job may go on, 1 once the
  // user has cancelled.
  EXPECT_EQ(p.Continue(), 0);
  HWND cancel = GetDlgItem(box, IDCANCEL);
  RECT r;
  // A client rectangle starts at 0, 0, so half of right and bottom is the middle of the button.
  GetClientRect(cancel, &r);
  win::ScriptedUser user;
  user.Click(cancel, r.right / 2, r.bottom / 2);
  EXPECT_EQ(p.Continue(), 1);
  MSG msg;
  // Asks for exactly the message posted before the two calls of Continue. It must still be in the
  // queue, because the job's loop may not run the program's own messages early.
  EXPECT_TRUE(PeekMessage(&msg, owner, WM_USER + 7, WM_USER + 7, PM_REMOVE)) << "the program's own message is kept";
  // The cancel is only reported by Continue; the test still ends the job itself.
  p.Escape(dc, ENDDOC, 0, nullptr, nullptr);
  p.CloseAbortDlg();
  DeleteDC(dc);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(Printer, TheCancelBoxIsThePrintDialogOfTheInterfaceLanguage) {
  struct Case {
    int16_t base;
    const char* caption;
    const char* page;
  };
  for (const Case& c : {Case{0, "Drucken", "Drucke Seite"}, Case{1000, "Print", "Printing Page"},
                        Case{2000, "Imprimer", "Impression page"}}) {
    // Set before the box opens, since the dialog of the language is picked at that moment.
    win::SetLanguageBase(c.base);
    HDC dc = GetPrinter().GetDC();
    GetPrinter().OpenAbortDlg(0, owner, dc, "PrintDialog", "a.eng");
    const win::DialogSeen seen = win::ReadDialog(GetPrinter().GetAbortBox());
    EXPECT_EQ(seen.caption, c.caption);
    ASSERT_FALSE(seen.controls.empty());
    EXPECT_EQ(seen.controls[0].text, c.page);
    GetPrinter().CloseAbortDlg();
    DeleteDC(dc);
  }
}

TEST_F(Printer, EscapeTypedIntoTheBoxCancelsAndClicksOnTheOwnerAreDropped) {
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "a.eng");
  win::ScriptedUser user;
  // The owner is disabled while the box is open, so Continue throws this click away and the job
  // goes on.
  user.Click(owner, 300, 300);
  EXPECT_EQ(p.Continue(), 0);
  // Keys go to the window with the focus, so it has to be inside the box for Escape to count as
  // Cancel.
  SetFocus(GetDlgItem(p.GetAbortBox(), IDCANCEL));
  user.Press(VK_ESCAPE);
  EXPECT_EQ(p.Continue(), 1);
  p.CloseAbortDlg();
  DeleteDC(dc);
}

TEST_F(Printer, AFailedJobIsReportedAndLeavesTheEarlierFileAlone) {
  const std::string pdf = dir + "out.pdf";
  WriteAll(pdf, "earlier");
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  ASSERT_NE(dc, 0);
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "a.eng");
  const std::optional<int> code = kb::CatchInt([&] {
    p.Escape(dc, STARTDOC, 7, "Corvane", nullptr);
    TextOut(dc, 0, 0, "half", 4);
    // Leaves the job before ENDDOC, with half a page drawn, so the output is open but not
    // finished.
    RaiseError(5);  // as the text's own errors arrive in the job's frame
  });
  ASSERT_EQ(code, 5);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  // A code without a text of its own is reported by its number. The file and queue errors in the
  // tests below have their own texts, which name the file or the queue.
  p.ReportError(*code, owner);
  p.CloseAbortDlg();
  DeleteDC(dc);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Printing failed (error 5).");
  EXPECT_EQ(user.Boxes()[0].caption, "Print");
  // Looked at after the box and the context are gone, because the job never reached ENDDOC. The
  // old content shows that the job did not write over the target while it ran.
  EXPECT_EQ(ReadAll(pdf), "earlier");
  EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
}

TEST_F(Printer, AJobNeverEndedLeavesNothingBehind) {
  ct_Printer& p = GetPrinter();
  HDC dc = p.GetDC();
  p.OpenAbortDlg(0, owner, dc, "PrintDialog", "a.eng");
  p.Escape(dc, STARTDOC, 7, "Corvane", nullptr);
  TextOut(dc, 0, 0, "half", 4);
  // Here no error is raised; the job is just given up without ENDDOC. Closing the box and deleting
  // the context have to be enough to remove its output.
  p.CloseAbortDlg();
  DeleteDC(dc);
  EXPECT_FALSE(std::filesystem::exists(dir + "out.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir + "out.pdf.part"));
}

TEST_F(Printer, AnUnwritableFileRaisesThePrintErrorAtTheStart) {
  dusmora::PrinterChoice c;
  c.pdfPath = dir + "no/such/dir/out.pdf";
  GetPrinter().SetChoice(c);
  HDC dc = GetPrinter().GetDC();
  // A path that cannot be opened still gives a context; the file is first needed at STARTDOC, and
  // the error is raised there.
  ASSERT_NE(dc, 0);
  const std::optional<int> code = kb::CatchInt([&] { GetPrinter().Escape(dc, STARTDOC, 7, "Corvane", nullptr); });
  EXPECT_EQ(code, dusmora::kPrintFileError);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  GetPrinter().ReportError(*code, owner);
  DeleteDC(dc);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The PDF file \"" + c.pdfPath + "\" cannot be written.");
}

// A stand-in for lp on PATH: writes each argument on its own line and keeps
// a copy of the file it was given.
class Spool : public Printer {
 protected:
  void SetUp() override {
    // Goes first, because the directory for the stubs lies below the one the base class provides.
    Printer::SetUp();
    bin = dir + "bin/";
    std::filesystem::create_directories(bin);
    // getenv gives null for an unset variable, and a std::string must not be made from null.
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The stub directory stands in front, so an lp installed on the machine is not the one found.
    // PATH holds for the whole process, hence the old value is put back in TearDown.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    Printer::TearDown();
  }
  void WriteStub(int exitCode) {
    // The loop over the arguments ends with the last one, the file to print. The stub copies that
    // file before it exits, so a test can read it after the job has removed its own. The exit code
    // decides whether lp seems to take the job.
    WriteAll(bin + "lp", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir +
                             "argv.txt'\nfor a; do last=$a; done\ncp \"$last\" '" + dir + "spooled.pdf'\nexit " +
                             std::to_string(exitCode) + "\n");
    // Without the execute bit the stub could not be started.
    chmod((bin + "lp").c_str(), 0755);
  }
  void ChooseQueue(const std::string& queue) {
    // Built from the defaults, so nothing of the PDF choice made in SetUp is carried over.
    dusmora::PrinterChoice c;
    c.kind = dusmora::PrinterKind::Queue;
    c.queue = queue;
    GetPrinter().SetChoice(c);
  }
  std::string bin{}, oldPath{};
};

TEST_F(Spool, AQueueGetsTheFinishedPdfThroughAnArgumentVector) {
  WriteStub(0);
  // A name a shell would split and run: lp must get it as one argument.
  const std::string queue = "office;$(touch${IFS}ran)`id`";
  // The name has no blank in it, which would make it invalid; the printer accepts the other
  // characters, since no shell reads them.
  ChooseQueue(queue);
  HDC dc = GetPrinter().GetDC();
  ASSERT_NE(dc, 0);
  // No cancel box was opened here: a job runs without one.
  EXPECT_FALSE(PrintTwoPages(dc).has_value());
  DeleteDC(dc);
  const std::string argv = ReadAll(dir + "argv.txt");
  // The "--" ends the options, so lp takes what follows as a file name. Searching from the back
  // finds this one even if an earlier argument held the same characters.
  const size_t fileAt = argv.rfind("--\n");
  ASSERT_NE(fileAt, std::string::npos) << argv;
  EXPECT_EQ(argv.substr(0, fileAt), "-s\n-d\n" + queue + "\n-t\nCorvane\n");
  // Skips the 3 characters of "--" and its line end, and leaves out the last line end. If "--" is
  // at 10 and the path is "/x", the text has 16 characters and substr(13, 2) gives "/x".
  const std::string spooledFrom = argv.substr(fileAt + 3, argv.size() - fileAt - 4);
  EXPECT_FALSE(std::filesystem::exists(spooledFrom)) << "the job's file goes once lp has it";
  EXPECT_EQ(ReadAll(dir + "spooled.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(GetPrinter().ReadDevice(), queue + ",lp,CUPS");
}

TEST_F(Spool, AQueueThatRefusesTheJobIsAnError) {
  WriteStub(1);
  ChooseQueue("office");
  HDC dc = GetPrinter().GetDC();
  ASSERT_NE(dc, 0);
  // The pages themselves are fine; exit status 1 from lp becomes an error raised inside the job.
  EXPECT_EQ(PrintTwoPages(dc), dusmora::kPrintSpoolError);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  GetPrinter().ReportError(dusmora::kPrintSpoolError, owner);
  DeleteDC(dc);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The print job could not be handed to the queue \"office\".");
}

TEST_F(Spool, TheSetupOffersTheQueuesLpstatNames) {
  // The stub fails unless it is called with -e, so ListQueues has to ask in that form. "bad name"
  // is left out of the result because of its blank.
  WriteAll(bin + "lpstat", "#!/bin/sh\n[ \"$1\" = -e ] || exit 1\nprintf 'office\\nbad name\\nlaser-2\\n'\n");
  chmod((bin + "lpstat").c_str(), 0755);
  EXPECT_EQ(dusmora::ListQueues(), (std::vector<std::string>{"office", "laser-2"}));
  // lpstat does not know this queue. The set-up still offers it, in front of the others, so the
  // current choice is not lost from the list.
  ChooseQueue("mine");
  std::vector<std::string> offered;
  // The script is laid down first, because Setup runs the dialog to its end before it returns.
  // Look copies the items of control 104 while the dialog is open.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) {
                              for (const win::ControlSeen& c : win::ReadDialog(dlg).controls)
                                if (c.id == 104) offered = c.items;
                            })
                            .Fill(104, "laser-2")
                            .Click(IDOK));
  EXPECT_EQ(GetPrinter().Setup(owner), 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"mine", "office", "laser-2"}));
  EXPECT_EQ(GetPrinter().GetChoice().queue, "laser-2");
  // A failing lpstat offers nothing.
  WriteAll(bin + "lpstat", "#!/bin/sh\necho office\nexit 1\n");
  // The stub prints a usable name and then fails: the exit status counts, not the output.
  EXPECT_TRUE(dusmora::ListQueues().empty());
}

TEST(PrinterQueueName, OnlyNamesLpTakesAsAQueue) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Blanks, tabs, both slashes, "#" and bytes outside ASCII are refused. A semicolon is allowed,
  // since the name reaches lp as an argument of its own.
  const Case cases[] = {{"office", true},   {"Laser_2-OG", true}, {"", false},       {"two words", false},
                        {"a/b", false},     {"a\\b", false},      {"a#b", false},    {"tab\there", false},
                        {"\xE9t\xE9", false}, {"semi;colon", true}};
  for (const Case& c : cases) EXPECT_EQ(dusmora::IsValidQueueName(c.name), c.valid) << c.name;
  // 127 characters is the longest name taken, 128 the first one refused.
  EXPECT_TRUE(dusmora::IsValidQueueName(std::string(127, 'q')));
  EXPECT_FALSE(dusmora::IsValidQueueName(std::string(128, 'q')));
}

// Adds nothing to the fixture; the separate class gives the set-up tests a suite name of their
// own.
class PrintSetup : public Printer {};

TEST_F(PrintSetup, FillingInAQueueChangesAndKeepsTheChoice) {
  // Control 103 chooses the queue instead of the PDF file, 104 takes its name and 112 is Letter
  // paper.
  win::ScriptNextDialog(win::DialogScript().Check(103).Fill(104, "office").Check(112).Click(IDOK));
  // Setup returns 1 only if OK was pressed and the choice differs from before; OK without a change
  // gives 0, as Cancel does.
  EXPECT_EQ(GetPrinter().Setup(owner), 1);
  const dusmora::PrinterChoice& c = GetPrinter().GetChoice();
  EXPECT_EQ(c.kind, dusmora::PrinterKind::Queue);
  EXPECT_EQ(c.queue, "office");
  EXPECT_EQ(c.paper, dusmora::PaperSize::Letter);
  EXPECT_EQ(GetPrinter().ReadDevice(), "office,lp,CUPS");
  // The choice survives the run: a fresh read of printer.ini gives it back.
  GetPrinter().SetChoice({});
  GetPrinter().Load();
  EXPECT_EQ(GetPrinter().GetChoice(), c);
}

TEST_F(PrintSetup, OkWithoutChangesAndCancelChangeNothing) {
  // A copy, so the comparison at the end does not look at the printer's own object.
  const dusmora::PrinterChoice before = GetPrinter().GetChoice();
  win::ScriptNextDialog(win::DialogScript().Click(IDOK));
  EXPECT_EQ(GetPrinter().Setup(owner), 0);
  win::ScriptNextDialog(win::DialogScript().Fill(102, dir + "other.pdf").Click(IDCANCEL));
  EXPECT_EQ(GetPrinter().Setup(owner), 0);
  EXPECT_EQ(GetPrinter().GetChoice(), before);
  // printer.ini is not written either when nothing has changed.
  EXPECT_FALSE(std::filesystem::exists(dir + "printer.ini"));
}

TEST_F(PrintSetup, ABadQueueNameKeepsTheDialogOpen) {
  win::ScriptedUser user;
  // One answer is enough: the first OK brings up the message, and the second, with "office" filled
  // in, closes the dialog without another.
  user.AnswerNextBox(IDOK);
  win::ScriptNextDialog(win::DialogScript()
                            .Check(103)
                            .Fill(104, "two words")
                            .Click(IDOK)
                            .Look([](HWND dlg) { EXPECT_TRUE(IsWindowVisible(dlg)); })
                            .Fill(104, "office")
                            .Click(IDOK));
  EXPECT_EQ(GetPrinter().Setup(owner), 1);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The queue name is not valid.");
  EXPECT_EQ(GetPrinter().GetChoice().queue, "office");
}

TEST_F(PrintSetup, TheDialogShowsTheChoiceInEachLanguage) {
  struct Case {
    int16_t base;
    const char* caption;
  };
  for (const Case& c : {Case{0, "Druckereinrichtung"}, Case{1000, "Print Setup"}, Case{2000, "Configuration de l'impression"}}) {
    win::SetLanguageBase(c.base);
    // The list of dialogs seen grows with each one, so it is emptied for each language; otherwise
    // the count of 1 below would fail in the second round.
    win::ClearDialogsSeen();
    // Cancel keeps the choice as it is, so each language shows the same state.
    win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
    GetPrinter().Setup(owner);
    ASSERT_EQ(win::DialogsSeen().size(), 1u);
    const win::DialogSeen& seen = win::DialogsSeen()[0];
    EXPECT_EQ(seen.caption, c.caption);
    // With a PDF file chosen, 101 is checked and 102 holds the path, while 104, the queue name, is
    // greyed out. 111 is A4, the paper chosen by default.
    for (const win::ControlSeen& control : seen.controls) {
      if (control.id == 101) {
        EXPECT_EQ(control.check, 1);
      } else if (control.id == 102) {
        EXPECT_EQ(control.text, dir + "out.pdf");
      } else if (control.id == 104) {
        EXPECT_FALSE(control.enabled);
      } else if (control.id == 111) {
        EXPECT_EQ(control.check, 1);
      }
    }
  }
}

TEST_F(Printer, TheCancelBoxLooksAsKept) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept picture is drawn in DejaVu Sans";
  auto look = std::make_unique<screentest::HeadlessScreen>(400, 200, gdi::FontDevice::FreeType);
  dusmora::PrinterChoice c;
  // The box shows this path, so it has to be a fixed one; the path from SetUp depends on the
  // test's directory and would change the picture.
  c.pdfPath = "/home/anna/brief.pdf";  // never written: the job does not start
  GetPrinter().SetChoice(c);
  HDC dc = GetPrinter().GetDC();
  GetPrinter().OpenAbortDlg(0, 0, dc, "PrintDialog", "brief.eng");
  // The box paints itself through messages, so these have to run before the screen is compared.
  win::RunPending();
  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, "print_cancel_box.png"),
                                        goldentest::Tolerance{8, 40}));
  GetPrinter().CloseAbortDlg();
  DeleteDC(dc);
}

}  // namespace
