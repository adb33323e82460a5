// The end of a session nobody answers for: every modified text is written
// to its '$' backup, which outlives the program and the next open offers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/documents.h"
#include "app/mainframe.h"
#include "app/textlist.h"
#include "engine/txtrows.h"
#include "platform/dusmora/paths.h"
#include "platform/win/script.h"

namespace {

namespace fs = std::filesystem;

TEST(SessionEnd, ModifiedTextsLeaveTheirBackupsAndUntouchedOnesNone) {
  win::ResetForTest();
  const fs::path dir = fs::temp_directory_path() / ("corvane_end_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("CORVANE_HOME", dir.c_str(), 1);
  setenv("CORVANE_DEFAULTS", (dir / "none").c_str(), 1);
  GetPaths().Init();
  const std::string changed = (dir / "GUIDE.DEU").string(), kept = (dir / "GUIDE.ENG").string();
  std::ofstream(changed, std::ios::binary) << "Hallo Welt.\xAB" "1+\xBB\r\n\xAB" "2\xBB\r\n";
  std::ofstream(kept, std::ios::binary) << "Hello world.\xAB" "1\xBB\r\n\xAB" "2\xBB\r\n";

  ct_TxtRows* target = co_DstList.Open(changed.c_str(), 1, 1, 1, 0, 0);
  ct_TxtRows* source = co_SrcList.Open(kept.c_str(), 1, 1, 1, 0, 0);
  for (ct_TxtRows* t : {target, source}) {
    app::UsePairMarker(t);
    t->Load();
  }
  target->u_Modified = 1;
  {
    ct_MainFrame frame("Corvane");
    frame.WriteEndOfSessionBackups();
  }
  co_DstList.Close(target);
  co_SrcList.Close(source);
  EXPECT_TRUE(fs::exists(dir / "GUIDE.DE$"));
  EXPECT_FALSE(fs::exists(dir / "GUIDE.EN$"));
  // The file itself is as it was: the backup holds the session's work.
  std::ifstream in(changed, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "Hallo Welt.\xAB" "1+\xBB\r");
  fs::remove_all(dir);
  unsetenv("CORVANE_DEFAULTS");
  win::ResetForTest();
}

}  // namespace
