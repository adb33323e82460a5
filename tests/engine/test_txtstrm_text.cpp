// Text from the stream: collecting shown characters, the next word of a
// segment, and searching where runs start.
#include <gtest/gtest.h>

#include <string>

#include "txtstrm_helpers.h"

namespace {

using namespace engine;
using strmtest::M;
using strmtest::Pos;
using strmtest::Show;
using strmtest::StrmText;
using Text = ct_TxtStrm::Text;

// Puts the stream at one end and collects up to the other into an empty text. The stream is set
// with the prefix flag, so a start on a 0x1C moves to the character behind it.
std::string Collect(StrmText& text, ct_TextPos from, ct_TextPos to, int16_t lend, int16_t keepPrefix,
                    int16_t* complete = nullptr) {
  text.SetPos(from, 1);
  Text out;
  const int16_t result = text.GetText(to, out, lend, keepPrefix);
  if (complete != nullptr) *complete = result;
  return out.GetStr();
}

// The text comes out in reading order even when the stream stands at the later end, and it is
// added behind what the caller already had, here the "x". The end is left out: column 3 of segment
// 1 up to column 1 of segment 2 gives "cd", the marker and "e".
TEST(TxtStrmText, GetTextCollectsTheSameTextEitherWayAndLeavesTheStream) {
  StrmText text("ab cd" + M(1) + "ef" + M(2));
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward);
    const ct_TextPos a = Pos(1, 3), b = Pos(2, 1);
    text.SetPos(forward ? a : b, 1);
    Text out("x");
    EXPECT_EQ(text.GetText(forward ? b : a, out, 0, 0), 1);
    EXPECT_EQ(std::string(out.GetStr()), "xcd" + M(1) + "e");
    EXPECT_EQ(text.GetPos(), forward ? a : b);
  }
}

TEST(TxtStrmText, GetTextKeepsOrDropsThePrefixes) {
  StrmText text("a\x1C" "bc" + M(1));
  // From the pair's character: the collection starts at its 0x1C.
  EXPECT_EQ(Collect(text, Pos(1, 2), Pos(2, 0), 0, 1), "\x1C" "bc" + M(1));
  // The same range without the prefix kept: only the 0x1C is dropped, its character stays.
  EXPECT_EQ(Collect(text, Pos(1, 2), Pos(2, 0), 0, 0), "bc" + M(1));
  // Column 4 is the marker's first byte, so the collection ends with the 'c' and has the whole
  // pair in it.
  EXPECT_EQ(Collect(text, Pos(1, 0), Pos(1, 4), 0, 1), "a\x1C" "bc");
  // An end on the pair's character leaves the pair out.
  EXPECT_EQ(Collect(text, Pos(1, 0), Pos(1, 2), 0, 1), "a");
}

// Lending shows in full what the filters show in part: with 129 only the first marker character is
// collected, but with the filters lent the whole marker is. What is hidden altogether stays out
// even then, as with 0xFE, and so does a hidden segment.
TEST(TxtStrmText, GetTextLeavesOutWhatTheFiltersAndHiddenSegmentsHide) {
  struct Case {
    const char* name;
    uint8_t markerFilter;
    uint8_t tagFilter;
    int16_t lend;
    bool hideSecond;
    std::string text;
  } cases[] = {
      {"all shown", 1, 2, 0, false, "a<tg>b" + M(1) + "cd" + M(2) + "e" + M(3)},
      {"first marker characters", 129, 2, 0, false, "a<tg>b\xAB" "cd\xAB" "e\xAB"},
      {"first marker characters, filters lent", 129, 2, 1, false, "a<tg>b" + M(1) + "cd" + M(2) + "e" + M(3)},
      {"markers hidden, filters lent", 0xFE, 2, 1, false, "a<tg>bcde"},
      {"tags hidden", 1, 0xFD, 0, false, "ab" + M(1) + "cd" + M(2) + "e" + M(3)},
      {"first tag characters, filters lent", 1, 130, 1, false, "a<tg>b" + M(1) + "cd" + M(2) + "e" + M(3)},
      {"segment hidden", 1, 2, 0, true, "a<tg>b" + M(1) + "e" + M(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text("a<tg>b" + M(1) + "cd" + M(2) + "e" + M(3), 0, 0, true);
    text.u_MarkerFilter = c.markerFilter;
    text.u_TagFilter = c.tagFilter;
    if (c.hideSecond) text.HideSeg(2);
    EXPECT_EQ(Collect(text, Pos(1, 0), Pos(4, 0), c.lend, 0), c.text);
    // Lent filters have to be given back, and the nesting count must return to 0, or later steps
    // of the stream would still see characters the text hides.
    EXPECT_EQ(text.u_MarkerFilter, c.markerFilter);
    EXPECT_EQ(text.u_TagFilter, c.tagFilter);
    EXPECT_EQ(text.i_FilterNesting, 0);
  }
}

TEST(TxtStrmText, GetTextNeverCollectsAHiddenCharacterAtEitherEnd) {
  StrmText text("a<tg>bc" + M(1), 0, 0, true);
  text.u_TagFilter = 0xFD;
  text.SetPos(Pos(1, 6), 1);
  Text out;
  // The stream is at column 6 and the end at column 2, inside the tag at 1 to 4. Of columns 2 to 5
  // only the 'b' at 5 is shown. The stream keeps its place, as the end's correction must not reach
  // it.
  EXPECT_EQ(text.GetText(Pos(1, 2), out, 0, 0), 1);  // end on the hidden 't'
  EXPECT_EQ(std::string(out.GetStr()), "b");
  EXPECT_EQ(text.GetPos(), Pos(1, 6));
}

// All bytes of a character are taken once its start lies in the range. The last case ends at
// segment 9, which does not exist: the collection then runs to the end of the text and includes
// the final line feed, unlike an end on the line feed itself, which leaves it out.
TEST(TxtStrmText, GetTextTakesDoubleByteCharactersAndClustersWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t mainScript;
    int16_t altScript;
    ct_TextPos from;
    ct_TextPos to;
    std::string text;
  } cases[] = {
      {"double-byte", "a\x82\xA0" "b" + M(1), 1, 0, Pos(1, 1), Pos(1, 4), "\x82\xA0" "b"},
      {"double-byte alternate", "a\x1C\x82\xA0" "b" + M(1), 0, 1, Pos(1, 2), Pos(1, 5), "\x82\xA0" "b"},
      {"break-script cluster", "a\xA1\xD1\xD4" "b" + M(1), -1, 0, Pos(1, 1), Pos(1, 5), "\xA1\xD1\xD4" "b"},
      {"mark-script cluster", "aA\xCC\xF2" "b" + M(1), -10, 0, Pos(1, 0), Pos(1, 4), "aA\xCC\xF2"},
      {"the text's end", "ab" + M(1), 0, 0, Pos(1, 0), Pos(9, 0), "ab" + M(1) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, c.altScript);
    int16_t complete = 0;
    EXPECT_EQ(Collect(text, c.from, c.to, 0, 0, &complete), c.text);
    EXPECT_EQ(complete, 1);
  }
}

TEST(TxtStrmText, GetTextStopsAtItsCapAndSaysSo) {
  // Three segments of 30,000 letters each, more than one collection takes.
  StrmText text;
  // Filled from the last segment to the first, so that the segment with marker 1 stands at the
  // front; the check at byte 30,000 below relies on that.
  for (int n = 3; n >= 1; --n) txttest::Fill(text, std::string(30000, static_cast<char>('a' + n)) + M(n));
  int16_t complete = 1;
  const std::string all = Collect(text, Pos(1, 0), Pos(4, 0), 0, 0, &complete);
  // The three segments hold 90,009 bytes with their markers. The collection is cut at the cap and
  // the result is 0, but the part collected is still handed over.
  EXPECT_EQ(all.size(), kStreamTextCap);
  EXPECT_EQ(complete, 0);
  EXPECT_EQ(all.substr(30000, 3), M(1));
  EXPECT_EQ(text.GetPos(), Pos(1, 0));

  // What the caller brought counts against the cap.
  text.SetPos(Pos(1, 0), 1);
  // Leaves room for five bytes, far fewer than the 60,006 of the two segments asked for.
  Text out(std::string(kStreamTextCap - 5, 'z').c_str());
  EXPECT_EQ(text.GetText(Pos(3, 0), out, 0, 0), 0);
  EXPECT_EQ(out.GetLen(), kStreamTextCap);

  // A range that ends exactly at the cap is complete.
  const ct_TextPos capEnd = Pos(3, static_cast<int>(kStreamTextCap) - 2 * 30003);
  // The first two segments give 60,006 bytes and the end's column supplies exactly the rest up to
  // the cap. Being full is therefore not enough for a 0: something must have been left out.
  EXPECT_EQ(Collect(text, Pos(1, 0), capEnd, 0, 0, &complete).size(), kStreamTextCap);
  EXPECT_EQ(complete, 1);
}

struct WordCase {
  const char* name;
  std::string bytes;
  ct_TextPos from;
  int16_t result;
  std::string word;
  ct_TextPos start;
  int16_t dot;
  // Where the stream stands afterwards: behind the word, or on the next segment when there was
  // none.
  ct_TextPos after;
};

// Leading blanks and an opening bracket are passed, so "(abc) d" starts at column 1 and ends on
// the bracket at 4. A full stop belongs to the word and sets dot, a comma does neither. Tag
// characters are left out of the word but do not always end it: "ab<x>cd" gives "abcd", while
// "ab<SP>cd" gives "ab".
TEST(TxtStrmText, GetWordFetchesTheNextWordOfTheSegment) {
  const WordCase cases[] = {
      {"only blanks and markers", "  \t" + M(1) + "x" + M(2), Pos(1, 0), 0, "", Pos(1, 0), 0, Pos(2, 0)},
      {"a full stop follows", "etc. x" + M(1), Pos(1, 0), 1, "etc.", Pos(1, 0), 1, Pos(1, 4)},
      {"a comma follows", "  word, x" + M(1), Pos(1, 0), 1, "word", Pos(1, 2), 0, Pos(1, 6)},
      {"brackets round it", "(abc) d" + M(1), Pos(1, 0), 1, "abc", Pos(1, 1), 0, Pos(1, 4)},
      {"stops inside each", "a.b.c. d" + M(1), Pos(1, 0), 1, "a.b.c.", Pos(1, 0), 1, Pos(1, 6)},
      {"a tag inside the word", "ab<x>cd e" + M(1), Pos(1, 0), 1, "abcd", Pos(1, 0), 0, Pos(1, 7)},
      // The stream ends behind the word as the text's own filters show it.
      {"a tag behind the word", "ab<SP>cd" + M(1), Pos(1, 0), 1, "ab", Pos(1, 0), 0, Pos(1, 6)},
      {"up to the marker", "abc" + M(1) + "def" + M(2), Pos(1, 1), 1, "bc", Pos(1, 1), 0, Pos(1, 3)},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, 0, 0, true);
    text.u_TagFilter = 0xFD;  // the word is judged with every character shown
    text.SetPos(c.from, 1);
    ct_TextPos start{};
    // Filled with old values to show that the call replaces them. The word is emptied even when
    // nothing is found, whereas start and dot are checked only after a success.
    Text word("old");
    int16_t dot = 9;
    EXPECT_EQ(text.GetWord(start, word, dot), c.result);
    EXPECT_EQ(std::string(word.GetStr()), c.word);
    if (c.result) {
      EXPECT_EQ(Show(start), Show(c.start));
      EXPECT_EQ(dot, c.dot);
    }
    // In "ab<SP>cd" the word ends at column 2, but the tag there is hidden once the text's own
    // filters are back, so the stream goes on to the 'c' at 6.
    EXPECT_EQ(Show(text.GetPos()), Show(c.after));
    EXPECT_EQ(text.u_TagFilter, 0xFD);
    EXPECT_EQ(text.i_FilterNesting, 0);
  }
}

struct SearchCase {
  const char* name;
  std::string bytes;
  int16_t mainScript;
  int16_t altScript;
  std::string pattern;
  int16_t matchCase;
  int16_t alternate;
  int16_t result;
  ct_TextPos found;
};

// A match may begin only where the class of character changes. In "abc b" the 'b' at column 1 is
// inside a word and is passed, and the one at 4 is found; in "ab,cd" the comma starts a run of its
// own. In "x \x1C\xE9t \xE9t" the alternate 0xE9 is at column 3 and the main one at 6, and the
// alternate flag decides which is found.
TEST(TxtStrmText, SearchFindsThePatternOnlyWhereARunStarts) {
  const SearchCase cases[] = {
      {"a letter inside a word is passed", "abc b" + M(1), 0, 0, "b", 0, 0, 1, Pos(1, 4)},
      {"case ignored", "x abcd" + M(1), 0, 0, "ABC", 0, 0, 1, Pos(1, 2)},
      {"case matched", "x abcd" + M(1), 0, 0, "ABC", 1, 0, 0, Pos(1, 0)},
      {"a run of another class", "ab,cd" + M(1), 0, 0, ",c", 1, 0, 1, Pos(1, 2)},
      {"none in the segment", "abc" + M(1) + "x" + M(2), 0, 0, "x", 0, 0, 0, Pos(1, 0)},
      {"an empty pattern", "abc" + M(1), 0, 0, "", 0, 0, 0, Pos(1, 0)},
      {"double-byte", "a \x82\xA0\x82\xA2" + M(1), 1, 0, "\x82\xA0\x82\xA2", 1, 0, 1, Pos(1, 2)},
      {"double-byte trail differs", "a \x82\xA0\x82\xA2" + M(1), 1, 0, "\x82\xA0\x82\xA3", 1, 0, 0, Pos(1, 0)},
      // With the scripts apart, bytes from 0x80 on match only alternate
      // characters; without the flag, alternate characters never match.
      {"by language", "x \x1C\xE9t \xE9t" + M(1), 0, -2, "\xE9t", 0, 1, 1, Pos(1, 3)},
      {"main language only", "x \x1C\xE9t \xE9t" + M(1), 0, -2, "\xE9t", 0, 0, 1, Pos(1, 6)},
      {"any non-zero value sets a flag", "x \x1C\xE9t \xE9T" + M(1), 0, -2, "\xE9T", 2, 7, 0, Pos(1, 0)},
      {"any non-zero value sets a flag, found", "x \x1C\xE9T \xE9T" + M(1), 0, -2, "\xE9T", 2, 7, 1, Pos(1, 3)},
      {"alternate flag with one script", "x \x1C\xE9t \xE9t" + M(1), 0, 0, "\xE9t", 0, 1, 1, Pos(1, 6)},
      {"nothing beyond the text", "ab" + M(1), 0, 0, "\n\n", 0, 0, 0, Pos(2, 0)},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    StrmText text(c.bytes, c.mainScript, c.altScript);
    // The two-line-feed pattern starts on the final line feed: its first character matches there,
    // but there is no second one to compare.
    const ct_TextPos start = c.pattern == "\n\n" ? Pos(2, 0) : Pos(1, 0);
    text.SetPos(start, 1);
    ct_TextPos found{};
    EXPECT_EQ(text.Search(Text(c.pattern.c_str()), found, c.matchCase, c.alternate), c.result);
    if (c.result) {
      EXPECT_EQ(Show(found), Show(c.found));
    } else if (c.pattern != "\n\n") {
      // A search that fails has to put the stream back, so a caller can try another pattern from
      // the same place.
      EXPECT_EQ(Show(text.GetPos()), Show(start));  // back at the start
    }
  }
}

// With the markers hidden, the 'b' at the end of segment 1 is followed directly by the 'c' of
// segment 2, so "abcd" is found at column 2. The segment limits where a match may begin, not where
// it may end.
TEST(TxtStrmText, ACandidateIsComparedOnIntoTheNextSegmentButNeverTakenFromIt) {
  StrmText text("x ab" + M(1) + "cd" + M(2));
  text.u_MarkerFilter = 0xFE;
  text.SetPos(Pos(1, 0), 1);
  ct_TextPos found{};
  EXPECT_EQ(text.Search(Text("abcd"), found, 1, 0), 1);
  EXPECT_EQ(found, Pos(1, 2));

  // The last candidate of segment 1 fails in segment 2; the same pattern
  // at the start of segment 2 is not a candidate of this search.
  StrmText other("x a" + M(1) + "ab" + M(2));
  other.u_MarkerFilter = 0xFE;
  other.SetPos(Pos(1, 0), 1);
  EXPECT_EQ(other.Search(Text("ab"), found, 1, 0), 0);
  EXPECT_EQ(other.GetPos(), Pos(1, 0));
}

}  // namespace
