// The terminology check and the term transfer over the sample pair against
// the real terminology program: a check that stops on a term without its
// translation and, run again, resumes where it stopped; a transfer that
// puts the first translation in place of a term; a link that goes while a
// run waits for the search, which ends the run instead of holding the
// program busy.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/pumps.h"
#include "platform/carriage/carriage_windows.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;

class Runs : public ProgramPairTest {};

TEST_F(Runs, ACheckStopsOnAMissingTranslationAndResumesAtTheRunCursor) {
  OpenSample();
  SearchToTheEnd();
  ct_TxtRows& source = *src->CursorText();
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDNO);
  SendMessage(dst->HWindow, WM_COMMAND, CM_TERMCHECK, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  const win::BoxShown stop = user.Boxes()[0];
  const std::string asked = transwin::LoadText(28);
  EXPECT_EQ(stop.text.substr(0, asked.find("%s")), asked.substr(0, asked.find("%s"))) << stop.text;
  EXPECT_EQ(stop.caption, transwin::LoadText(27));
  // Stopped at the segment of the question: the run cursor stays there, the
  // target window shows it marked, nobody is busy any more.
  const uint16_t stoppedAt = src->o_Runs.o_RunCursor.GetTextPos().u_Seg;
  EXPECT_GT(stoppedAt, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, stoppedAt);
  EXPECT_EQ(dst->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(src->u_DisplayOn, 1);
  EXPECT_NE(source.GetRow(stoppedAt).GetFlags() & engine::kRowHasHits, 0);

  // Again without Alt: the first question is the same one; ignoring every
  // finding runs the check to the end, back to the view's start.
  user.ClearRecord();
  for (int i = 0; i < 400; ++i) user.AnswerNextBox(IDYES);
  SendMessage(dst->HWindow, WM_COMMAND, CM_TERMCHECK, 0);
  ASSERT_FALSE(user.Boxes().empty());
  EXPECT_EQ(user.Boxes()[0].text, stop.text);
  EXPECT_EQ(src->o_Runs.o_RunCursor.GetTextPos().u_Seg, 1);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_FALSE(src->o_Runs.b_LinkLost);
}

TEST_F(Runs, TheTransferPutsTheFirstTranslationInPlaceOfTheTerm) {
  OpenSample();
  SearchToTheEnd();
  ct_TxtRows& source = *src->CursorText();
  ct_TxtRows& target = *dst->CursorText();
  const uint16_t s = SegmentHolding(source, "use the printer for the first time");
  ASSERT_NE(s, 0);
  // The translator starts from a copy of the source segment.
  ASSERT_NE(target.ReplaceSegText(s, "Read this guide before you use the printer for the first time."), 0);
  dst->UpdateAfterCommand(0);
  SendMessage(dst->HWindow, WM_COMMAND, CM_ACCEPTALLTERMS, 0);
  const std::string after = Seg(target, s);
  EXPECT_EQ(after.find("printer"), std::string::npos) << after;
  EXPECT_NE(after.find("Drucker"), std::string::npos) << after;
  EXPECT_EQ(src->o_Runs.o_RunCursor.GetTextPos().u_Seg, 1);
  EXPECT_EQ(GetBusyFlag(), 0);
}

// Closes every connection of the carriage when the run's first pump hands
// it the message posted before the run: the program is gone for the editor
// before the first segment was searched, whatever the machine's speed.
struct ct_LinkBreaker {
  HWND window = 0;
  ct_WinSrc* source = nullptr;
  bool broken = false;
};
ct_LinkBreaker g_Breaker;

TEST_F(Runs, TheLinkLostWhileARunWaitsEndsTheRun) {
  OpenSample();
  // Nothing searched yet: the run waits for the search segment by segment.
  src->CursorText()->ClearHitMarks();
  src->o_Search.u_Complete = 0;
  g_Breaker = {};
  g_Breaker.source = src;
  g_Breaker.window = carriagetest::CreatePlainWindow("LinkBreaker", WS_POPUP, 0, 10);
  SetWindowProc(g_Breaker.window, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 1 && !g_Breaker.broken) {
      g_Breaker.broken = true;
      for (carriage::ConnectionId c = 1; c < 16; ++c)
        if (carriage::IsOpen(c)) carriage::Close(c);
    }
    return DefWindowProc(h, m, w, l);
  });
  PostMessage(g_Breaker.window, WM_USER + 1, 0, 0);
  win::ScriptedUser user;
  for (int i = 0; i < 400; ++i) user.AnswerNextBox(IDYES);
  const LRESULT done = SendMessage(src->HWindow, UM_CHECKTERM, 0, 0);
  ASSERT_TRUE(g_Breaker.broken);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(src->o_Runs.b_LinkLost);
  EXPECT_FALSE(ct_TermLink::Get().HasServer());
  EXPECT_EQ(GetBusyFlag(), 0);
  // It stopped where it waited, a segment not searched; the next run
  // starts there.
  const uint16_t at = src->o_Runs.o_RunCursor.GetTextPos().u_Seg;
  EXPECT_EQ(src->CursorText()->GetRow(at).GetFlags() & engine::kRowSearched, 0);
  DestroyWindow(g_Breaker.window);
}

}  // namespace
