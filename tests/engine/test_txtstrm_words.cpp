// Character classes at the stream and the moves built on them: blanks,
// words, word boundaries and attribute runs.
#include <gtest/gtest.h>

#include <string>

#include "txtstrm_helpers.h"

namespace {

using namespace engine;
using strmtest::M;
using strmtest::Pos;
using strmtest::Show;
using strmtest::StrmText;

// The class of every character of segment 1, one digit each.
std::string Classes(StrmText& text) {
  // Writes the stream mark directly, so columns that are never a stream position, such as trail
  // bytes and 0x1C, are asked for their class too. The mark is left on the last column, so a test
  // sets the position again before it goes on.
  std::string out;
  for (int col = 0; col < text.o_Rows[1].GetLen(); ++col) {
    text.o_Marks[text.u_StreamMark] = Pos(1, col);
    // One digit per class keeps string index and column equal, which holds only while class values
    // stay below 10.
    out += static_cast<char>('0' + text.CharClass());
  }
  return out;
}

TEST(TxtStrmWords, CharClassTellsWordsBlanksMarkupAndLeads) {
  StrmText text("a7,\t <SP>x<Tab>y<b>" + M(1), 0, 0, true);
  //                  a7,\t _<SP>x<Tab>y<b>«1»
  EXPECT_EQ(Classes(text), "0021143330433330333333");
  text.SetPos(Pos(2, 0), 1);
  EXPECT_EQ(text.CharClass(), kClassBlank);  // the final line feed
}

// The attributes are set by hand so that each character occurs with and without kAttrFirst. The
// first bar is a tag's first character and gives 4, the second is inside a tag and gives 3. The
// first quote opens a marker and gives 4, the last has no attribute and is plain punctuation, 2.
TEST(TxtStrmWords, ABarOrAQuoteOpensAMarkerOrMatchOnlyAsItsFirstCharacter) {
  StrmText text("|\"|\"" + M(1));
  uint8_t* attrs = text.GetSegAttrs(1);
  attrs[0] = kAttrTag | kAttrFirst;
  attrs[1] = kAttrMarker | kAttrFirst;
  attrs[2] = kAttrTag;
  attrs[3] = 0;
  EXPECT_EQ(Classes(text).substr(0, 4), "4432");
}

TEST(TxtStrmWords, LeadBytesFormAClassOfTheirOwnInADoubleByteScript) {
  // The literals are split behind the hex escapes because a following letter such as a would be
  // read as one more hex digit.
  struct Case {
    const char* name;
    std::string bytes;
    int16_t mainScript;
    int16_t altScript;
    const char* classes;  // of the first bytes
  } cases[] = {
      {"main script 932", "\x82\xA0" "a", 1, 0, "5?0"},
      {"single-byte main script", "\x82\xA0" "a", 0, 0, "220"},
      {"alternate script 932", "a\x1C\x82\xA0", 0, 1, "0?5?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes + M(1), c.mainScript, c.altScript);
    std::string classes = Classes(text).substr(0, std::string(c.classes).size());
    // A trail byte and a 0x1C are never a stream position; their class is
    // left open.
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (c.classes[i] == '?') classes[i] = '?';
    EXPECT_EQ(classes, c.classes);
  }
}

enum class Move { kRight, kEndRight, kLeft };

// One move in a text of one segment. The result column counts for kRight only; the other moves
// leave it at the 0 the loop starts with.
struct WordCase {
  const char* name;
  std::string bytes;
  int16_t mainScript;
  Move move;
  int16_t ignoreGaps;
  // Column in segment 1; -1 starts on the final line feed with the end flag already set.
  int from;
  int lands;     // column in segment 1, or -1 for the final line feed
  int16_t result;  // WordRight's
};

TEST(TxtStrmWords, WordMovesStopAtRunsOfAnotherClass) {
  // In these rows WordRight returns 1 when it passed a blank or was already at the end, and 0 when
  // it stopped at a character of another class. In abc def it goes from 0 over the blank to 4 with
  // 1; in abc,def it stops on the comma at 3 with 0. With gaps counted, each double-byte character
  // is a word of its own, since its neighbour is two columns away: from 0 the move ends at 2, with
  // gaps ignored at 5.
  const WordCase cases[] = {
      {"right over a blank", "abc def" + M(1), 0, Move::kRight, 0, 0, 4, 1},
      {"right onto a comma", "abc,def" + M(1), 0, Move::kRight, 0, 0, 3, 0},
      {"right from a blank", "abc  def" + M(1), 0, Move::kRight, 0, 3, 5, 1},
      {"right from the last word", "abc" + M(1), 0, Move::kRight, 0, 1, 3, 0},
      {"right over a pair inside a word", "a\x1C" "bc d" + M(1), 0, Move::kRight, 0, 0, 5, 1},
      {"right at the end", "ab" + M(1), 0, Move::kRight, 0, -1, -1, 1},
      {"end right from a letter", "abc def" + M(1), 0, Move::kEndRight, 0, 0, 3, 0},
      {"end right from a blank", "abc def" + M(1), 0, Move::kEndRight, 0, 3, 7, 0},
      {"left from inside a word", "abc def" + M(1), 0, Move::kLeft, 0, 5, 4, 0},
      {"left from a word start", "abc def" + M(1), 0, Move::kLeft, 0, 4, 0, 0},
      {"left from a blank", "abc  def" + M(1), 0, Move::kLeft, 0, 4, 0, 0},
      {"left at the text start", "abc" + M(1), 0, Move::kLeft, 0, 0, 0, 0},
      {"left onto a word at the text start", "ab cd" + M(1), 0, Move::kLeft, 0, 3, 0, 0},
      // The character at the text start does not belong to the word: the
      // move ends on the word's first letter.
      {"left to a word behind a bracket", "(abc def" + M(1), 0, Move::kLeft, 0, 5, 1, 0},
      {"left to a word behind a blank", " abc" + M(1), 0, Move::kLeft, 0, 3, 1, 0},
      {"double-byte characters, gaps counted", "\x82\xA0\x82\xA2 x" + M(1), 1, Move::kRight, 0, 0, 2, 0},
      {"double-byte characters, gaps ignored", "\x82\xA0\x82\xA2 x" + M(1), 1, Move::kRight, 1, 0, 5, 1},
      {"double-byte end right, gaps counted", "\x82\xA0\x82\xA2 x" + M(1), 1, Move::kEndRight, 0, 0, 2, 0},
      {"double-byte end right, gaps ignored", "\x82\xA0\x82\xA2 x" + M(1), 1, Move::kEndRight, 1, 0, 4, 0},
      {"double-byte left, gaps counted", "x \x82\xA0\x82\xA2" + M(1), 1, Move::kLeft, 0, 6, 4, 0},
      {"double-byte left, gaps ignored", "x \x82\xA0\x82\xA2" + M(1), 1, Move::kLeft, 1, 6, 2, 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, 0);
    // The text has one segment closed by its marker, so the final line feed stands alone at the
    // start of segment 2.
    const ct_TextPos finalLf = Pos(2, 0);
    text.SetPos(c.from < 0 ? finalLf : Pos(1, c.from), 1);
    if (c.from < 0) text.Next(1);  // the end flag
    int16_t result = 0;
    switch (c.move) {
      case Move::kRight: result = text.WordRight(c.ignoreGaps); break;
      case Move::kEndRight: text.WordEndRight(c.ignoreGaps); break;
      case Move::kLeft: text.WordLeft(c.ignoreGaps); break;
    }
    EXPECT_EQ(Show(text.GetPos()), Show(c.lands < 0 ? finalLf : Pos(1, c.lands)));
    EXPECT_EQ(result, c.result);
  }
}

// The columns are a 0, b 1, the tag 2 to 4, c 5, d 6. Counting gaps, a move right from a stops at
// 5, the first shown character behind the tag, and not at 2. Ignoring them, abcd is one word and
// the move goes on into segment 2.
TEST(TxtStrmWords, HiddenCharactersBreakAWordUnlessGapsAreIgnored) {
  // ab<x>cd: with the tag hidden, ab and cd are two runs with a gap between.
  for (int16_t ignoreGaps : {0, 1}) {
    SCOPED_TRACE(ignoreGaps);
    StrmText text("ab<x>cd" + M(1) + " ef" + M(2), 0, 0, true);
    text.u_TagFilter = 0xFD;
    // The marker has to be hidden as well: shown, it would be a character of another class and end
    // the word before segment 2 is reached.
    text.u_MarkerFilter = 0xFE;
    text.SetPos(Pos(1, 0), 1);
    EXPECT_EQ(text.WordRight(ignoreGaps), ignoreGaps ? 1 : 0);
    EXPECT_EQ(Show(text.GetPos()), ignoreGaps ? "2:1" : "1:5");
    text.SetPos(Pos(1, 6), 1);
    text.WordLeft(ignoreGaps);
    EXPECT_EQ(Show(text.GetPos()), ignoreGaps ? "1:0" : "1:5");
    text.SetPos(Pos(1, 0), 1);
    text.WordEndRight(ignoreGaps);
    EXPECT_EQ(Show(text.GetPos()), ignoreGaps ? "2:0" : "1:5");
  }
}

// The tag fills columns 0 to 3, so a at 4 is the first position a backward move can end on. From d
// at 8 the first WordLeft lands on c at 7 and the second on a at 4. IsWordEnd on b must also cope
// with the hidden start and still put the stream back on 5.
TEST(TxtStrmWords, BackwardMovesEndAtTheFirstShownCharacterWhenTheTextStartIsHidden) {
  for (int16_t script : {0, 1}) {
    for (int16_t ignoreGaps : {0, 1}) {
      SCOPED_TRACE(std::to_string(script) + " " + std::to_string(ignoreGaps));
      StrmText text("<tg>ab cd" + M(1), script, 0, true);
      text.u_TagFilter = 0xFD;
      text.SetPos(Pos(1, 5), 1);
      text.WordLeft(ignoreGaps);
      EXPECT_EQ(text.GetPos(), Pos(1, 4));
      text.SetPos(Pos(1, 8), 1);
      text.WordLeft(ignoreGaps);
      text.WordLeft(ignoreGaps);
      EXPECT_EQ(text.GetPos(), Pos(1, 4));
      text.SetPos(Pos(1, 5), 1);
      EXPECT_EQ(text.IsWordEnd(), 0);
      EXPECT_EQ(text.GetPos(), Pos(1, 5));
    }
  }
}

// The expected values go by the character before the position. IsWordEnd gives 1 on d at 4, behind
// the blank, and 0 on the blank at 3; IsWordStart gives the reverse. At 7 the marker follows f
// directly, and both give 1. At the text start IsWordEnd gives 1.
TEST(TxtStrmWords, WordEndsAndStartsAroundABlank) {
  struct Case {
    int col;
    int16_t wordEnd;
    int16_t wordStart;
  } cases[] = {
      // a b c _ d e f « 1 »
      {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 1, 0}, {5, 0, 0}, {7, 1, 1},
  };
  StrmText text("abc def" + M(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    text.SetPos(Pos(1, c.col), 1);
    EXPECT_EQ(text.IsWordEnd(), c.wordEnd);
    EXPECT_EQ(text.GetPos(), Pos(1, c.col));
    // Column 1 is left out because IsWordStart does not return the stream to it; the next test
    // covers that case.
    if (c.col != 1) {
      EXPECT_EQ(text.IsWordStart(), c.wordStart);
      EXPECT_EQ(text.GetPos(), Pos(1, c.col));
    }
  }
}

TEST(TxtStrmWords, BehindTheTextsFirstCharacterNoWordStartsAndTheStreamStaysThere) {
  StrmText text("ab" + M(1));
  text.SetPos(Pos(1, 1), 1);
  EXPECT_EQ(text.IsWordStart(), 0);
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
}

// A gap or a double-byte character makes a boundary for both queries, while a 0x1C pair between
// letters makes none: in the pair rows c at 3 and d at 4 give 0. In the last row the pair takes
// column 0 of segment 2, so a at 1 has the marker of segment 1 before it.
TEST(TxtStrmWords, WordBoundariesAtGapsLeadsAndPairs) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t mainScript;
    ct_TextPos at;
    int16_t wordEnd;
    int16_t wordStart;
  } cases[] = {
      {"after a hidden tag", "ab<x>cd" + M(1), 0, Pos(1, 5), 1, 1},
      {"on a lead byte", "a\x82\xA0" "b" + M(1), 1, Pos(1, 1), 1, 1},
      {"behind a double-byte character", "a\x82\xA0" "b" + M(1), 1, Pos(1, 3), 1, 1},
      {"on a pair inside a word", "ab\x1C" "cd" + M(1), 0, Pos(1, 3), 0, 0},
      {"behind a pair", "ab\x1C" "cd" + M(1), 0, Pos(1, 4), 0, 0},
      {"a pair opening the segment", "x" + M(1) + "\x1C" "ab" + M(2), 0, Pos(2, 1), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, 0, true);
    text.u_TagFilter = 0xFD;
    text.SetPos(c.at, 1);
    EXPECT_EQ(text.IsWordEnd(), c.wordEnd);
    // Set again so that IsWordStart does not depend on where IsWordEnd left the stream.
    text.SetPos(c.at, 1);
    EXPECT_EQ(text.IsWordStart(), c.wordStart);
  }
}

TEST(TxtStrmWords, SkipBlanksStopsOnTheNextCharacterOrAtTheEnd) {
  StrmText text("a \t  b" + M(1) + "  ");
  text.SetPos(Pos(1, 1), 1);
  text.SkipBlanks();
  EXPECT_EQ(text.GetPos(), Pos(1, 5));
  // The final line feed is itself of the blank class, so here the skip ends through the end flag
  // and not through a change of class.
  text.SetPos(Pos(2, 0), 1);
  text.SkipBlanks();
  EXPECT_EQ(text.GetPos(), Pos(2, 2));
  EXPECT_EQ(text.u_EndFlag, 1);
}

// A hit returns 1 and leaves the stream on the character found. A miss returns 0 and leaves it at
// the start of the next segment, or on the final line feed with the end flag set when no segment
// follows.
TEST(TxtStrmWords, FindAttrLooksWithinTheSegment) {
  StrmText text("ab<x>c" + M(1) + "de" + M(2), 0, 0, true);
  text.SetPos(Pos(1, 0), 1);
  EXPECT_EQ(text.FindAttr(kAttrTag), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 2));
  EXPECT_EQ(text.FindAttr(kAttrHit), 0);
  EXPECT_EQ(text.GetPos(), Pos(2, 0));
  text.SetPos(Pos(3, 0), 1);
  EXPECT_EQ(text.FindAttr(kAttrTag), 0);
  EXPECT_EQ(text.u_EndFlag, 1);
}

// The runs are x at 1 to 3, y at 4 to 6 and z at 8 to 10. Only the first-character mark at 4
// separates x from y, so with 0 the skip goes from 1 to b at 7, and with 1 it stops at 4.
TEST(TxtStrmWords, SkipTagPassesAdjacentRunsAsOneUnlessAskedToStopAtEach) {
  StrmText text("a<x><y>b<z>" + M(1), 0, 0, true);
  text.SetPos(Pos(1, 1), 1);
  EXPECT_EQ(text.SkipTag(kAttrTag, 0), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 7));
  text.SetPos(Pos(1, 1), 1);
  EXPECT_EQ(text.SkipTag(kAttrTag, 1), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 4));
  text.SetPos(Pos(1, 0), 1);
  EXPECT_EQ(text.SkipTag(kAttrTag, 0), 1);  // not on a run: stays
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
  text.SetPos(Pos(1, 8), 1);
  // The mask takes in the marker, which directly follows the z tag, so no character of the segment
  // is left to stop on.
  EXPECT_EQ(text.SkipTag(kAttrTag | kAttrMarker, 0), 0);  // the segment ends in the run
  EXPECT_EQ(text.GetPos(), Pos(2, 0));
}

// The run covers columns 1 to 4. From 3 the walk goes back to 1, and from 1 it stays there; both
// return 1. Outside the run, at 0 and 5, the result is 0 and the stream does not move.
TEST(TxtStrmWords, ToTagStartFindsTheFirstCharacterOfTheRun) {
  struct Case {
    int from;
    int16_t result;
    int lands;
  } cases[] = {{3, 1, 1}, {1, 1, 1}, {0, 0, 0}, {5, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    StrmText text("a<xy>b" + M(1), 0, 0, true);
    text.SetPos(Pos(1, c.from), 1);
    EXPECT_EQ(text.ToTagStart(kAttrTag), c.result);
    EXPECT_EQ(text.GetPos(), Pos(1, c.lands));
  }
  // A run whose first character lost its mark: the walk back ends at the
  // text's start without finding it.
  StrmText text("<xy>b" + M(1), 0, 0, true);
  // Overwrites the attribute byte without kAttrFirst, the mark the walk back looks for.
  text.GetSegAttrs(1)[0] = kAttrTag;
  text.SetPos(Pos(1, 2), 1);
  EXPECT_EQ(text.ToTagStart(kAttrTag), 0);
}

}  // namespace
