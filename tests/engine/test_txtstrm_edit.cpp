// Edits at the stream: typing with the scripts' input checks, deleting whole
// characters, case changes and the range operations, with their undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal_error.h"
#include "platform/dusmora/scripts.h"
#include "txtstrm_helpers.h"

namespace {

using namespace engine;
using strmtest::M;
using strmtest::Pos;
using strmtest::Show;
using strmtest::StrmText;

// The bytes of one segment, its marker included. Segments count from 1, and most texts here have a
// single segment before the final line feed.
std::string Seg(const StrmText& text, uint16_t s = 1) { return txttest::SegText(text, s); }

// Replaces both scripts' input checks for one test; records what they were
// asked and refuses a typed 'x'.
struct InputChecks {
  // The list is static because the scripts take a plain function pointer, which cannot carry a
  // reference to the test's own object.
  static std::vector<std::string>& Asked() {
    static std::vector<std::string> asked;
    return asked;
  }
  // Returning 0 refuses the character. Each question is stored as two bytes, the one before the
  // stream and then the typed one, so typing 'x' behind 'b' is recorded as "bx".
  static int Refuse(uint8_t before, uint8_t typed) {
    Asked().push_back(std::string(1, static_cast<char>(before)) + static_cast<char>(typed));
    return typed == 'x' ? 0 : 1;
  }
  // The list outlives each object, so it is emptied here; without that a case would read the
  // questions of the case before it.
  InputChecks() {
    Asked().clear();
    oldBreak = GetBreakScript().SetInputCheck(&Refuse);
    oldMark = GetMarkScript().SetInputCheck(&Refuse);
  }
  // The scripts are shared by all tests in the program. Restoring in the destructor also covers a
  // test that a failed ASSERT leaves early.
  ~InputChecks() {
    GetBreakScript().SetInputCheck(oldBreak);
    GetMarkScript().SetInputCheck(oldMark);
  }
  dusmora::InputCheck oldBreak = nullptr;
  dusmora::InputCheck oldMark = nullptr;
};

TEST(TxtStrmEdit, TypeCharInsertsAtTheStreamAndUndoTakesItBack) {
  StrmText text("ab" + M(1));
  text.SetPos(Pos(1, 1), 1);
  ASSERT_EQ(text.TypeChar('y'), 1);
  EXPECT_EQ(Seg(text), "ayb" + M(1));
  EXPECT_EQ(text.GetPos(), Pos(1, 2));  // behind the new character
  // Closes the edit step, so that Undo finds the typed character as a finished step.
  text.EndEditStep();
  ct_TextPos where{};
  EXPECT_NE(text.Undo(where), kReplayNothing);
  EXPECT_EQ(Seg(text), "ab" + M(1));
}

TEST(TxtStrmEdit, TypeCharIsRefusedWhereTheTextIsProtected) {
  StrmText text("ab" + M(1));
  // The marker takes columns 2 to 4 behind "ab", so column 3 lies inside it. The second half of
  // the test uses column 1, where typing is normally allowed, to show that u_ReadOnly alone is
  // enough to refuse.
  text.SetPos(Pos(1, 3), 1);  // the marker's number
  EXPECT_EQ(text.TypeChar('y'), 0);
  text.SetPos(Pos(1, 1), 1);
  text.u_ReadOnly = 1;
  EXPECT_EQ(text.TypeChar('y'), 0);
  EXPECT_EQ(Seg(text), "ab" + M(1));
  EXPECT_EQ(text.u_Modified, 0);
}

// The bytes are a, b, c, 0x1C, d at columns 0 to 4. At column 2 the check sees 'b'; at column 4 it
// sees the 0x1C itself and not the 'c' before it. At column 0 there is no byte before the stream,
// so the check is not asked and even 'x' goes in.
TEST(TxtStrmEdit, TheMainScriptsInputCheckJudgesTheByteBeforeTheStream) {
  struct Case {
    const char* name;
    int16_t mainScript;
    int16_t altScript;
    ct_TextPos at;
    char typed;
    int16_t result;
    const char* asked;  // the pair the check saw, "" when not asked
  } cases[] = {
      {"break script refuses", -1, 0, Pos(1, 2), 'x', 0, "bx"},
      {"break script accepts", -1, 0, Pos(1, 2), 'y', 1, "by"},
      {"break script at column 0", -1, 0, Pos(1, 0), 'x', 1, ""},
      {"mark script refuses", -10, 0, Pos(1, 2), 'x', 0, "bx"},
      {"mark script at column 0", -10, 0, Pos(1, 0), 'x', 1, ""},
      {"main script decides for an alternate character", -1, 0, Pos(1, 4), 'x', 0, "\x1Cx"},
      {"an alternate mark script is not asked", 0, -10, Pos(1, 4), 'x', 1, ""},
      {"other scripts are not asked", 1, 0, Pos(1, 2), 'x', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputChecks checks;
    StrmText text("abc\x1C" "d" + M(1), c.mainScript, c.altScript);
    text.SetPos(c.at, 0);
    EXPECT_EQ(text.TypeChar(c.typed), c.result);
    // An empty list becomes "", which a real question cannot equal since it has two bytes.
    const std::string asked = checks.Asked().empty() ? "" : checks.Asked().front();
    EXPECT_EQ(asked, c.asked);
  }
}

// A prefix or combining marks go together with their base. In "xa\x1Cbc" with the stream on the
// 'b' at column 3, columns 2 and 3 are removed and the stream steps back to the 'a' at column 1.
// With nothing before the deleted character the stream stays at column 0.
TEST(TxtStrmEdit, DeleteCharTakesAWholeCharacterAndLeavesTheStreamOnTheOneBefore) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t mainScript;
    int16_t altScript;
    ct_TextPos at;
    std::string left;
    int after;  // the stream's column afterwards
  } cases[] = {
      {"single byte", "xabc" + M(1), 0, 0, Pos(1, 2), "xac" + M(1), 1},
      {"a pair with its prefix", "xa\x1C" "bc" + M(1), 0, 0, Pos(1, 3), "xac" + M(1), 1},
      {"double-byte", "xa\x82\xA0" "b" + M(1), 1, 0, Pos(1, 2), "xab" + M(1), 1},
      {"mark script: base and two marks", "xaA\xCC\xF2" "b" + M(1), -10, 0, Pos(1, 2), "xab" + M(1), 1},
      {"break script: base and marks", "xa\xA1\xD1\xD4" "b" + M(1), -1, 0, Pos(1, 2), "xab" + M(1), 1},
      {"break script: a base alone", "a\xA1\xD1" "b" + M(1), -1, 0, Pos(1, 0), "\xA1\xD1" "b" + M(1), 0},
      {"alternate cluster with its prefix", "xa\x1C\xA1\xD1" "b" + M(1), 0, -1, Pos(1, 3), "xab" + M(1), 1},
      {"double-byte alternate, mark script main", "xa\x1C\x82\xA0" "b" + M(1), -10, 1, Pos(1, 3), "xab" + M(1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, c.altScript);
    text.SetPos(c.at, 1);
    ASSERT_EQ(text.DeleteChar(), 1);
    EXPECT_EQ(Seg(text), c.left);
    EXPECT_EQ(Show(text.GetPos()), Show(Pos(1, c.after)));
    text.EndEditStep();
    ct_TextPos where{};
    // Undo has to bring back every byte of the character, so the whole segment is compared and not
    // just its length.
    EXPECT_NE(text.Undo(where), kReplayNothing);
    EXPECT_EQ(Seg(text), c.bytes);
  }
}

TEST(TxtStrmEdit, ARefusedDeleteLeavesTextAndStreamAsTheyWere) {
  // Run with a plain script and with the break script, since a cluster has to be measured before
  // it can be deleted and a refusal must not leave the stream moved.
  for (int16_t script : {0, -1}) {
    SCOPED_TRACE(script);
    StrmText text("ab" + M(1), script);
    text.SetPos(Pos(1, 3), 1);  // the marker's number
    EXPECT_EQ(text.DeleteChar(), 0);
    EXPECT_EQ(Seg(text), "ab" + M(1));
    EXPECT_EQ(text.GetPos(), Pos(1, 3));
    // Segment 2 holds only the final line feed. Deleting it would take away the end of the text,
    // so the segment count must stay 2.
    text.SetPos(Pos(2, 0), 1);  // the final line feed
    EXPECT_EQ(text.DeleteChar(), 0);
    EXPECT_EQ(text.GetSegCount(), 2);
    EXPECT_EQ(text.GetPos(), Pos(2, 0));
  }
}

// The bytes 0x82 0xA0 at columns 2 and 3 form one double-byte character under script 1 and must
// come through unchanged in every case. Column 4 is the 'c' behind them.
TEST(TxtStrmEdit, CaseOperationsChangeTheOneByteAtTheStream) {
  struct Case {
    const char* name;
    int col;
    int16_t (ct_TxtStrm::*op)();
    const char* left;
  } cases[] = {
      {"upper", 0, &ct_TxtStrm::UpperChar, "AB\x82\xA0" "c"},
      {"lower", 1, &ct_TxtStrm::LowerChar, "ab\x82\xA0" "c"},
      {"toggle a lower-case letter", 0, &ct_TxtStrm::ToggleCase, "AB\x82\xA0" "c"},
      {"toggle an upper-case letter", 1, &ct_TxtStrm::ToggleCase, "ab\x82\xA0" "c"},
      {"toggle behind a double-byte character", 4, &ct_TxtStrm::ToggleCase, "aB\x82\xA0" "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text("aB\x82\xA0" "c", 1);
    text.SetPos(Pos(1, c.col), 1);
    EXPECT_EQ((text.*c.op)(), 1);
    // This text has no marker, so the closing line feed falls into segment 1 and is added to the
    // expected bytes.
    EXPECT_EQ(Seg(text), std::string(c.left) + "\n");
  }
}

// The end is left out: positions 1 and 4 cover columns 1 to 3, "bcd", whichever of them the stream
// stands on. Upper case comes before lower case so that both have letters to change.
TEST(TxtStrmEdit, RangesRunFromTheSmallerPositionEitherWay) {
  for (bool streamFirst : {true, false}) {
    SCOPED_TRACE(streamFirst ? "stream first" : "stream last");
    StrmText text("abcdef" + M(1));
    const ct_TextPos a = Pos(1, 1), b = Pos(1, 4);
    text.SetPos(streamFirst ? a : b, 1);
    const ct_TextPos other = streamFirst ? b : a;
    EXPECT_EQ(text.IsRangeFree(other), 1);
    ASSERT_EQ(text.UpperRange(other), 1);
    EXPECT_EQ(Seg(text), "aBCDef" + M(1));
    ASSERT_EQ(text.LowerRange(other), 1);
    EXPECT_EQ(Seg(text), "abcdef" + M(1));
    text.SetAttrRange(other, kAttrHit, 1);
    // With 1 as last argument the first column of the range shows differently from the other two;
    // FillAttrRange with 0 below gives all three columns the same. ClearAttrRange in between
    // removes both kinds.
    EXPECT_EQ(txttest::AttrMap(text.o_Rows[1]), ".?hh..Mmm");
    text.ClearAttrRange(other, kAttrHit);
    EXPECT_EQ(txttest::AttrMap(text.o_Rows[1]), "......Mmm");
    text.FillAttrRange(other, kAttrHit, 0);
    EXPECT_EQ(txttest::AttrMap(text.o_Rows[1]), ".hhh..Mmm");
    ASSERT_EQ(text.DeleteRange(other), 1);
    EXPECT_EQ(Seg(text), "aef" + M(1));
    text.EndEditStep();
    // The two case changes cancel each other out before the deletion, so after Undo the segment is
    // the starting text again.
    ct_TextPos where{};
    EXPECT_NE(text.Undo(where), kReplayNothing);
    EXPECT_EQ(Seg(text), "abcdef" + M(1));
  }
}

TEST(TxtStrmEdit, AProtectedRangeIsNotFreeAndItsDeletionIsRefused) {
  StrmText text("ab" + M(1) + "cd" + M(2));
  text.SetPos(Pos(1, 1), 1);
  // The range from the 'b' into segment 2 runs across the first marker. The last check takes only
  // the 'b', columns 1 to 2 with the end left out, and that is free.
  EXPECT_EQ(text.IsRangeFree(Pos(2, 1)), 0);
  EXPECT_EQ(text.DeleteRange(Pos(2, 1)), 0);
  EXPECT_EQ(text.GetSegCount(), 3);
  EXPECT_EQ(text.IsRangeFree(Pos(1, 2)), 1);
}

// Column 40 lies behind the segment, segment 3 behind the text, which has two, and segment 0
// before the first, as segments count from 1. The same code is expected for all three.
TEST(TxtStrmEdit, SetAttrRangeNeedsAValidPosition) {
  StrmText text("abc" + M(1));
  text.SetPos(Pos(1, 0), 1);
  EXPECT_ASSERT_CODE(text.SetAttrRange(Pos(1, 40), kAttrHit, 0), "TXTSTRM C711");
  EXPECT_ASSERT_CODE(text.SetAttrRange(Pos(3, 0), kAttrHit, 0), "TXTSTRM C711");
  EXPECT_INTERNAL_ERROR(text.SetAttrRange(Pos(0, 0), kAttrHit, 0), "TXTSTRM C711");
}

// Two bytes inserted in front carry the stream from column 2 to 4, and three bytes deleted in
// front bring it back to 1, so it stays on the same 'c' throughout.
TEST(TxtStrmEdit, TheStreamFollowsEditsLikeAnyMark) {
  StrmText text;
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
  EXPECT_EQ(text.u_EndFlag, 0);
  txttest::Fill(text, "abc" + M(1));
  text.SetPos(Pos(1, 2), 1);
  ASSERT_EQ(text.Insert(Pos(1, 0), "xy", 2, 1, 0), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 4));
  ASSERT_EQ(text.Delete(Pos(1, 0), Pos(1, 3), 0), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 1));
}

}  // namespace
