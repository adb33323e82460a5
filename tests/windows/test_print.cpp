// Printing from a text window into the PDF printer, read back with
// pdftotext: the range the print dialog chose, page starts with their
// headers and numbers, word wrapping, segment pairs, and a failing job.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "platform/dusmora/printer.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"
#include "wintext_fixture.h"

namespace {

using namespace wintexttest;

// Each test opens a text in a window, prints it with UM_PRINT or with CM_PRINT and a scripted
// dialog, and checks the answer and the words found in out.pdf. SetUp points the shared printer
// choice at that file and resets the shared print settings, so a test changes either only in its
// body. Pages() splits the text read back at the page ends, and Has, HeaderWords and HasWord
// search the result. Without pdftotext on the path the tests are skipped.
bool HavePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

std::string Output(const std::string& command) {
  std::string out;
  // The exit status is not looked at: a command that fails, or a pipe that does not open, shows
  // only as an empty text and so as no pages.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// A text of n lines (each a segment of a single text) "wordNN more words.",
// the last one without a line end.
std::string Segments(int n, const std::string& stem = "word") {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    char num[8];
    // Two digits keep one name from being the start of another: with plain numbers "word1" would
    // also be found in "word10".
    std::snprintf(num, sizeof num, "%02d", i);
    s += stem + num + " more words." + (i < n ? "\r\n" : "");
  }
  return s;
}

// The glyph a line feed prints as.
const std::string kPilcrow = "\xC2\xB6";

class Print : public WinTextTest {
 protected:
  void SetUp() override {
    WinTextTest::SetUp();
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    // Read before SetChoice below, or TearDown would put the test's own choice back.
    saved = GetPrinter().GetChoice();
    dusmora::PrinterChoice c;
    c.pdfPath = (dir / "out.pdf").string();
    GetPrinter().SetChoice(c);
    *GetPrintSettings() = ct_PrintSettings{};
  }
  void TearDown() override {
    GetPrinter().SetChoice(saved);
    *GetPrintSettings() = ct_PrintSettings{};
    WinTextTest::TearDown();
  }
  // The printed pages' texts, as pdftotext lays them out.
  std::vector<std::string> Pages() const {
    // The quotes keep a path with blanks together, and the final dash sends the text to stdout,
    // where Output reads it.
    const std::string text = Output("pdftotext -layout '" + (dir / "out.pdf").string() + "' -");
    // With PRINT_DUMP set in the environment the extracted text also goes to stderr, to see why a
    // check failed.
    if (std::getenv("PRINT_DUMP") != nullptr) std::fprintf(stderr, "%s", text.c_str());
    std::vector<std::string> pages;
    std::string page;
    for (char c : text) {
      // pdftotext ends a page with a form feed, so the page is stored here and not at the start of
      // the next one.
      if (c == '\f') {
        pages.push_back(page);
        page.clear();
      } else {
        page += c;
      }
    }
    // What follows the last form feed counts as a page only if it holds more than blanks and line
    // ends; otherwise each page count would risk being one too high.
    if (page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
    return pages;
  }
  static bool Has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }
  // The words of a page's header: what stands before its first text line
  // (the path may run over the page's width and be cut in two).
  static std::vector<std::string> HeaderWords(const std::string& page, const std::string& firstLine) {
    // If firstLine is not on the page, find gives npos and the whole page is taken as header, so a
    // caller passes a text that is known to be there.
    std::istringstream in(page.substr(0, page.find(firstLine)));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }
  // Compares whole words, so page number "1" is not found in "10" or inside the path.
  static bool HasWord(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
  }
  // Runs Print (258) with the dialog answered by `script`.
  LRESULT PrintCommand(ct_WinText* w, win::DialogScript script) {
    // The script has to wait before the command is sent, because the dialog opens and closes while
    // Send runs.
    win::ScriptNextDialog(std::move(script));
    const LRESULT r = Send(w, WM_COMMAND, CM_PRINT, 0);
    Pump();
    return r;
  }
  dusmora::PrinterChoice saved{};
};

// Both ends of a range are printed, counted from one: 3 to 5 gives word03, word04 and word05. An
// end past the count behaves differently: 8 to 40 over ten segments prints 8 and 9, while 10 stays
// out.
TEST_F(Print, TheDialogsRangeDecidesWhatIsPrinted) {
  struct Case {
    const char* name;
    int radio;  // 111 all, 113 segments
    const char* from;
    const char* to;
    std::vector<int> printed;
    std::vector<int> notPrinted;
  };
  const std::vector<Case> cases = {
      {"segments 3 to 5, each whole", 113, "3", "5", {3, 4, 5}, {1, 2, 6, 10}},
      {"to beyond the count stops at the last segment's start", 113, "8", "40", {8, 9}, {7, 10}},
      {"all", 111, "1", "1", {1, 2, 9, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_WinSet* w = OpenText("TEN.ENG", Segments(10));
    ASSERT_NE(w, nullptr);
    win::DialogScript script;
    script.Check(c.radio);
    // The number fields matter only for the segment range; in the "all" case the table's "1" and
    // "1" are never typed.
    if (c.radio == 113) script.Fill(116, c.from).Fill(117, c.to);
    script.Click(IDOK);
    EXPECT_EQ(PrintCommand(w, script), 1);
    const std::vector<std::string> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    for (int n : c.printed) EXPECT_TRUE(Has(pages[0], "word" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " more words")) << n;
    // Looks for the bare word without its tail, so even a segment printed in part fails the test.
    for (int n : c.notPrinted) EXPECT_FALSE(Has(pages[0], "word" + std::string(n < 10 ? "0" : "") + std::to_string(n))) << n;
    Send(w, UM_SHUTDOWN);
    Pump();
  }
}

TEST_F(Print, AMarkedBlockIsProposedAndPrintedAlone) {
  ct_WinSet* w = OpenText("TEN.ENG", Segments(6));
  ASSERT_NE(w, nullptr);
  // The block runs from segment 2, column 0 to segment 4, column 0. Its end is excluded, so word02
  // and word03 print and word04 does not.
  ct_ViewTP from(w->o_View), to(w->o_View);
  from.SetPart(w->o_View.First());
  from.SetPos({2, 0});
  to.SetPart(w->o_View.First());
  to.SetPos({4, 0});
  w->o_Block.Start(from);
  w->o_Block.Extend(to);
  bool proposed = false;
  win::DialogScript script;
  // Look runs while the dialog is open and before OK, so it sees the button as the dialog proposed
  // it.
  script.Look([&](HWND d) { proposed = IsDlgButtonChecked(d, 112) != 0; }).Click(IDOK);
  EXPECT_EQ(PrintCommand(w, script), 1);
  EXPECT_TRUE(proposed);
  EXPECT_EQ(GetPrintSettings()->u_Range, 1);
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "word02 more words"));
  EXPECT_TRUE(Has(pages[0], "word03 more words"));
  EXPECT_FALSE(Has(pages[0], "word01"));
  EXPECT_FALSE(Has(pages[0], "word04"));
}

TEST_F(Print, ACancelledDialogPrintsNothing) {
  ct_WinSet* w = OpenText("TEN.ENG", Segments(3));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PrintCommand(w, win::DialogScript().Click(IDCANCEL)), 0);
  EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

TEST_F(Print, EveryPageCarriesThePathAndItsNumber) {
  // Enough lines for several pages.
  std::string many;
  for (int i = 1; i <= 400; ++i) many += "line" + std::to_string(i) + "\r\n";
  ct_WinSet* w = OpenText("LONG.TXT", many);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Send(w, UM_PRINT), 1);
  const std::vector<std::string> pages = Pages();
  // Three pages at least, so that one of them is neither the first nor the last.
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    const std::vector<std::string> header = HeaderWords(pages[p], "line");
    ASSERT_FALSE(header.empty());
    // Only the leading part is compared, since the rest of the path may be cut. HeaderWords splits
    // at blanks, so this needs a home path without any.
    EXPECT_EQ(header[0].substr(0, home.string().size()), home.string());
    EXPECT_TRUE(HasWord(header, std::to_string(p + 1)));
  }
  // Line by line, in order, none lost at a page end.
  std::string all;
  for (const std::string& p : pages) all += p;
  std::size_t at = 0;
  for (int i = 1; i <= 400; ++i) {
    // The glyph behind the number tells line1 from line10, and starting at the last find makes a
    // line out of order fail.
    const std::size_t found = all.find("line" + std::to_string(i) + kPilcrow, at);
    ASSERT_NE(found, std::string::npos) << i;
    at = found;
  }
}

TEST_F(Print, TwoTextsOfAViewStartPagesOfTheirOwnAndMayNumberPerFile) {
  for (const int perFile : {0, 1}) {
    SCOPED_TRACE(perFile);
    ct_WinSet* first = OpenText("ONE.ENG", Segments(2, "one"));
    ct_WinSet* second = OpenText("TWO.ENG", Segments(2, "two"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Puts the second window's text into the first window's view, so that one job prints both.
    first->o_View.Add(second->CursorText());
    GetPrintSettings()->u_PageNumberingPerFile = static_cast<uint16_t>(perFile);
    EXPECT_EQ(Send(first, UM_PRINT), 1);
    const std::vector<std::string> pages = Pages();
    // Four short lines would fit on one page, as ten do in the range test; two pages show that the
    // second text starts its own.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "one01 more words"));
    EXPECT_TRUE(Has(pages[1], "two01 more words"));
    EXPECT_FALSE(Has(pages[1], "one0"));
    const std::vector<std::string> header = HeaderWords(pages[1], "two01");
    // The second page is number 2 when the job counts through and 1 when each file starts anew.
    EXPECT_TRUE(HasWord(header, perFile ? "1" : "2"));
    EXPECT_FALSE(HasWord(header, perFile ? "2" : "1"));
    first->o_View.Remove(second->CursorText());
    Send(first, UM_SHUTDOWN);
    Send(second, UM_SHUTDOWN);
    Pump();
  }
}

TEST_F(Print, LongLinesWrapBetweenWholeWords) {
  std::string words;
  for (int i = 1; i <= 300; ++i) words += "w" + std::to_string(i) + (i % 7 == 0 ? "\t" : " ");
  ct_WinSet* w = OpenText("WIDE.TXT", words + "\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Send(w, UM_PRINT), 1);
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  std::istringstream lines(pages[0]);
  std::string line;
  std::getline(lines, line);  // the header
  int next = 1, textLines = 0;
  while (std::getline(lines, line)) {
    // The tab prints as its glyph.
    for (std::size_t at; (at = line.find("\xC2\xBB")) != std::string::npos;) line.replace(at, 2, " ");
    std::istringstream tokens(line);
    std::string t;
    bool any = false;
    while (tokens >> t) {
      // The glyph can stick to a word or stand alone: w300 is followed by a blank, so there the
      // token becomes empty and is skipped.
      if (t.size() >= 2 && t.compare(t.size() - 2, 2, kPilcrow) == 0) t.resize(t.size() - 2);
      if (t.empty()) continue;
      EXPECT_EQ(t, "w" + std::to_string(next)) << line;
      ++next;
      any = true;
    }
    textLines += any ? 1 : 0;
  }
  EXPECT_EQ(next, 301);
  // The source is a single line, so several lines with words prove that it was wrapped.
  EXPECT_GT(textLines, 3);
}

TEST_F(Print, AJobThatCannotWriteItsFileIsReportedAndStillAnswersDone) {
  dusmora::PrinterChoice c;
  c.pdfPath = (dir / "no" / "such" / "out.pdf").string();
  GetPrinter().SetChoice(c);
  ct_WinSet* w = OpenText("TEN.ENG", Segments(3));
  ASSERT_NE(w, nullptr);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(Send(w, UM_PRINT), 1);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_TRUE(Has(user.Boxes()[0].text, "cannot be written")) << user.Boxes()[0].text;
  // The window takes input again.
  EXPECT_TRUE(IsWindowEnabled(frame->HWindow));
}

TEST_F(Print, WithoutAPrinterNothingHappens) {
  dusmora::PrinterChoice c;  // a PDF printer without a file name has no DC
  GetPrinter().SetChoice(c);
  ct_WinSet* w = OpenText("TEN.ENG", Segments(3));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Send(w, UM_PRINT), 0);
}

TEST_F(Print, SegmentPairsOfTheSamplePair) {
  ct_WinSet* target = OpenPair(SamplePair());
  ASSERT_NE(target, nullptr);
  ct_WinSet* dst = WindowOfKind(wintext::kDst);
  ASSERT_NE(dst, nullptr);
  GetPrintSettings()->u_SegmentPairs = 1;
  win::DialogScript script;
  script.Check(113).Fill(116, "2").Fill(117, "3").Click(IDOK);
  EXPECT_EQ(PrintCommand(dst, script), 1);
  const std::vector<std::string> pages = Pages();
  ASSERT_FALSE(pages.empty());
  const std::string& p = pages[0];
  // Both sides of segment 2, then both of segment 3; nothing of 1 or 4.
  const std::size_t eng2 = p.find("Thank you for choosing"), deu2 = p.find("Vielen Dank");
  const std::size_t eng3 = p.find("Read this guide"), deu3 = p.find("Lesen Sie diese");
  // Checked before the order below, as npos is the largest value and would distort the comparison.
  for (std::size_t at : {eng2, deu2, eng3, deu3}) ASSERT_NE(at, std::string::npos) << p;
  // The later text of segment 2 must stand before the earlier one of segment 3; which language
  // comes first within a pair is left open.
  EXPECT_LT(std::max(eng2, deu2), std::min(eng3, deu3)) << p;
  EXPECT_FALSE(Has(p, "quick guide"));
  EXPECT_FALSE(Has(p, "Lieferumfang"));
}

}  // namespace
