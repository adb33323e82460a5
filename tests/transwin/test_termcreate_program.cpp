// Terminology creation: the term-list file's exact bytes, the words the
// extraction collects from the sample pair, and the Create Terminology
// dialog saving its lists as term-list files or importing them into a
// dictionary of the real terminology program, also when the program
// cancels the import half way or the link goes during it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/pumps.h"
#include "platform/carriage/carriage.h"
#include "platform/dusmora/filedlg.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"
#include "translation/termcreate.h"
#include "transwin_fixture.h"
#include "vandelix/normalise.h"
#include "vandelix/termbase.h"

namespace {

using namespace transwintest;
using transwin::TermListFile;
using transwin::TermWords;

// Reads in binary mode so the CR LF pairs reach the comparison unchanged. A file that cannot be
// opened yields an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TermListFile, EntriesAreTheirLinesAndAnEmptyOneEndedByCrLf) {
  // Without the last argument set, each word takes two numbered lines and a blank one, and the
  // numbers count up from 0 in the order of the words.
  EXPECT_EQ(TermListFile({"Kabel", "Stecker", "Taste"}, "DEU", "ENG", false),
            "0;[];;;;;;;;\r\n0;[DEU];Kabel;;;;;;;;;;;;;;;;\r\n\r\n"
            "1;[];;;;;;;;\r\n1;[DEU];Stecker;;;;;;;;;;;;;;;;\r\n\r\n"
            "2;[];;;;;;;;\r\n2;[DEU];Taste;;;;;;;;;;;;;;;;\r\n\r\n");
  const std::string special = TermListFile({"Kabel", "Stecker", "Taste"}, "DEU", "ENG", true);
  // The target-language line: the code in brackets, then 17 semicolons.
  const std::string entry0 = "0;[];;;;;;;;\r\n0;[DEU];Kabel;;;;;;;;;;;;;;;;\r\n0;[ENG];;;;;;;;;;;;;;;;;\r\n\r\n";
  EXPECT_EQ(special.substr(0, entry0.size()), entry0);
  // Three entries of three lines and a blank one make 3 * 4 = 12 line ends. The search goes on 2
  // characters further to step over the pair just found.
  std::size_t lines = 0;
  for (std::size_t at = special.find("\r\n"); at != std::string::npos; at = special.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 12u);
  // No words, no bytes: there is no header that an empty list would still write.
  EXPECT_EQ(TermListFile({}, "DEU", "ENG", true), "");
}

class TermCreate : public ProgramPairTest {
 protected:
  // The real clock has to run before the tests wait for the other program's answers. The sample
  // pair opened last supplies the src and dst windows that the tests work on.
  void SetUp() override {
    ProgramPairTest::SetUp();
    win::UseRealClock(true);
    OpenSample();
  }
  // Drops file dialog answers a test left unused, so that they cannot answer a dialog of the next
  // test.
  void TearDown() override {
    dusmora::ResetFileDialogAnswers();
    win::UseRealClock(false);
    ProgramPairTest::TearDown();
  }
  // The user's choice in the next Save As dialog.
  static void SaveAs(const fs::path& file, int filter) {
    // Filter 2 goes with the term-list files and filter 1 with the dictionaries in these tests.
    // Answers are used up in the order they were queued, so of two calls the first serves the
    // common list and the second the special one.
    dusmora::FileDialogAnswer a;
    a.ok = true;
    a.names = {file.string()};
    a.filterIndex = filter;
    dusmora::ScriptNextFileDialog(a);
  }
  // A default answer stands for a dialog the user cancelled.
  static void NoSave() { dusmora::ScriptNextFileDialog(dusmora::FileDialogAnswer{}); }
  // Copies the entries in the order of the list box, so comparing the result checks the order as
  // well. Call it while the dialog is open, as the tests do from a Look step.
  static std::vector<std::string> Items(TListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetCount(); ++i) {
      gStr<Bn_Bl, unsigned> s;
      list->GetString(s, i);
      out.emplace_back(s.GetStr(), s.GetLen());
    }
    return out;
  }
  // Lets the import run until the program has answered the whole of it.
  static void WaitForImport(ct_TermCreateDialog& d) {
    // Either sign of unfinished work keeps the loop going. WaitMessage sleeps until something
    // arrives and PumpMessages delivers it, which is what moves the import on. A failed wait
    // leaves the loop instead of spinning, so callers still have to check the outcome.
    while (d.AwaitingImport() || d.u_Running != 0) {
      if (!WaitMessage()) break;
      PumpMessages();
    }
  }
  // A dictionary of the terminology program with one entry; limit > 0:
  // it refuses entries beyond that many, as a full disk would.
  fs::path Dictionary(const std::string& name, int limit = 0) {
    const fs::path path = dir / name;
    {
      // The inner block destroys the base before the same file is opened a second time through
      // sqlite below.
      vandelix::ct_TermBase base;
      EXPECT_TRUE(base.Open(path.string(), true));
      EXPECT_NE(base.AddEntry("Anzeige", {}, false), 0);
    }
    if (limit > 0) {
      sqlite3* db = nullptr;
      EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      // The trigger counts the rows present before each insert. With limit 4 and the one entry
      // made above, three more go in (counts 1, 2 and 3), and the next finds 4 >= 4 and is
      // aborted.
      const std::string sql = "CREATE TRIGGER full BEFORE INSERT ON entry WHEN (SELECT count(*) FROM entry) >= " +
                              std::to_string(limit) + " BEGIN SELECT RAISE(ABORT, 'disk full'); END";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    return path;
  }
  // Opens the file anew, so the count is that of what was really stored. It includes the "Anzeige"
  // entry that Dictionary() puts in.
  static int64_t Entries(const fs::path& path) {
    vandelix::ct_TermBase base;
    EXPECT_TRUE(base.Open(path.string(), false));
    return base.CountEntries();
  }
  // Builds distinct words of letters only: i = 0 gives "Begriffaa", 27 gives "Begriffbb" and 99
  // gives "Begriffdv". The suffix stays within a to z up to n = 676.
  static TermWords ManyWords(int n) {
    TermWords w;
    for (int i = 0; i < n; ++i) w.insert("Begriff" + std::string(1, static_cast<char>('a' + i / 26)) +
                                         std::string(1, static_cast<char>('a' + i % 26)));
    return w;
  }
};

TEST_F(TermCreate, TheExtractionListsEachWordOnceWithoutKnownTermsShortWordsAndNumbers) {
  NoSave();  // no dictionary of common terms
  std::vector<std::string> listed;
  win::DialogScript script;
  script.Look([&](HWND dialog) {
    auto* d = dynamic_cast<ct_TermCreateDialog*>(TWindowsObject::GetObjectPtr(dialog));
    // A failed ASSERT leaves only this lambda, not the test. The list then stays empty and the
    // ASSERT after the command ends the test.
    ASSERT_NE(d, nullptr);
    listed = Items(d->p_Common);
    EXPECT_EQ(d->p_Special->GetCount(), 0);
  });
  script.Click(IDCANCEL);
  win::ScriptNextDialog(script);
  // The scripts must be queued before this call, because the dialog opens, is answered and closes
  // before SendMessage returns.
  SendMessage(dst->HWindow, WM_COMMAND, CM_CREATETERMINOLOGY, 0);
  ASSERT_FALSE(listed.empty());
  auto has = [&](const std::string& w) { return std::find(listed.begin(), listed.end(), w) != listed.end(); };
  EXPECT_TRUE(has("choosing"));
  EXPECT_TRUE(has("Keep"));
  EXPECT_TRUE(has("TK")) << "the letters of TK-200";
  EXPECT_FALSE(has("200"));
  EXPECT_FALSE(has("printer")) << "a known term";
  EXPECT_FALSE(has("label")) << "a known term";
  // "TK" just reaches the minimum of two characters, and the check of the first one keeps out
  // entries that start with a digit.
  for (const std::string& w : listed) {
    EXPECT_GE(w.size(), 2u) << w;
    EXPECT_TRUE(IsCharAlpha(w[0])) << w;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), w), 1) << w;
  }
  // A cancelled dialog must leave the windows as a finished run does: nobody busy, the display on
  // again and the run cursor back at the first segment.
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(src->u_DisplayOn, 1);
  EXPECT_EQ(src->o_Runs.o_RunCursor.GetTextPos(), (ct_TextPos{1, 0}));
}

// A dictionary of common terms chosen is in force while the words are
// collected and given up afterwards.
TEST_F(TermCreate, TheCommonDictionaryIsUsedOnlyDuringTheExtraction) {
  const fs::path common = Dictionary("common.vlq");
  dusmora::FileDialogAnswer a;
  a.ok = true;
  a.names = {common.string()};
  dusmora::ScriptNextFileDialog(a);
  std::string during;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND) { during = GetProjectSettings().s_CommonDict; })
                            .Click(IDCANCEL));
  SendMessage(dst->HWindow, WM_COMMAND, CM_CREATETERMINOLOGY, 0);
  EXPECT_EQ(during, "") << "given up before the dialog";
  EXPECT_EQ(GetProjectSettings().s_CommonDict, "");
  EXPECT_EQ(GetBusyFlag(), 0);
  // No answer left over means that the command did ask for the common dictionary.
  EXPECT_EQ(dusmora::PendingFileDialogAnswers(), 0u);
}

TEST_F(TermCreate, BothListsSavedAsTermListFilesAndTheDialogCloses) {
  const TermWords words{"Kabel", "Netzteil", "Stecker"};
  // The dialog is built directly on a fixed set of words, without an extraction, so the expected
  // files can be spelled out.
  ct_TermCreateDialog dialog(src, &words);
  SaveAs(dir / "common.ans", 2);
  SaveAs(dir / "special.ans", 2);
  win::ScriptNextDialog(win::DialogScript().Choose(ct_TermCreateDialog::kCommonList, "Stecker").Click(
      ct_TermCreateDialog::kToSpecial).Click(IDOK));
  EXPECT_EQ(dialog.Execute(), IDOK);
  const ct_ProjectSettings& project = GetProjectSettings();
  // Both files are compared with the output of TermListFile, whose exact bytes the first test pins
  // down. Only the special list carries the target-language lines.
  EXPECT_EQ(ReadAll(dir / "common.ans"), TermListFile({"Kabel", "Netzteil"}, project.ac_Source, project.ac_Target, false));
  EXPECT_EQ(ReadAll(dir / "special.ans"), TermListFile({"Stecker"}, project.ac_Source, project.ac_Target, true));
  EXPECT_EQ(dusmora::PendingFileDialogAnswers(), 0u);
}

// The buttons and the keys of the lists move and delete the selected
// entries; every entry stays once.
TEST_F(TermCreate, EntriesMoveAndGoByButtonsAndKeys) {
  const TermWords words{"Kabel", "Netzteil", "Stecker", "Taste"};
  ct_TermCreateDialog dialog(src, &words);
  std::vector<std::string> common;
  std::vector<std::string> special;
  // A key acts on the list chosen just before it. Netzteil goes over by button and returns by the
  // left key, Taste goes over by the right key and is deleted there, and Kabel is deleted from the
  // common list. That leaves Netzteil and Stecker.
  win::ScriptNextDialog(win::DialogScript()
                            .Choose(ct_TermCreateDialog::kCommonList, "Netzteil")
                            .Click(ct_TermCreateDialog::kToSpecial)
                            .Choose(ct_TermCreateDialog::kCommonList, "Taste")
                            .Key(VK_RIGHT)
                            .Choose(ct_TermCreateDialog::kSpecialList, "Netzteil")
                            .Key(VK_LEFT)
                            .Choose(ct_TermCreateDialog::kCommonList, "Kabel")
                            .Key(VK_DELETE)
                            .Choose(ct_TermCreateDialog::kSpecialList, "Taste")
                            .Click(ct_TermCreateDialog::kDeleteSpecial)
                            .Look([&](HWND) {
                              common = Items(dialog.p_Common);
                              special = Items(dialog.p_Special);
                            })
                            .Click(IDCANCEL));
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(common, (std::vector<std::string>{"Netzteil", "Stecker"}));
  EXPECT_EQ(special, (std::vector<std::string>{}));
}

TEST_F(TermCreate, ACancelledSaveKeepsItsListAndTheDialogOpen) {
  const TermWords words{"Kabel", "Stecker"};
  ct_TermCreateDialog dialog(src, &words);
  NoSave();                         // common terms: cancelled
  SaveAs(dir / "none.ans", 2);      // special list: empty, never asked
  std::vector<std::string> left;
  // The click on OK must not close the dialog here, as the Look after it still reads the list.
  // Only the second click ends it.
  win::ScriptNextDialog(win::DialogScript().Click(IDOK).Look([&](HWND) { left = Items(dialog.p_Common); }).Click(IDCANCEL));
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(left, (std::vector<std::string>{"Kabel", "Stecker"}));
  EXPECT_FALSE(fs::exists(dir / "none.ans"));
  dusmora::ResetFileDialogAnswers();
}

TEST_F(TermCreate, TheCommonListImportedIntoADictionaryOfTheProgram) {
  const fs::path vlq = Dictionary("common.vlq");
  const TermWords words = ManyWords(40);
  ct_TermCreateDialog dialog(src, &words);
  SaveAs(vlq, 1);
  NoSave();  // the special list is empty: not asked
  // There is no closing click in this script: the dialog has to close by itself once the import
  // has emptied its lists.
  win::ScriptNextDialog(win::DialogScript().Click(IDOK).Look([&](HWND) { WaitForImport(dialog); }));
  EXPECT_EQ(dialog.Execute(), IDOK) << "both lists empty: closed";
  // The 40 imported words and the "Anzeige" entry from before.
  EXPECT_EQ(Entries(vlq), 41);
  vandelix::ct_TermBase base;
  ASSERT_TRUE(base.Open(vlq.string(), false));
  // The lookup takes the normalised form, so each word is normalised first.
  for (const std::string& w : words) EXPECT_TRUE(base.HasSource(vandelix::NormaliseTerm(w))) << w;
  dusmora::ResetFileDialogAnswers();
}

// The program refuses the fourth entry and cancels; the cancel arrives at
// the look after entry 32. It keeps nothing of the import, so the list
// keeps every entry for another save.
TEST_F(TermCreate, AnImportTheProgramCancelsLeavesTheDictionaryAndTheListAsTheyWere) {
  const fs::path vlq = Dictionary("full.vlq", 4);
  const TermWords words = ManyWords(40);
  ct_TermCreateDialog dialog(src, &words);
  SaveAs(vlq, 1);
  std::vector<std::string> left;
  win::ScriptNextDialog(win::DialogScript()
                            .Click(IDOK)
                            .Look([&](HWND) {
                              WaitForImport(dialog);
                              left = Items(dialog.p_Common);
                            })
                            .Click(IDCANCEL));
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  // Even the entries accepted before the refusal are still listed, and the dictionary is back at
  // its single "Anzeige" entry.
  EXPECT_EQ(left.size(), 40u);
  EXPECT_EQ(dialog.u_Cancelled, 1);
  EXPECT_EQ(Entries(vlq), 1);
  // A cancelled import is not a lost link: the program stays connected.
  EXPECT_TRUE(ct_TermLink::Get().HasServer());
}

// Closes every connection at the first look at the queue during the import.
struct ct_ImportBreaker {
  HWND window = 0;
  ct_TermCreateDialog* dialog = nullptr;
  bool broken = false;
};
// Global because the window procedure below is a lambda without captures and cannot reach the
// test's locals.
ct_ImportBreaker g_Breaker;

TEST_F(TermCreate, ALinkLostDuringTheImportEndsItAndKeepsTheList) {
  const fs::path vlq = Dictionary("lost.vlq");
  const TermWords words = ManyWords(100);
  ct_TermCreateDialog dialog(src, &words);
  SaveAs(vlq, 1);
  // Clears what an earlier run of the test may have left, above all the broken flag, which would
  // keep the connections open.
  g_Breaker = {};
  g_Breaker.dialog = &dialog;
  g_Breaker.window = CreateWindow("Static", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_NE(g_Breaker.window, 0);
  std::vector<std::string> left;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND) {
                              // Ticks that come before the import runs are ignored, so the link
                              // goes only while u_Running is set, and the flag lets it happen
                              // once.
                              SetWindowProc(g_Breaker.window, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                if (m == WM_TIMER && !g_Breaker.broken && g_Breaker.dialog->u_Running != 0) {
                                  g_Breaker.broken = true;
                                  // Tries the ids 1 to 15 and closes those that are open, without
                                  // needing to know which one carries the import.
                                  for (carriage::ConnectionId c = 1; c < 16; ++c)
                                    if (carriage::IsOpen(c)) carriage::Close(c);
                                }
                                return DefWindowProc(h, m, w, l);
                              });
                              // The timer goes on ticking after the break, so the wait below keeps
                              // being woken and sees that the import has ended.
                              SetTimer(g_Breaker.window, 1, 1, nullptr);
                            })
                            .Click(IDOK)
                            .Look([&](HWND) {
                              WaitForImport(dialog);
                              left = Items(dialog.p_Common);
                            })
                            .Click(IDCANCEL));
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  KillTimer(g_Breaker.window, 1);
  DestroyWindow(g_Breaker.window);
  EXPECT_TRUE(g_Breaker.broken);
  // Nothing counts as imported when the link goes, so all 100 words can be saved again.
  EXPECT_EQ(left.size(), 100u);
  EXPECT_EQ(dialog.u_Running, 0);
  EXPECT_EQ(ct_TermLink::Get().GetImportServer(), 0);
}

}  // namespace
