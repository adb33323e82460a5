// The stream's steps: what counts as one character in each kind of script,
// hidden characters and segments, the end of the text.
#include <gtest/gtest.h>

#include <string>

#include "txtstrm_helpers.h"

namespace {

using strmtest::M;
using strmtest::Pos;
using strmtest::Show;
using strmtest::StrmText;
using strmtest::WalkBack;
using strmtest::WalkNext;

// Marker of segment n, for texts written as one string.
struct ScriptCase {
  const char* name;
  std::string bytes;
  int16_t mainScript;
  int16_t altScript;
  // Both walks are written as the columns of segment 1, then "/ 2:0" where the next segment
  // starts, then "end" once a further step has nowhere to go. The marker's three characters count
  // as three steps.
  const char* withPrefix;     // Next(1) from (1, 0)
  const char* withoutPrefix;  // Next(0) from (1, 0)
};

// In "ab\x1Ccd" the 0x1C is at column 2. With the flag the walk goes from 1 to 3 and treats prefix
// and 'c' as one character; without it the walk also stops on 2. Whether bytes belong together
// depends on the script: 0x82 0xA0 is one step under script 1 and two under script 0, and marks
// join their base only in the script they belong to.
TEST(TxtStrmNav, NextStepsOverWhatAReaderSeesAsOneCharacter) {
  const ScriptCase cases[] = {
      {"single-byte", "abc" + M(1), 0, 0, "0 1 2 3 4 5 / 2:0 end", "0 1 2 3 4 5 / 2:0 end"},
      {"0x1C pair", "ab\x1C" "cd" + M(1), 0, 0, "0 1 3 4 5 6 7 / 2:0 end", "0 1 2 3 4 5 6 7 / 2:0 end"},
      {"double-byte", "a\x82\xA0" "b" + M(1), 1, 0, "0 1 3 4 5 6 / 2:0 end", "0 1 3 4 5 6 / 2:0 end"},
      {"0x82 single-byte", "a\x82\xA0" "b" + M(1), 0, 0, "0 1 2 3 4 5 6 / 2:0 end", "0 1 2 3 4 5 6 / 2:0 end"},
      {"break-script marks", "a\xA1\xD1\xD4" "b" + M(1), -1, 0, "0 1 4 5 6 7 / 2:0 end", "0 1 4 5 6 7 / 2:0 end"},
      {"mark-script marks", "aA\xCC\xF2" "b" + M(1), -10, 0, "0 1 4 5 6 7 / 2:0 end", "0 1 4 5 6 7 / 2:0 end"},
      {"marks of another script", "aA\xCC\xF2" "b" + M(1), -1, 0, "0 1 2 3 4 5 6 7 / 2:0 end",
       "0 1 2 3 4 5 6 7 / 2:0 end"},
      {"double-byte alternate", "a\x1C\x82\xA0" "b" + M(1), 0, 1, "0 2 4 5 6 7 / 2:0 end", "0 1 2 4 5 6 7 / 2:0 end"},
      {"double-byte main, single-byte alternate", "\x1C\x82\xA0" "b" + M(1), 1, 0, "1 2 3 4 5 6 / 2:0 end",
       "0 1 2 3 4 5 6 / 2:0 end"},
      {"marks alternate", "a\x1C\xA1\xD1" "b" + M(1), 0, -1, "0 2 4 5 6 7 / 2:0 end", "0 1 2 4 5 6 7 / 2:0 end"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, c.altScript);
    // With the flag even the start can move: in the case whose text begins with 0x1C the walk
    // starts at column 1 instead of 0.
    EXPECT_EQ(WalkNext(text, Pos(1, 0), 1), c.withPrefix);
    EXPECT_EQ(WalkNext(text, Pos(1, 0), 0), c.withoutPrefix);
  }
}

TEST(TxtStrmNav, APrefixMovesOneByteWhateverTheFlag) {
  StrmText text("a\x1C" "b" + M(1));
  for (int16_t prefix : {0, 1}) {
    text.SetPos(Pos(1, 0), 1);
    // Stepping without the flag is what puts the stream on the 0x1C; with the flag it would go
    // straight to column 2.
    text.Next(0);
    ASSERT_EQ(text.GetPos(), Pos(1, 1));  // on the 0x1C
    EXPECT_EQ(text.Next(prefix), 0);
    EXPECT_EQ(text.GetPos(), Pos(1, 2));
  }
}

// Standing on the final line feed is not yet the end: the flag is set by the first step beyond it,
// while the position stays the same. A loop over the text therefore has to test the flag, because
// the position no longer changes. SetPos clears it and returns where the stream was.
TEST(TxtStrmNav, TheEndFlagKeepsTheStreamOnTheFinalLineFeedUntilSetPos) {
  StrmText text("ab" + M(1));
  text.SetPos(Pos(2, 0), 1);
  EXPECT_EQ(text.u_EndFlag, 0);
  EXPECT_EQ(text.Next(1), 0);
  EXPECT_EQ(text.u_EndFlag, 1);
  EXPECT_EQ(text.GetPos(), Pos(2, 0));
  text.Next(1);
  text.Advance(3);
  EXPECT_EQ(text.GetPos(), Pos(2, 0));
  EXPECT_EQ(text.u_EndFlag, 1);
  EXPECT_EQ(text.SetPos(Pos(1, 1), 1), Pos(2, 0));  // the old position comes back
  EXPECT_EQ(text.u_EndFlag, 0);
}

// Segment 1 has the 'a' at column 0, the tag at 1 to 4, "bc" at 5 and 6 and the marker at 7 to 9.
// With 129 the walk still stops on 7 but passes 8 and 9; with 0xFE it passes all three and goes
// from 6 to 2:0.
TEST(TxtStrmNav, HiddenCharactersAndSegmentsArePassed) {
  struct Case {
    const char* name;
    uint8_t markerFilter;
    uint8_t tagFilter;
    bool hideSecond;
    const char* walk;
  } cases[] = {
      {"all shown", 1, 2, false, "0 1 2 3 4 5 6 7 8 9 / 2:0 1 2 3 4 / 3:0 end"},
      {"markers hidden", 0xFE, 2, false, "0 1 2 3 4 5 6 / 2:0 1 / 3:0 end"},
      {"first marker character", 129, 2, false, "0 1 2 3 4 5 6 7 / 2:0 1 2 / 3:0 end"},
      {"tags hidden", 1, 0xFD, false, "0 5 6 7 8 9 / 2:0 1 2 3 4 / 3:0 end"},
      {"first tag character", 1, 130, false, "0 1 5 6 7 8 9 / 2:0 1 2 3 4 / 3:0 end"},
      {"segment hidden", 1, 2, true, "0 1 2 3 4 5 6 7 8 9 / 3:0 end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text("a<tg>bc" + M(1) + "de" + M(2), 0, 0, true);
    text.u_MarkerFilter = c.markerFilter;
    text.u_TagFilter = c.tagFilter;
    if (c.hideSecond) text.HideSeg(2);
    EXPECT_EQ(WalkNext(text, Pos(1, 0), 1), c.walk);
  }
}

// Normalizing goes forward to the next shown character. The marker at columns 9 to 11 and the
// whole of segment 2 are hidden, so column 9 lands on 3:0. A column before the segment or a
// segment number of 0 lands on the first character of the text.
TEST(TxtStrmNav, SetPosNormalizesOntoAShownCharacter) {
  struct Case {
    const char* name;
    ct_TextPos pos;
    int16_t prefix;
    // 1 only where the position was already good and did not move.
    int16_t normalized;  // Normalize's result at pos
    ct_TextPos lands;
  } cases[] = {
      {"shown character", Pos(1, 1), 1, 1, Pos(1, 1)},
      {"0x1C with the prefix flag", Pos(1, 2), 1, 0, Pos(1, 3)},
      {"0x1C without it", Pos(1, 2), 0, 1, Pos(1, 2)},
      {"hidden tag character", Pos(1, 5), 1, 0, Pos(1, 8)},
      {"hidden marker character", Pos(1, 9), 1, 0, Pos(3, 0)},
      {"beyond the segment", Pos(1, 40), 1, 0, Pos(3, 0)},
      {"before the segment", Pos(1, -1), 1, 0, Pos(1, 0)},
      {"hidden segment", Pos(2, 1), 1, 0, Pos(3, 0)},
      {"no segment", Pos(0, 0), 1, 0, Pos(1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text("ab\x1C" "c<tg>d" + M(1) + "ef" + M(2), 0, 0, true);
    text.u_MarkerFilter = 0xFE;
    text.u_TagFilter = 0xFD;
    text.HideSeg(2);
    text.SetPos(c.pos, c.prefix);
    EXPECT_EQ(Show(text.GetPos()), Show(c.lands));
    text.SetPos(Pos(1, 0), 0);
    // Written straight into the mark, since SetPos would already have normalized the position and
    // left Normalize nothing to do. The SetPos before it takes the stream away from where the
    // first half left it.
    text.o_Marks[text.u_StreamMark] = c.pos;
    EXPECT_EQ(text.Normalize(c.prefix), c.normalized);
    EXPECT_EQ(Show(text.GetPos()), Show(c.lands));
  }
}

// The 0x1C is at column 1 and its character at 2. The result tells whether the stream moved, so a
// second call on the prefix gives 0 and changes nothing.
TEST(TxtStrmNav, AlignToCharStartGoesBackOntoThePrefix) {
  StrmText text("a\x1C" "b" + M(1));
  text.SetPos(Pos(1, 2), 1);
  EXPECT_EQ(text.AlignToCharStart(), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 1));
  EXPECT_EQ(text.AlignToCharStart(), 0);
  text.SetPos(Pos(1, 0), 1);
  EXPECT_EQ(text.AlignToCharStart(), 0);
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
}

// Segment 1 has seven columns, 0 to 6, with the hidden marker from 4 on. From column 1 by 3 the
// target is column 4, inside the segment but hidden, so the stream goes on to 2:0 and the result
// is 0. From column 3 by 9 the target is 12, behind the segment, and the result is 1.
TEST(TxtStrmNav, AdvanceMovesColumnsAndStartsTheNextShownSegment) {
  struct Case {
    const char* name;
    ct_TextPos from;
    int16_t n;
    bool hideSecond;
    // 1 only where the target lay behind the segment and another shown segment followed. Running
    // off the text gives 0 and sets the end flag instead.
    int16_t result;
    ct_TextPos lands;
    uint16_t endFlag;
  } cases[] = {
      {"within the segment", Pos(1, 0), 2, false, 0, Pos(1, 2), 0},
      {"onto a hidden marker: on to the next segment", Pos(1, 1), 3, false, 0, Pos(2, 0), 0},
      {"beyond the segment", Pos(1, 3), 9, false, 1, Pos(2, 0), 0},
      {"the rest is not carried on", Pos(1, 3), 30, false, 1, Pos(2, 0), 0},
      {"beyond, past a hidden segment", Pos(1, 3), 9, true, 1, Pos(3, 0), 0},
      {"beyond the text", Pos(3, 0), 1, false, 0, Pos(3, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text("abcd" + M(1) + "ef" + M(2));
    text.u_MarkerFilter = 0xFE;
    if (c.hideSecond) text.HideSeg(2);
    text.SetPos(c.from, 1);
    EXPECT_EQ(text.Advance(c.n), c.result);
    EXPECT_EQ(Show(text.GetPos()), Show(c.lands));
    EXPECT_EQ(text.u_EndFlag, c.endFlag);
  }
}

// Prev stops on each byte, even on a trail byte or a mark, while PrevChar stops only where a
// character starts. In "a\x1C\x82\xA0b" Prev visits 4, 3, 2, 1, 0 but PrevChar 4, 2, 0: it rests
// on the lead byte at 2 and then passes the prefix at 1.
TEST(TxtStrmNav, PrevStepsBytesAndPrevCharStepsCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t mainScript;
    int16_t altScript;
    const char* prev;
    const char* prevChar;
  } cases[] = {
      {"0x1C pair", "ab\x1C" "c" + M(1), 0, 0, "2:0 1:6 1:5 1:4 1:3 1:2 1:1 1:0", "2:0 1:6 1:5 1:4 1:3 1:1 1:0"},
      {"0x1C pair, double-byte main script", "ab\x1C" "c" + M(1), 1, 0, "2:0 1:6 1:5 1:4 1:3 1:2 1:1 1:0",
       "2:0 1:6 1:5 1:4 1:3 1:1 1:0"},
      {"double-byte", "a\x82\xA0" "b" + M(1), 1, 0, "2:0 1:6 1:5 1:4 1:3 1:2 1:1 1:0", "2:0 1:6 1:5 1:4 1:3 1:1 1:0"},
      {"double-byte alternate", "a\x1C\x82\xA0" "b" + M(1), 0, 1, "2:0 1:7 1:6 1:5 1:4 1:3 1:2 1:1 1:0",
       "2:0 1:7 1:6 1:5 1:4 1:2 1:0"},
      {"break-script cluster", "a\xA1\xD1\xD4" "b" + M(1), -1, 0, "2:0 1:7 1:6 1:5 1:4 1:3 1:2 1:1 1:0",
       "2:0 1:7 1:6 1:5 1:4 1:1 1:0"},
      {"mark-script cluster", "aA\xCC" "b" + M(1), -10, 0, "2:0 1:6 1:5 1:4 1:3 1:2 1:1 1:0", "2:0 1:6 1:5 1:4 1:3 1:1 1:0"},
      // Prev reaches the 0x1C, and from there is normalised onto the pair's
      // character; PrevChar never leaves it.
      {"pair at the text start", "\x1C" "ab" + M(1), 0, 0, "2:0 1:5 1:4 1:3 1:2 1:1 1:0 1:1", "2:0 1:5 1:4 1:3 1:2 1:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, c.altScript);
    // Both walks start on the final line feed, so the step from one segment back into the one
    // before is covered too.
    EXPECT_EQ(WalkBack(text, Pos(2, 0), [](StrmText& t) { t.Prev(); }), c.prev);
    EXPECT_EQ(WalkBack(text, Pos(2, 0), [](StrmText& t) { t.PrevChar(); }), c.prevChar);
  }
}

// The tag fills columns 0 to 3, so the first shown character is the 'a' at column 4 and the walk
// ends there, not at column 0. From 3:0 it goes over the hidden segment 2 and the hidden marker to
// 1:5. Without multi-byte characters both kinds of step must agree, under either script.
TEST(TxtStrmNav, BackwardStepsPassHiddenCharactersAndSegmentsAndStopAtTheFirstShown) {
  for (int16_t script : {0, 1}) {
    SCOPED_TRACE(script);
    StrmText text("<tg>ab" + M(1) + "cd" + M(2) + "e" + M(3), script, 0, true);
    text.u_MarkerFilter = 0xFE;
    text.u_TagFilter = 0xFD;
    text.HideSeg(2);
    const char* walk = "4:0 3:0 1:5 1:4";
    EXPECT_EQ(WalkBack(text, Pos(4, 0), [](StrmText& t) { t.Prev(); }), walk);
    EXPECT_EQ(WalkBack(text, Pos(4, 0), [](StrmText& t) { t.PrevChar(); }), walk);
  }
}

}  // namespace
