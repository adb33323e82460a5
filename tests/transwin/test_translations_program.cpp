// Against the real terminology program: the translations of the known
// terms of a range of source segments (what the alignment asks for), a
// term chosen in the program put in place of the marked term, all segments
// marked translated at once, and a bookmark tied to its notebook line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/commands.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

class Translations : public ProgramPairTest {};

std::vector<std::string> Strings(const char* const* array) {
  std::vector<std::string> out;
  for (; *array != nullptr; ++array) out.emplace_back(*array);
  return out;
}

TEST_F(Translations, TheTranslationsOfARangeInLowerCase) {
  OpenSample();
  ct_TxtRows& source = *src->CursorText();
  const uint16_t title = SegmentHolding(source, "label printer: quick guide");
  ASSERT_NE(title, 0);
  // The search runs for the range first, then the terms are looked up.
  const std::vector<std::string> got = Strings(src->o_Runs.GetTermTranslations(title, title));
  EXPECT_NE(std::find(got.begin(), got.end(), "etikettendrucker"), got.end());
  for (const std::string& s : got)
    for (char c : s) EXPECT_FALSE(c >= 'A' && c <= 'Z') << s;
  // A range without terms: nothing but the closing null.
  const uint16_t last = static_cast<uint16_t>(source.GetSegCount());
  EXPECT_TRUE(Strings(src->o_Runs.GetTermTranslations(last, last)).empty());
}

TEST_F(Translations, ATermChosenInTheProgramReplacesTheMarkedTerm) {
  OpenSample();
  SearchToTheEnd();
  ct_TxtRows& target = *dst->CursorText();
  // The first untranslated segment still holds the English copy with its
  // terms marked once the source shows it.
  CursorTo(dst, 1);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTUNTRANSLATED, 0);
  const uint16_t s = dst->o_Cursor.GetTextPos().u_Seg;
  int16_t col = 0;
  while ((target.GetRow(s).GetAttr(static_cast<uint16_t>(col)) & engine::kAttrHit) == 0) ++col;
  CursorTo(dst, s, col);
  const std::string before = Seg(target, s);
  SendMessage(dst->HWindow, WM_COMMAND, CM_TERMFROMDICT, 0);
  LoopUntil([&] { return Seg(target, s) != before; });
  EXPECT_NE(Seg(target, s), before);
}

TEST_F(Translations, AllSegmentsTranslatedAfterTheQuestion) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  win::ScriptedUser user;
  user.AnswerNextBox(IDNO);
  SendMessage(dst->HWindow, WM_COMMAND, CM_ALLTRANSLATED, 0);
  EXPECT_EQ(target.GetRow(22).GetState(), 1);
  user.AnswerNextBox(IDYES);
  SendMessage(dst->HWindow, WM_COMMAND, CM_ALLTRANSLATED, 0);
  for (uint16_t s = 1; s < target.GetSegCount(); ++s) {
    const uint16_t state = target.GetRow(s).GetState();
    EXPECT_TRUE(state == 8 || state == 16) << s << " " << state;
  }
}

TEST_F(Translations, ABookmarkGetsItsNotebookLine) {
  OpenSample();
  CursorTo(dst, 9, 3);
  EXPECT_EQ(dst->SetBookmark(2), 1);
  ct_TxtRows& notebook = *rem->CursorText();
  ASSERT_GE(notebook.GetSegCount(), 3);
  EXPECT_EQ(Seg(notebook, 2), "\n[2]");
  // The notebook shows the bookmark's line at its top.
  EXPECT_EQ(rem->o_Top.u_Line, rem->o_Cursor.GetLineInPart());
}

}  // namespace
