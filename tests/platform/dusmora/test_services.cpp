/*
 * Checks the small services the rest of the program leans on: where the program directory is
 * found, what the file error box says in each interface language, how observers are told, and how
 * a window group keeps its members. The path tests set the environment and work mostly on paths
 * objects of their own. The error tests put a recorder in place of the box, which takes what would
 * be shown until it goes out of scope. Settings and error box are shared objects, so these tests
 * leave them as they found them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/observer.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/wingroup.h"
#include "dusmora_test_support.h"

using dusmoratest::ScopedEnv;

TEST(Paths, ProgramDirectoryFromTheEnvironment) {
  struct Case {
    const char* home;
    const char* own;
    const char* expected;
  };
  // The program's own variable wins and may be relative. Set but empty, it counts as not set, and
  // the directory falls back to the one under HOME.
  const Case cases[] = {
      {"/home/tester", "/srv/corvane", "/srv/corvane/"},
      {"/home/tester", "/srv/corvane/", "/srv/corvane/"},
      {"/home/tester", "relative/dir", "relative/dir/"},
      {"/home/tester", "", "/home/tester/.local/share/corvane/"},
      {"/home/tester", nullptr, "/home/tester/.local/share/corvane/"},
  };
  // Unset for the whole test, as a value from the user's session would take the place of the HOME
  // directory in the last two cases.
  ScopedEnv noData("XDG_DATA_HOME", nullptr);
  for (const Case& c : cases) {
    ScopedEnv home("HOME", c.home);
    ScopedEnv own("CORVANE_HOME", c.own);
    EXPECT_EQ(dusmora::ProgramDirFromEnvironment(), c.expected) << (c.own ? c.own : "(unset)");
    // An object of its own, so the shared paths do not change with each case.
    ct_Paths paths;
    paths.Init();
    EXPECT_STREQ(paths.GetProgramPath(), c.expected);
  }
}

TEST(Paths, TheDataHomeStandsBehindTheOwnVariable) {
  struct Case {
    const char* own;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "/data/home", "/data/home/corvane/"},
      {nullptr, "/data/home/", "/data/home/corvane/"},
      {"/srv/corvane", "/data/home", "/srv/corvane/"},
      {nullptr, "relative", "/home/tester/.local/share/corvane/"},  // only an absolute one counts
      {nullptr, "", "/home/tester/.local/share/corvane/"},
  };
  // HOME is set in all cases, so a data directory that does not count shows by the fallback to it.
  ScopedEnv home("HOME", "/home/tester");
  for (const Case& c : cases) {
    ScopedEnv own("CORVANE_HOME", c.own);
    ScopedEnv data("XDG_DATA_HOME", c.data);
    EXPECT_EQ(dusmora::ProgramDirFromEnvironment(), c.expected) << c.data;
  }
}

TEST(Paths, SetProgramPathEndsInASlash) {
  ct_Paths paths;
  paths.SetProgramPath("/opt/tm");
  EXPECT_STREQ(paths.GetProgramPath(), "/opt/tm/");
  paths.SetProgramPath("/opt/tm/");
  EXPECT_STREQ(paths.GetProgramPath(), "/opt/tm/");
  // An empty path becomes the current directory; adding only the slash would have made it the
  // root.
  paths.SetProgramPath("");
  EXPECT_STREQ(paths.GetProgramPath(), "./");
  const std::string shared = GetPaths().GetProgramPath();
  ASSERT_FALSE(shared.empty());
  EXPECT_EQ(shared.back(), '/');
}

TEST(ErrorBox, FileErrorsInEachInterfaceLanguage) {
  struct Case {
    int16_t base;
    int code;
    const char* caption;
    const char* text;
  };
  // The French text is split after the escape because the 'c' that follows is a hexadecimal digit
  // and would be read as part of it.
  const Case cases[] = {
      {dusmora::kUiEnglish, 1, "File error", "The file GUIDE.DEU cannot be opened."},
      {dusmora::kUiEnglish, 3, "File error", "Error while reading the file GUIDE.DEU."},
      {dusmora::kUiEnglish, 4, "File error", "Error while writing the file GUIDE.DEU."},
      {dusmora::kUiEnglish, 5, "File error", "The file GUIDE.DEU is too large, or there is not enough memory."},
      {dusmora::kUiGerman, 3, "Dateifehler", "Fehler beim Lesen der Datei GUIDE.DEU."},
      {dusmora::kUiFrench, 4, "Erreur de fichier", "Erreur d'\xE9" "criture du fichier GUIDE.DEU."},
  };
  ct_Settings& settings = GetSettings();
  // The interface language is a field of the shared settings; it is kept here and put back before
  // the checks.
  const int16_t base = settings.i_UiBase;
  dusmora::RecordingFileErrors boxes;
  for (const Case& c : cases) {
    settings.i_UiBase = c.base;
    GetErrorBox().FileError(c.code, "GUIDE.DEU", 0);
  }
  settings.i_UiBase = base;
  // The count must be right before the loop, which takes the boxes by the index of their cases.
  ASSERT_EQ(boxes.shown.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(boxes.shown[i].code, cases[i].code);
    EXPECT_EQ(boxes.shown[i].name, "GUIDE.DEU");
    EXPECT_EQ(boxes.shown[i].caption, cases[i].caption);
    EXPECT_EQ(boxes.shown[i].text, cases[i].text);
  }
}

TEST(ErrorBox, RecordersNestAndPutTheSinkBack) {
  EXPECT_EQ(GetErrorBox().GetSink(), nullptr);
  {
    dusmora::RecordingFileErrors outer;
    {
      dusmora::RecordingFileErrors inner;
      // The innermost recorder takes the error alone; the outer one later holds only the error
      // raised after this block.
      GetErrorBox().FileError(1, "a.txt", 0);
      EXPECT_EQ(inner.shown.size(), 1u);
    }
    // A null file name is allowed and is recorded as an empty text.
    GetErrorBox().FileError(5, nullptr, 0);
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.shown[0].code, 5);
    EXPECT_EQ(outer.shown[0].name, "");
  }
  EXPECT_EQ(GetErrorBox().GetSink(), nullptr);
}

namespace {

struct Seen {
  int who = 0;
  uint16_t event = 0;
  void* item = nullptr;
};

// Notes what it is told in a log shared by several observers, so one list shows both the order and
// the receivers. With p_Leave set it then takes itself off that list, from inside the
// notification.
class TestObserver : public ct_Observer {
 public:
  TestObserver(int who, std::vector<Seen>& log) : i_Who(who), p_Log(&log) {}
  void Notify(uint16_t event, uint16_t /*wParam*/, void* item) override {
    p_Log->push_back({i_Who, event, item});
    if (p_Leave != nullptr) ct_Observable::RemoveObserver(*p_Leave, this);
  }
  ct_ObserverList* p_Leave = nullptr;  // removes itself when told

 private:
  int i_Who = 0;
  // Belongs to the test, which has to keep it alive as long as its observers may be told.
  std::vector<Seen>* p_Log = nullptr;
};

// The list stays a well-formed ring: walking forward and back meets every
// node once.
void ExpectRing(const ct_ObserverList& list) {
  // Both walks end at a null handle. A removal that mends only one direction of the links shows as
  // a count that differs from the list's length.
  uint32_t forward = 0, back = 0;
  for (auto h = list.First(); h != nullptr; h = list.Next(h)) ++forward;
  for (auto h = list.Last(); h != nullptr; h = list.Prev(h)) ++back;
  EXPECT_EQ(forward, list.GetLen());
  EXPECT_EQ(back, list.GetLen());
}

}  // namespace

TEST(Observers, AddNotifyRemove) {
  std::vector<Seen> log;
  TestObserver a(1, log), b(2, log), c(3, log);
  EXPECT_EQ(a.l_Reserved, -1);
  ct_ObserverList list;
  ct_Observable::AddObserver(list, &a);
  ct_Observable::AddObserver(list, &b);
  ct_Observable::AddObserver(list, &a);  // already there
  ct_Observable::AddObserver(list, &c);
  // Four calls, three members: adding an observer twice does not have it told twice.
  EXPECT_EQ(list.GetLen(), 3);
  ExpectRing(list);

  int text = 0;
  // The one in the middle leaves, so the walk has to find c after the node it stands on is gone.
  b.p_Leave = &list;  // b goes while it is told
  ct_Observable::Notify(list, 0x20000, dusmora::kTextOpened, 0, &text);
  ASSERT_EQ(log.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log[i].who, i + 1);
    EXPECT_EQ(log[i].event, dusmora::kTextOpened);
    EXPECT_EQ(log[i].item, &text);
  }
  EXPECT_EQ(list.GetLen(), 2);
  ExpectRing(list);

  log.clear();
  // Taking off an observer that has already left must not disturb the others.
  ct_Observable::RemoveObserver(list, &b);  // no longer there: nothing
  ct_Observable::RemoveObserver(list, &a);
  ct_Observable::Notify(list, 0x20000, dusmora::kTextClosing, 0, &text);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].who, 3);
  ct_Observable::RemoveObserver(list, &c);
  EXPECT_EQ(list.GetLen(), 0);
  EXPECT_EQ(list.First(), nullptr);
}

TEST(WinGroup, MembersInJoinOrder) {
  auto* group = new ct_WinGroup;
  group->Add(7, 0x10000);
  group->Add(9, 0x20000);
  group->Add(4, 0x100000);
  group->Add(9, 0x20004);  // joins again: its mask changes, its place stays
  // No member has this handle; the call changes nothing.
  group->Remove(5);
  group->Remove(7);
  ASSERT_EQ(group->GetCount(), 2);
  // Entries count from 1. After 7 has left, 9 moves up to the first place.
  EXPECT_EQ(group->GetEntry(1).h_Wnd, 9);
  EXPECT_EQ(group->GetEntry(1).u_Mask, 0x20004u);
  EXPECT_EQ(group->GetEntry(2).h_Wnd, 4);
  delete group;  // returns the entry store (the sanitizer build sees a leak)
}
