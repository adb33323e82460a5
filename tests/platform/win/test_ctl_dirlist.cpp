// LB_DIR and CB_DIR over a directory of our own: files by pattern, read-only
// files alone, directories in brackets, hidden names never.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "win_test_support.h"

namespace {

namespace fs = std::filesystem;

// Fills list boxes and combo boxes from a scratch directory and compares the items and the
// returned index with what the pattern and kind flags ask for. SetUp builds the directory with
// plain, hidden, read-only and spaced names, and TearDown removes it. Tests create a control, send
// the directory message through Dir and read the result back with Items. Both helpers take the
// message numbers as arguments, so they serve either control.
class DirLists : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The ListBox and ComboBox classes must be registered before a test creates such a control.
    win::RegisterDialogClasses();
    // The process id keeps runs side by side out of each other's directory; leftovers under the
    // same name are removed first.
    dir = fs::path(::testing::TempDir()) / ("corvane_dirlist_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub dir");
    fs::create_directories(dir / ".cache");
    for (const char* name : {"b.deu", "a.deu", "Notes.eng", ".hidden.deu", "ro.deu", "z b.deu"})
      std::ofstream(dir / name) << "x";
    // Taken away only after the file is written, as it could not be opened for writing afterwards.
    chmod((dir / "ro.deu").c_str(), 0444);
    parent = Make("parent", WS_OVERLAPPED | WS_VISIBLE, 0, RECT{0, 0, 400, 300});
  }
  void TearDown() override {
    fs::remove_all(dir);
    WinTest::TearDown();
  }
  HWND Control(const char* cls, DWORD style) {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, parent, static_cast<HMENU>(5), 0,
                        nullptr);
  }
  static std::vector<std::string> Items(HWND h, UINT count, UINT get) {
    std::vector<std::string> out;
    // The count is read once. An error answer of -1 skips the loop and gives an empty list.
    for (LRESULT i = 0, n = SendMessage(h, count, 0, 0); i < n; ++i) {
      char text[256] = {};
      win::PointerLoan loan(text);
      SendMessage(h, get, static_cast<WPARAM>(i), loan.Token());
      out.emplace_back(text);
    }
    return out;
  }
  // The kind flags travel in WPARAM and the pattern as a token in LPARAM; the loan lives until the
  // message returns.
  LRESULT Dir(HWND h, UINT message, UINT kinds, const std::string& pattern) {
    win::PointerLoan loan(pattern.c_str());
    return SendMessage(h, message, kinds, loan.Token());
  }
  fs::path dir{};
  HWND parent = 0;
};

TEST_F(DirLists, ListBoxesListWhatThePathAndKindsAsk) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    UINT kinds;
    const char* pattern;
    V items;
  };
  // DDL_EXCLUSIVE leaves out the ordinary files that the other flags only add to. Names sort by
  // character code, so Notes.eng comes before a.deu, and directories follow the files.
  const Case cases[] = {
      {"files by pattern", DDL_READWRITE, "*.deu", V{"a.deu", "b.deu", "ro.deu", "z b.deu"}},
      {"every file", DDL_READWRITE, "*.*", V{"Notes.eng", "a.deu", "b.deu", "ro.deu", "z b.deu"}},
      {"the exact case only", DDL_READWRITE, "notes.eng", V{}},
      {"read-only alone", DDL_READONLY | DDL_EXCLUSIVE, "*.deu", V{"ro.deu"}},
      {"files then directories", DDL_DIRECTORY, "*", V{"Notes.eng", "a.deu", "b.deu", "ro.deu", "z b.deu", "[..]", "[sub dir]"}},
      {"directories alone", DDL_DIRECTORY | DDL_EXCLUSIVE, "*", V{"[..]", "[sub dir]"}},
      {"no drives here", DDL_DRIVES | DDL_EXCLUSIVE, "*", V{}},
  };
  for (const Case& c : cases) {
    HWND list = Control("ListBox", 0);
    const LRESULT last = Dir(list, LB_DIR, c.kinds, (dir / c.pattern).string());
    EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT), c.items) << c.what;
    // The message answers with the index of the last item: four files give 3, and an empty result
    // gives LB_ERR.
    EXPECT_EQ(last, c.items.empty() ? LB_ERR : static_cast<LRESULT>(c.items.size() - 1)) << c.what;
    DestroyWindow(list);
  }
}

TEST_F(DirLists, ASortedListMixesTheNamesAndTheCurrentDirectoryServesABarePattern) {
  HWND list = Control("ListBox", LBS_SORT);
  SendMessage(list, LB_ADDSTRING, 0, win::PointerLoan("m.deu").Token());
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is put back before the check that
  // could fail.
  fs::current_path(dir);
  Dir(list, LB_DIR, DDL_READWRITE, "?.deu");
  fs::current_path(before);
  // The question mark stands for exactly one character, so ro.deu and \"z b.deu\" stay out, while
  // m.deu, added by hand, is sorted in between.
  EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"a.deu", "b.deu", "m.deu"}));
}

TEST_F(DirLists, AMissingDirectoryOrNoPathIsAnError) {
  HWND list = Control("ListBox", 0);
  EXPECT_EQ(Dir(list, LB_DIR, DDL_DIRECTORY, (dir / "nowhere" / "*").string()), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_DIR, 0, 0), LB_ERR);
  // Neither failed call may leave anything behind, not even the entry for the parent directory.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(DirLists, ComboBoxesListTheSameWay) {
  HWND combo = Control("ComboBox", CBS_DROPDOWNLIST);
  const LRESULT last = Dir(combo, CB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, (dir / "*").string());
  // Index 1 is the last of the two entries, the same rule as for list boxes.
  EXPECT_EQ(last, 1);
  EXPECT_EQ(Items(combo, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"[..]", "[sub dir]"}));
  EXPECT_EQ(Dir(combo, CB_DIR, 0, (dir / "nowhere" / "*").string()), CB_ERR);
}

}  // namespace
