// A translator's session on the sample pair with the real terminology
// program, command by command as the keys give them: three segments done
// with Alt+Insert, a dictionary translation taken with Alt+T, a term pair
// sent, the pair saved and opened again: every state and every character
// as left, byte for byte, and the term pair known to the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "transwin_fixture.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;

class Session : public ProgramPairTest {};

TEST_F(Session, TranslateThreeSegmentsTakeATermAddAPairSaveAndReopen) {
  const std::string original = FileBytes(home / "SAMPLE.PRJ" / "MANUAL.DEU");
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  SetFocus(dst->HWindow);
  Pump();
  // Ctrl+Alt+Plus to the first segment to translate, then Alt+Insert three times.
  CursorTo(dst, 1);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTTRANSLATABLE, 0);
  std::vector<uint16_t> done;
  for (int i = 0; i < 3; ++i) {
    done.push_back(dst->o_Cursor.GetTextPos().u_Seg);
    SendMessage(dst->HWindow, WM_COMMAND, CM_SEGMENTTRANSLATED, 0);
  }
  for (uint16_t s : done) EXPECT_EQ(target.GetRow(s).GetState(), 16) << s;
  const uint16_t here = dst->o_Cursor.GetTextPos().u_Seg;
  EXPECT_EQ(src->o_Cursor.GetTextPos().u_Seg, here);
  // The program marks the segment's terms; the target copy shows them.
  ct_TxtRows& source = *src->CursorText();
  LoopUntil([&] { return (source.GetRow(here).GetFlags() & engine::kRowSearched) != 0; });
  ASSERT_FALSE(HitText(target, here).empty()) << Seg(target, here);
  // Alt+T on the first marked term of the segment.
  int16_t col = 0;
  while ((target.GetRow(here).GetAttr(static_cast<uint16_t>(col)) & engine::kAttrHit) == 0) ++col;
  CursorTo(dst, here, col);
  const std::string before = Seg(target, here);
  SendMessage(dst->HWindow, WM_COMMAND, CM_TRANSLATETERM, 0);
  const std::string taken = Seg(target, here);
  EXPECT_NE(taken, before);

  // A term pair from the words at both cursors.
  const uint16_t pairSeg = SegmentHolding(source, "for later transport");
  ASSERT_NE(pairSeg, 0);
  dst->u_SyncMode = winsync::kOff;
  CursorTo(src, pairSeg, static_cast<int16_t>(Seg(source, pairSeg).find("later") + 1));
  CursorTo(dst, pairSeg, static_cast<int16_t>(Seg(target, pairSeg).find("teren")));
  SendMessage(dst->HWindow, WM_COMMAND, CM_MARKEDTERMSTODICT, 0);

  // Saved, closed and opened again.
  const std::vector<uint16_t> states = [&] {
    std::vector<uint16_t> v;
    for (uint16_t s = 1; s <= target.GetSegCount(); ++s) v.push_back(target.GetRow(s).GetState());
    return v;
  }();
  const std::string bytes = TextBytes(target);
  SendMessage(frame->HWindow, WM_COMMAND, CM_SAVEALL, 0);
  Pump();
  const fs::path file = home / "SAMPLE.PRJ" / "MANUAL.DEU";
  const std::string saved = FileBytes(file);
  auto checked = [](const std::string& b) {
    size_t n = 0;
    for (size_t at = b.find("*\xBB"); at != std::string::npos; at = b.find("*\xBB", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(checked(saved), checked(original) + 3);
  EXPECT_NE(saved.find(taken.substr(0, taken.size() - 4)), std::string::npos);
  SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
  Pump();
  ASSERT_EQ(Find<ct_WinDst>(), nullptr) << "the pair did not close";
  OpenSample();
  ct_TxtRows& again = *dst->CursorText();
  ASSERT_EQ(again.GetSegCount(), states.size());
  for (uint16_t s = 1; s <= again.GetSegCount(); ++s) EXPECT_EQ(again.GetRow(s).GetState(), states[s - 1]) << s;
  EXPECT_EQ(TextBytes(again), bytes);
  EXPECT_EQ(Seg(again, here), taken);
  // Saving the unchanged text again writes the same bytes.
  SendMessage(frame->HWindow, WM_COMMAND, CM_SAVEALL, 0);
  Pump();
  EXPECT_EQ(FileBytes(file), saved);
  // The program knows the pair.
  std::vector<std::string> found;
  for (int i = 0; i < 200 && found.empty(); ++i) {
    Pump();
    found = transwin::LookUp("later");
  }
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().find("sp\xE4teren"), std::string::npos);
}

}  // namespace
