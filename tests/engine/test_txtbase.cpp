/*
 * Checks ct_TxtBase, which keeps a text as rows, one per segment, each normally ending in a marker
 * that carries its number and state. Prepare sets the marker expression, Fill puts in the bytes,
 * and parsing splits rows behind markers, joins rows that have none to the next, and sets states
 * and character attributes. Changes made directly on o_Rows skip all this until Reparse or
 * ParseMarker runs. The row operations and Renumber also move the marks, bookmarks and line starts
 * the text holds. Most tests compare the rows, their states and their attribute maps with literal
 * values.
 */
#include "engine/txtbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal_error.h"
#include "txt_helpers.h"

using engine::MarkerKind;
using txttest::AttrMap;
using txttest::AttrMaps;
using txttest::Fill;
using txttest::Prepare;
using txttest::SegText;
using txttest::SegTexts;
using txttest::States;

namespace {

using Strings = std::vector<std::string>;
using States16 = std::vector<uint16_t>;

ct_TextPos Pos(uint16_t seg, int16_t col) { return ct_TextPos{seg, col}; }

// A text of a language pair: marker expression, control mode, tag patterns.
struct PairText : ct_TxtBase {
  // The base class starts with a null marker expression, so Prepare runs here, before a test can
  // fill in text. The kind must fit the mode: callers pass kCtrl together with mode 1.
  explicit PairText(uint16_t ctrlMode = 0, MarkerKind kind = MarkerKind::kPair, uint16_t segmented = 1)
      : ct_TxtBase(segmented) {
    Prepare(*this, kind, ctrlMode);
  }
};

// A German target text of a small guide: every state, a formatting tag that
// the project's tag pattern marks, a run and characters behind 0x1C.
const std::string kGuide =
    "Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\xAB" "1+\xBB"
    " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\xAB" "2*\xBB\n"
    "Schalten Sie es nicht aus.\xAB" "3~\xBB\n"
    "Warnung: \x9Bhei\xDF" "e\x8B Oberfl\xE4" "che!\xAB" "4!\xBB\n"
    "See chapter 7.\xAB" "5\xBB\n";

// The same in control mode; guillemets are plain text there.
const std::string kGuideCtrl =
    "Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\x1E" "1+\x1F"
    " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\x1E" "2*\x1F\n"
    "Schalten Sie es nicht aus, w\xE4hlen Sie \xABNeustart\xBB.\x1E" "3~\x1F\n"
    "Warnung: \x10hei\xDF" "e\x11 Oberfl\xE4" "che!\x1E" "4!\x1F\n"
    "See chapter 7.\x1E" "5\x1F\n";

// The three lists run in parallel, one entry per row. In an attribute map 'M' is the first
// character of a marker and 'm' the others, 'T' and 't' do the same for a tag match, 'r' is a
// delimited run, 'h' a hit and '.' plain text.
struct GoldenCase {
  const char* name;
  uint16_t ctrlMode;
  const std::string* bytes;
  Strings segments;
  States16 states;
  Strings attrs;
};

TEST(TxtBase, NewTextIsOneLineFeedInStateNone) {
  ct_TxtBase text(1);
  EXPECT_EQ(SegTexts(text), Strings{"\n"});
  // 31 is 1, 2, 4, 8 and 16 together, the sum of the five single states. A row without a marker
  // has it, as the final row of a text usually does.
  EXPECT_EQ(text.o_Rows[1].GetFlags(), 31);
  EXPECT_EQ(AttrMap(text.o_Rows[1]), ".");
  EXPECT_EQ(text.u_Modified, 0);
  EXPECT_EQ(text.u_ModifiedSinceAutosave, 0);
  EXPECT_EQ(text.u_LineStartsPinned, 1);
  EXPECT_EQ(text.u_MarksPinned, 0);
  EXPECT_EQ(text.u_BookmarksPinned, 0);
  EXPECT_EQ(text.u_CtrlMode, 0);
  EXPECT_EQ(text.u_Segmented, 1);
  EXPECT_EQ(text.i_MainScript, 0);
  EXPECT_EQ(text.i_AltScript, 0);
  EXPECT_EQ(text.po_MarkerExpr, nullptr);
}

TEST(TxtBase, GoldenGuideInBothMarkerModes) {
  // A row ends directly behind its marker, so the line feed that follows opens the next row. The
  // last row has two: one from the bytes and the text's own final one. A run includes both of its
  // delimiters, so the five letters between 0x9B and 0x8B give seven 'r'.
  const GoldenCase cases[] = {
      {"normal mode",
       0,
       &kGuide,
       {"Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\xAB" "1+\xBB",
        " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\xAB" "2*\xBB", "\nSchalten Sie es nicht aus.\xAB" "3~\xBB",
        "\nWarnung: \x9Bhei\xDF" "e\x8B Oberfl\xE4" "che!\xAB" "4!\xBB", "\nSee chapter 7.\xAB" "5\xBB", "\n\n"},
       {8, 16, 4, 2, 1, 31},
       {"......................Ttt..........Tttt.Mmmm", ".................................................Mmmm",
        "...........................Mmmm", "..........rrrrrrr............Mmmm", "...............Mmm", ".."}},
      {"control mode",
       1,
       &kGuideCtrl,
       {"Dr\xFC" "cken Sie die Taste <b>\x1CS\x1Ct\x1C" "a\x1Cr\x1Ct</b>.\x1E" "1+\x1F",
        " Das Ger\xE4t startet innerhalb von 30 Sekunden neu.\x1E" "2*\x1F",
        "\nSchalten Sie es nicht aus, w\xE4hlen Sie \xABNeustart\xBB.\x1E" "3~\x1F",
        "\nWarnung: \x10hei\xDF" "e\x11 Oberfl\xE4" "che!\x1E" "4!\x1F", "\nSee chapter 7.\x1E" "5\x1F", "\n\n"},
       {8, 16, 4, 2, 1, 31},
       {"......................Ttt..........Tttt.Mmmm", ".................................................Mmmm",
        "..................................................Mmmm", "..........rrrrrrr............Mmmm",
        "...............Mmm", ".."}},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    PairText text(c.ctrlMode, c.ctrlMode ? MarkerKind::kCtrl : MarkerKind::kPair);
    // The tag pattern goes in before the text because rows get their tag attributes when they are
    // parsed.
    text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    Fill(text, *c.bytes);
    EXPECT_EQ(SegTexts(text), c.segments);
    EXPECT_EQ(States(text), c.states);
    EXPECT_EQ(AttrMaps(text), c.attrs);
  }
}

TEST(TxtBase, StateComesFromTheCharacterBeforeTheMarkersLast) {
  struct Case {
    const char* marker;
    uint16_t state;
  } cases[] = {
      {"\xAB" "3!\xBB", 2}, {"\xAB" "3#\xBB", 2}, {"\xAB" "3?\xBB", 2}, {"\xAB" "3~\xBB", 4},
      {"\xAB" "3+\xBB", 8}, {"\xAB" "3*\xBB", 16}, {"\xAB" "3x\xBB", 1}, {"\xAB" "12\xBB", 1},
      {"\xAB" "12!*\xBB", 16}, {"\xAB" "12*!\xBB", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    PairText text;
    // Set before the text is filled in: the parse replaces the state of this row but must leave
    // the hidden flag alone.
    text.o_Rows[1].u_Flags = 31 | engine::kRowHidden;  // the high flags survive a parse
    Fill(text, std::string("Text.") + c.marker);
    ASSERT_EQ(text.GetSegCount(), 2);
    EXPECT_EQ(text.o_Rows[1].GetState(), c.state);
    // Nothing follows the marker, so the second row is just the final line feed and has no marker
    // to take a state from.
    EXPECT_EQ(text.o_Rows[2].GetState(), 31);
  }
  // A state character of the other mode is a plain state character.
  PairText text;
  // 0x1F closes a marker in control mode, but here 0xBB does. It is therefore just the last
  // character before the closer, and as it is no known state sign the state is 1.
  Fill(text, "a\xAB" "7\x1F\xBB");
  EXPECT_EQ(text.o_Rows[1].GetState(), 1);
}

TEST(TxtBase, ParseSplitsBehindTheMarkerAndKeepsFlagBits) {
  PairText text;
  Fill(text, "\xAB" "12\xBB" "abc");
  EXPECT_EQ(SegTexts(text), (Strings{"\xAB" "12\xBB", "abc\n"}));
  EXPECT_EQ(States(text), (States16{1, 31}));
  EXPECT_EQ(AttrMaps(text), (Strings{"Mmmm", "...."}));
  EXPECT_EQ(text.o_Rows[1].GetAttr(0), 129);

  // Parsing again changes nothing, and bits 13 to 15 of the flags stay.
  text.o_Rows[1].u_Flags |= engine::kRowSearched;
  // A second parse must find the same marker and rewrite the same state bits, without splitting
  // again.
  EXPECT_EQ(text.ParseMarker(1), 0);
  EXPECT_EQ(text.o_Rows[1].GetFlags(), engine::kRowSearched | 1);
  EXPECT_EQ(text.GetSegCount(), 2);
}

TEST(TxtBase, SegmentThatLostItsMarkerJoinsTheNextAndTakesItsState) {
  PairText text;
  Fill(text, "One.\xAB" "1\xBB Two.\xAB" "2~\xBB Three.\xAB" "3+\xBB");
  ASSERT_EQ(text.GetSegCount(), 4);
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(2, 2));  // on the 'w' of " Two."
  // Deleting on the row itself changes its characters but neither parses nor joins, so Reparse
  // must follow. "One." is left with 4 characters, and the mark at column 2 of the next row ends
  // up at 4 + 2 = 6.
  text.o_Rows[1].Delete(4, 3);  // the marker of segment 1
  text.Reparse(1);
  EXPECT_EQ(SegTexts(text), (Strings{"One. Two.\xAB" "2~\xBB", " Three.\xAB" "3+\xBB", "\n"}));
  EXPECT_EQ(States(text), (States16{4, 8, 31}));
  EXPECT_EQ(AttrMaps(text), (Strings{".........Mmmm", ".......Mmmm", "."}));
  EXPECT_EQ(text.o_Marks[mark], Pos(1, 6));

  // Two segments in a row without markers: one parse joins both.
  text.o_Rows[2].Delete(7, 4);
  text.o_Rows[1].Delete(9, 4);
  // After each join the row is still without a marker, so the parse goes on until it has taken in
  // the final line feed. With no row left to join, the state is 31.
  text.ParseMarker(1);
  EXPECT_EQ(SegTexts(text), Strings{"One. Two. Three.\n"});
  EXPECT_EQ(States(text), States16{31});
  EXPECT_EQ(AttrMaps(text), Strings{"................."});
}

// Ten thousand one-character rows without markers, as a marker edit over
// a long stretch leaves them: one parse joins them all, and a mark on the
// last one ends up at its character.
TEST(TxtBase, ParseJoinsLongChainsOfRowsWithoutMarkers) {
  PairText text;
  const uint16_t rows = 10000;
  std::string chars;
  for (uint16_t i = 0; i < rows; ++i) chars += static_cast<char>('a' + i % 26);
  Fill(text, chars.back() + std::string("\xAB" "1\xBB"));
  // The rows go straight into o_Rows, since InsertRow would parse each one and join it at once.
  // They land in front of the row with the marker, which already holds the last character, hence
  // the bound one short.
  for (uint16_t i = 0; i + 1 < rows; ++i) {
    ct_Row row;
    row.Init(&chars[i], 1);
    text.o_Rows.Ins(static_cast<uint16_t>(i + 1), &row);
  }
  ASSERT_EQ(text.GetSegCount(), rows + 1);
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(rows - 1, 0));
  // The result is 0 although thousands of rows were joined, so it does not tell whether the text
  // changed.
  EXPECT_EQ(text.ParseMarker(1), 0);
  EXPECT_EQ(SegTexts(text), (Strings{chars + "\xAB" "1\xBB", "\n"}));
  EXPECT_EQ(States(text), (States16{1, 31}));
  // Each row gives one character, so the character of row k lands in column k - 1: row 9,999 goes
  // to column 9,998.
  EXPECT_EQ(text.o_Marks[mark], Pos(1, rows - 2));
}

TEST(TxtBase, JoinedRowIsParsedWholeWithItsTagsAndWhatSplitsOff) {
  PairText text;
  text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  Fill(text, "a\xAB" "1\xBB" "b<i>\xAB" "2\xBB" "c");
  ASSERT_EQ(SegTexts(text), (Strings{"a\xAB" "1\xBB", "b<i>\xAB" "2\xBB", "c\n"}));
  // Segment 1 loses its marker and a new marker appears in the middle of
  // segment 2: the join, the split and the tags all follow.
  text.o_Rows[1].Delete(1, 3);
  // Segment 2 is now "b«9»<i>«2»". Joined to "a" it makes one row with two markers, which must be
  // split again behind «9», and both parts need their tags and markers set.
  text.o_Rows[2].Insert(1, "\xAB" "9\xBB", 3);
  EXPECT_EQ(text.ParseMarker(1), 0);
  EXPECT_EQ(SegTexts(text), (Strings{"ab\xAB" "9\xBB", "<i>\xAB" "2\xBB", "c\n"}));
  EXPECT_EQ(AttrMaps(text), (Strings{"..Mmm", "TttMmm", ".."}));
}

TEST(TxtBase, JoinBeyondTheRowLimitIsRefused) {
  PairText text;
  const std::string big(32000, 'x');
  text.InsertRow(0, big.c_str(), static_cast<uint16_t>(big.size()));
  ASSERT_EQ(text.GetSegCount(), 1);  // no marker: it joined the final line feed
  // 800 letters and a marker of 4 characters make 804, the number used in the sums below.
  const std::string tail = std::string(800, 'y') + "\xAB" "2+\xBB";
  text.InsertRow(0, (tail).c_str(), static_cast<uint16_t>(tail.size()));
  ASSERT_EQ(SegTexts(text), (Strings{tail, big + "\n"}));
  text.InsertRow(0, ("z" + big).c_str(), static_cast<uint16_t>(big.size() + 1));
  // "z..." has no marker, and 32,001 + 804 characters do not fit one row.
  EXPECT_EQ(text.GetSegCount(), 3);
  EXPECT_EQ(text.o_Rows[1].GetLen(), 32001);
  // After a refused join a row without a marker stays in the middle of the text, with state 31.
  // Code that walks the rows cannot take 31 as a sign of the last one.
  EXPECT_EQ(States(text), (States16{31, 8, 31}));
  EXPECT_EQ(text.JoinNext(1), 0);
  EXPECT_EQ(text.GetSegCount(), 3);
  // At exactly the limit the join is done.
  text.o_Rows[1].Truncate(32759 - 804);
  EXPECT_EQ(text.JoinNext(1), 1);
  EXPECT_EQ(text.o_Rows[1].GetLen(), 32759);
}

TEST(TxtBase, LineTextEndsEverySegmentWithItsLineFeed) {
  // Here the line feed is itself the marker, so it ends its row; in the other modes it opens the
  // next one. The state is 31 throughout, as a line feed carries no state sign.
  PairText text(0, MarkerKind::kLine, 0);
  text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  Fill(text, "one <b>\x9Bx\x8B\ntwo\n\nthree\n");
  EXPECT_EQ(SegTexts(text), (Strings{"one <b>\x9Bx\x8B\n", "two\n", "\n", "three\n", "\n"}));
  EXPECT_EQ(States(text), (States16{31, 31, 31, 31, 31}));
  // Nothing is a run or a tag in a single text; the final segment, not
  // parsed here, keeps the new text's bare line feed.
  EXPECT_EQ(AttrMaps(text), (Strings{"..........M", "...M", "M", ".....M", "."}));
}

TEST(TxtBase, DelimitedRuns) {
  // The expected attributes cover the text before the marker; the loop appends "Mmm" for the
  // marker. In the fourth case the depth goes 1, 2, 1 and does not return to 0, and no run is
  // found. One more opener ends the fifth at depth 2, and the inner pair counts. A closer without
  // an opener before it is skipped.
  struct Case {
    const char* name;
    uint16_t ctrlMode;
    std::string text;  // before the marker
    std::string attrs;
  } cases[] = {
      {"nested run is one", 0, "\x9B" "a\x9B" "b\x8B\x8B", "rrrrrr"},
      {"two runs", 0, "\x9Bx\x8By\x9Bz\x8B", "rrr.rrr"},
      {"opener without closer", 0, "ab\x9B" "cd", "....."},
      {"unclosed outer at depth 1 hides inner run", 0, "\x9Bx\x9By\x8B", "....."},
      {"unclosed at depth 2 finds inner run", 0, "\x9Bx\x9By\x8B\x9B", "..rrr."},
      {"stray closer", 0, "\x8Bx\x9By\x8B", "..rrr"},
      {"control mode", 1, "\x10x\x11\x9By\x8B", "rrr..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PairText text(c.ctrlMode, c.ctrlMode ? MarkerKind::kCtrl : MarkerKind::kPair);
    const std::string marker = c.ctrlMode ? "\x1E" "1\x1F" : "\xAB" "1\xBB";
    Fill(text, c.text + marker);
    ASSERT_EQ(text.GetSegCount(), 2);
    EXPECT_EQ(AttrMap(text.o_Rows[1]), c.attrs + "Mmm");
  }
}

TEST(TxtBase, TagPatternsInListOrderNeverOverMarkers) {
  PairText text;
  ct_TagExprList project;
  const ct_RegExpr any("<[!>]*>", 0, 0);
  const ct_RegExpr digits("[0-9]+", 0, 0);
  const ct_RegExpr lineEnd("\n", 0, 0);
  // The order matters: characters already taken by a marker are left alone, and neighbouring
  // matches stay apart, so "<b>42" gives "Ttt" and then "Tt" with a new capital.
  project.AddLast(&any);
  project.AddLast(&digits);
  project.AddLast(&lineEnd);
  text.SetTagRegExprs(project);
  project.DelAll();  // the text holds copies
  EXPECT_EQ(text.o_TagExprs.GetLen(), 3);
  Fill(text, "<b>42\xAB" "1\xBB\nx 7<i");
  // The digits of the marker stay marker characters; the final line feed
  // of the text is no match.
  EXPECT_EQ(SegTexts(text), (Strings{"<b>42\xAB" "1\xBB", "\nx 7<i\n"}));
  EXPECT_EQ(AttrMaps(text), (Strings{"TttTtMmm", "T..T..."}));

  // Replacing the patterns drops the old ones.
  ct_TagExprList only;
  only.AddLast(&any);
  text.SetTagRegExprs(only);
  // The text is handed its own list. Clearing the list before copying from it would lose the
  // pattern, but one must remain.
  text.SetTagRegExprs(text.o_TagExprs);
  EXPECT_EQ(text.o_TagExprs.GetLen(), 1);
  // New patterns do not touch rows already parsed. After the reparse the digits are plain, and
  // "<i" still matches nothing because it has no '>'.
  text.Reparse(1);
  text.Reparse(2);
  EXPECT_EQ(AttrMaps(text), (Strings{"Ttt..Mmm", "......."}));
}

TEST(TxtBase, DictionaryTextMarksItsControlCharacters) {
  PairText text(0, MarkerKind::kDictionary);
  // The pattern makes the characters 0x1C and 0x1D tags of one character each, where the guide
  // text leaves 0x1C plain. The letter in brackets is no state sign, so both states are 1.
  text.AddTagRegExpr(ct_RegExpr(engine::kDictionaryTagPattern, 0, 0));
  Fill(text, "Ger\xE4t \x1C" "d[A]\n\x1D" "b[B]");
  EXPECT_EQ(SegTexts(text), (Strings{"Ger\xE4t \x1C" "d[A]", "\n\x1D" "b[B]", "\n"}));
  EXPECT_EQ(States(text), (States16{1, 1, 31}));
  EXPECT_EQ(AttrMaps(text), (Strings{"......T.Mmm", ".T.Mmm", "."}));
}

TEST(TxtBase, NotebookMarkersSplitOneReadPiece) {
  PairText text(0, MarkerKind::kNotebook);
  // Both markers arrive in one piece, so the parse must go on in the part it splits off behind the
  // first.
  Fill(text, "Kunde bevorzugt \"Ger\xE4t\".[1]\nTerminologie pr\xFC" "fen.[2]\n");
  EXPECT_EQ(SegTexts(text), (Strings{"Kunde bevorzugt \"Ger\xE4t\".[1]", "\nTerminologie pr\xFC" "fen.[2]", "\n\n"}));
  EXPECT_EQ(States(text), (States16{1, 1, 31}));
}

TEST(TxtBase, RenumberRewritesNumbersAndMovesMarks) {
  PairText text;
  // 4294967300 is 2^32 + 4 and 65541 is 65536 + 5, so a comparison cut to 32 or 16 bits would take
  // them for 4 and 5 and leave them. Leading zeros count as a difference too: 007 becomes 3.
  Fill(text, "a\xAB" "1\xBB" "b\xAB" "5\xBB" "c\xAB" "007+\xBB" "d\xAB" "4294967300\xBB" "e\xAB" "65541!\xBB");
  ASSERT_EQ(text.GetSegCount(), 6);
  const uint16_t behind3 = SetTextMark(text.o_Marks, 0, Pos(3, 5));   // on '+'
  const uint16_t behind4 = SetTextMark(text.o_Marks, 0, Pos(4, 12));  // on the closer
  const uint16_t before = SetTextMark(text.o_Marks, 0, Pos(3, 0));
  text.Renumber(1);
  // Numbers that only wrap to their segment in 16 or 32 bits are rewritten.
  EXPECT_EQ(SegTexts(text), (Strings{"a\xAB" "1\xBB", "b\xAB" "2\xBB", "c\xAB" "3+\xBB", "d\xAB" "4\xBB",
                                     "e\xAB" "5!\xBB", "\n"}));
  EXPECT_EQ(AttrMaps(text), (Strings{".Mmm", ".Mmm", ".Mmmm", ".Mmm", ".Mmmm", "."}));
  EXPECT_EQ(States(text), (States16{1, 1, 8, 1, 2, 31}));
  // "007" shrinks to "3", two digits fewer, so the mark on '+' moves from column 5 to 3. In row 4
  // ten digits become one, and the closer moves from 12 to 3.
  EXPECT_EQ(text.o_Marks[behind3], Pos(3, 3));
  EXPECT_EQ(text.o_Marks[behind4], Pos(4, 3));
  EXPECT_EQ(text.o_Marks[before], Pos(3, 0));
  EXPECT_EQ(text.u_Modified, 1);
  EXPECT_EQ(text.u_ModifiedSinceAutosave, 1);
}

TEST(TxtBase, RenumberGrowsDigitsFromTheFirstSegmentOn) {
  PairText text;
  std::string bytes;
  for (int i = 1; i <= 9; ++i) bytes += "s\xAB" + std::to_string(i) + "\xBB";
  bytes += "t\xAB" "9\xBB" "u\xAB" "1\xBB";
  Fill(text, bytes);
  ASSERT_EQ(text.GetSegCount(), 12);
  // The number 9 grows to 10 in front of this mark, so it moves from column 3 to 4 and stays on
  // the closer. The nine rows before the starting segment are left as they are.
  const uint16_t behind = SetTextMark(text.o_Marks, 0, Pos(10, 3));  // on the closer of «9»
  text.SetBookmark(1, Pos(11, 3));
  text.Renumber(10);
  EXPECT_EQ(SegText(text, 10), "t\xAB" "10\xBB");
  EXPECT_EQ(SegText(text, 11), "u\xAB" "11\xBB");
  EXPECT_EQ(AttrMap(text.o_Rows[10]), ".Mmmm");
  EXPECT_EQ(text.o_Marks[behind], Pos(10, 4));
  EXPECT_EQ(text.GetBookmark(1), Pos(11, 4));

  // An unchanged text stays unmodified.
  PairText clean;
  Fill(clean, "a\xAB" "1\xBB" "b\xAB" "2\xBB");
  clean.Renumber(1);
  EXPECT_EQ(clean.u_Modified, 0);
}

TEST(TxtBase, RenumberInControlMode) {
  PairText text(1, MarkerKind::kCtrl);
  Fill(text, kGuideCtrl);
  // The remaining markers say 1, 3, 4 and 5. Renumbering turns them into 1, 2, 3 and 4 and keeps
  // the state characters, as in "3~" to "2~".
  text.DeleteRow(2);
  text.Renumber(1);
  EXPECT_EQ(SegTexts(text)[1], "\nSchalten Sie es nicht aus, w\xE4hlen Sie \xABNeustart\xBB.\x1E" "2~\x1F");
  EXPECT_EQ(SegTexts(text)[3], "\nSee chapter 7.\x1E" "4\x1F");
}

TEST(TxtBaseDeathTest, RenumberFromSegmentZero) {
  PairText text;
  EXPECT_INTERNAL_ERROR(text.Renumber(0), "TXTBASE C441");
}

TEST(TxtBase, RowPreconditions) {
  PairText text;
  Fill(text, "a\xAB" "1\xBB");
  // Row 2 is the last: it has no next row to join, and it may not be deleted, as the text must
  // keep its final line feed. A refused call leaves the rows unchanged.
  EXPECT_ASSERT_CODE(text.JoinNext(2), "TXTBASE C383");
  EXPECT_ASSERT_CODE(text.DeleteRow(2), "TXTBASE C404");
  EXPECT_ASSERT_CODE(text.Renumber(0), "TXTBASE C441");
  EXPECT_EQ(SegTexts(text), (Strings{"a\xAB" "1\xBB", "\n"}));
}

TEST(TxtBase, AdvanceAndRetreatAcrossSegments) {
  PairText text;
  Fill(text, "abcd\xAB" "1\xBB" + std::string(16, 'x') + "\xAB" "2\xBB");  // lengths 7, 19, 1
  ASSERT_EQ(text.o_Rows[1].GetLen(), 7);
  // A step moves by one character, and the end of a row leads straight to column 0 of the next.
  // From (1,3), 10 steps are 4 to (2,0) and 6 more to (2,6). Back from (2,1), 5 steps go through
  // (2,0) and (1,6) to (1,3). Steps too many stop at (3,0), the final line feed, or at (1,0).
  struct Case {
    ct_TextPos from;
    uint32_t n;
    ct_TextPos advanced;
    ct_TextPos retreated;
  } cases[] = {
      {Pos(1, 3), 0, Pos(1, 3), Pos(1, 3)},     {Pos(1, 3), 4, Pos(2, 0), Pos(1, 0)},
      {Pos(1, 3), 10, Pos(2, 6), Pos(1, 0)},    {Pos(2, 1), 5, Pos(2, 6), Pos(1, 3)},
      {Pos(2, 1), 8, Pos(2, 9), Pos(1, 0)},     {Pos(2, 18), 1, Pos(3, 0), Pos(2, 17)},
      {Pos(2, 18), 2, Pos(3, 0), Pos(2, 16)},   {Pos(3, 0), 1, Pos(3, 0), Pos(2, 18)},
      {Pos(1, 0), 100000, Pos(3, 0), Pos(1, 0)}, {Pos(3, 0), 26, Pos(3, 0), Pos(1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.from.u_Seg << ", " << c.from.i_Col << ") by " << c.n);
    EXPECT_EQ(text.Advance(c.from, c.n), c.advanced);
    EXPECT_EQ(text.Retreat(c.from, c.n), c.retreated);
  }
}

TEST(TxtBase, AdvanceAndRetreatOverLengthsFiveAndTwenty) {
  PairText text;
  Fill(text, "ab\xAB" "1\xBB" + std::string(17, 'x') + "\xAB" "2\xBB");
  ASSERT_EQ(text.o_Rows[1].GetLen(), 5);
  ASSERT_EQ(text.o_Rows[2].GetLen(), 20);
  EXPECT_EQ(text.Advance(Pos(1, 3), 10), Pos(2, 8));
  EXPECT_EQ(text.Retreat(Pos(2, 1), 5), Pos(1, 1));
  // Six steps already reach the start of the text; the seventh has no effect.
  EXPECT_EQ(text.Retreat(Pos(2, 1), 7), Pos(1, 0));
}

TEST(TxtBase, IsValidPos) {
  PairText text;
  Fill(text, "abc\xAB" "1\xBB");  // lengths 6 and 1
  const struct {
    ct_TextPos pos;
    // The column must be below the row length. (1,6) is refused although row 1 has 6 characters,
    // because the place behind its last one is written (2,0).
    int16_t valid;
  } cases[] = {
      {Pos(0, 0), 0}, {Pos(1, 0), 1}, {Pos(1, 5), 1}, {Pos(1, 6), 0},
      {Pos(1, -1), 0}, {Pos(2, 0), 1}, {Pos(2, 1), 0}, {Pos(3, 0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(text.IsValidPos(c.pos), c.valid) << c.pos.u_Seg << ", " << c.pos.i_Col;
}

TEST(TxtBase, BookmarksGrowWithUnsetEntries) {
  ct_TxtBase text(1);
  text.SetBookmark(3, Pos(1, 0));
  EXPECT_EQ(text.o_Bookmarks.GetLen(), 3);
  EXPECT_EQ(text.GetBookmark(1), Pos(0, 0));
  EXPECT_EQ(text.GetBookmark(3), Pos(1, 0));
  // Reading beyond the end gives the unset position (0,0) and does not lengthen the array: it
  // still has 3 entries below.
  EXPECT_EQ(text.GetBookmark(5), Pos(0, 0));
  text.SetBookmark(1, Pos(1, 0));
  EXPECT_EQ(text.o_Bookmarks.GetLen(), 3);
  EXPECT_EQ(text.GetBookmark(1), Pos(1, 0));
}

// Every kind of held position follows the row operations.
TEST(TxtBase, RowOperationsMoveEveryHeldPosition) {
  PairText text;
  Fill(text, "abcdef\xAB" "1\xBB" "gh\xAB" "2\xBB");  // lengths 9, 5, 1
  const uint16_t m = SetTextMark(text.o_Marks, 0, Pos(1, 4));
  const uint16_t n = SetTextMark(text.o_Marks, 0, Pos(2, 1));
  text.SetBookmark(1, Pos(2, 3));
  SetTextMark(text.o_LineStarts, 1, Pos(1, 0));
  SetTextMark(text.o_LineStarts, 2, Pos(2, 0));

  // SplitRow does not parse: "ab" stays without a marker, and the new row has flags 0 and plain
  // attributes even on its marker characters. Positions from column 2 on move to the new row, so
  // (1,4) becomes (2,2), and those in later rows go down by one.
  text.SplitRow(1, 2);
  EXPECT_EQ(SegTexts(text), (Strings{"ab", "cdef\xAB" "1\xBB", "gh\xAB" "2\xBB", "\n"}));
  EXPECT_EQ(text.o_Rows[2].GetFlags(), 0);
  EXPECT_EQ(AttrMap(text.o_Rows[2]), ".......");
  EXPECT_EQ(text.o_Marks[m], Pos(2, 2));
  EXPECT_EQ(text.o_Marks[n], Pos(3, 1));
  EXPECT_EQ(text.GetBookmark(1), Pos(3, 3));
  EXPECT_EQ(text.o_LineStarts[2].tp_Start, Pos(3, 0));

  EXPECT_EQ(text.JoinNext(1), 1);
  EXPECT_EQ(SegText(text, 1), "abcdef\xAB" "1\xBB");
  EXPECT_EQ(AttrMap(text.o_Rows[1]), ".........");  // joined characters come without attributes
  EXPECT_EQ(text.o_Marks[m], Pos(1, 4));
  EXPECT_EQ(text.o_Marks[n], Pos(2, 1));

  // Row 2 moves up into the gap, so (2,1) becomes (1,1) and the bookmark at (2,3) becomes (1,3).
  text.DeleteRow(1);  // marks in it go to column 0 of the segment behind
  EXPECT_EQ(SegTexts(text), (Strings{"gh\xAB" "2\xBB", "\n"}));
  EXPECT_EQ(text.o_Marks[m], Pos(1, 0));
  EXPECT_EQ(text.o_Marks[n], Pos(1, 1));
  EXPECT_EQ(text.GetBookmark(1), Pos(1, 3));

  // The mark at (1,0) moves to (2,0) with its row, while the line start at the same place stays,
  // because the text must have a line beginning at (1,0).
  text.InsertRow(0, "new\xAB" "9\xBB", 6);  // before the first: everything moves down
  EXPECT_EQ(SegTexts(text), (Strings{"new\xAB" "9\xBB", "gh\xAB" "2\xBB", "\n"}));
  EXPECT_EQ(States(text), (States16{1, 1, 31}));
  EXPECT_EQ(text.o_Marks[m], Pos(2, 0));
  EXPECT_EQ(text.GetBookmark(1), Pos(2, 3));
  EXPECT_EQ(text.o_LineStarts[1].tp_Start, Pos(1, 0));  // the first line start is pinned

  // The inserted row is parsed: split behind its marker, and the rest,
  // which has no marker, joins the segment behind it.
  text.InsertRow(1, "mid\xAB" "8~\xBB" "rest", 11);
  EXPECT_EQ(SegTexts(text), (Strings{"new\xAB" "9\xBB", "mid\xAB" "8~\xBB", "restgh\xAB" "2\xBB", "\n"}));
  EXPECT_EQ(States(text), (States16{1, 4, 1, 31}));
  // The mark was at (2,0). The insertion moves it to (3,0), the split behind the new marker to
  // (4,0), and joining the 4 characters of "rest" to (3,4). The bookmark goes from (2,3) to (3,7)
  // in the same way.
  EXPECT_EQ(text.o_Marks[m], Pos(3, 4));
  EXPECT_EQ(text.GetBookmark(1), Pos(3, 7));
}

TEST(TxtBase, ClearHitMarksAndSearchedFlags) {
  PairText text;
  Fill(text, "ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  // Both rows get hit attributes, but below only row 1 also gets the flag that says it has hits.
  for (uint16_t s = 1; s <= 2; ++s) text.o_Rows[s].SetAttr(0, 2, engine::kAttrHit, 0);
  text.o_Rows[1].u_Flags |= engine::kRowSearched | engine::kRowHasHits;
  text.o_Rows[2].u_Flags |= engine::kRowSearched | engine::kRowHidden;
  text.o_Rows[3].u_Flags |= engine::kRowSearched;

  PairText copy;
  Fill(copy, "ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  copy.o_Rows[1].u_Flags |= engine::kRowSearched | engine::kRowHasHits;
  copy.o_Rows[1].SetAttr(0, 2, engine::kAttrHit, 0);
  // Takes away the searched flag and nothing else: the hits flag and the attributes stay.
  copy.ClearSearchedFlags();
  EXPECT_EQ(copy.o_Rows[1].GetFlags(), engine::kRowHasHits | 1);
  EXPECT_EQ(AttrMap(copy.o_Rows[1]), "hhMmm");

  // Hit attributes are removed just from rows whose hits flag is set. Code that marks a hit must
  // therefore set that flag as well, or the marks remain, as in row 2.
  text.ClearHitMarks();
  EXPECT_EQ(text.o_Rows[1].GetFlags(), 1);
  EXPECT_EQ(AttrMap(text.o_Rows[1]), "..Mmm");
  // Without the hits flag the row keeps its attributes.
  EXPECT_EQ(text.o_Rows[2].GetFlags(), engine::kRowHidden | 1);
  EXPECT_EQ(AttrMap(text.o_Rows[2]), "hhMmm");
  EXPECT_EQ(text.o_Rows[3].GetFlags(), 31);
}

// Counts the calls and notes the length of the list, but does not empty it. If the list is empty
// after a flush, FlushUpdates has done that itself.
struct CountingText : ct_TxtBase {
  CountingText() : ct_TxtBase(1) {}
  void ProcessUpdates() override {
    ++i_Calls;
    u_SeenEntries = o_UpdList.GetLen();
  }
  int i_Calls = 0;
  uint16_t u_SeenEntries = 0;
};

TEST(TxtBase, FlushUpdatesProcessesPendingEntriesOnce) {
  CountingText text;
  // With an empty list ProcessUpdates is not called at all.
  text.FlushUpdates();
  EXPECT_EQ(text.i_Calls, 0);
  text.o_UpdList.Add(engine::kUpdLayout, Pos(1, 0), Pos(1, 0));
  text.o_UpdList.Add(engine::kUpdRepaint, Pos(1, 0), Pos(1, 0));
  text.FlushUpdates();
  EXPECT_EQ(text.i_Calls, 1);
  // The handler still sees both entries, so the list must be emptied after the call and not before
  // it.
  EXPECT_EQ(text.u_SeenEntries, 2);
  EXPECT_EQ(text.o_UpdList.GetLen(), 0);
  EXPECT_EQ(text.o_Marks.GetLen(), 0);
  text.FlushUpdates();
  EXPECT_EQ(text.i_Calls, 1);
}

TEST(TxtBase, StateNames) {
  EXPECT_STREQ(engine::StateName(1), "Not translated");
  EXPECT_STREQ(engine::StateName(2), "To be checked");
  EXPECT_STREQ(engine::StateName(4), "Partly translated");
  EXPECT_STREQ(engine::StateName(8), "Translated");
  EXPECT_STREQ(engine::StateName(16), "Checked");
  // The combined state has no name. A caller gets a null pointer for a row without a marker and
  // must test for it before using it as a string.
  EXPECT_EQ(engine::StateName(31), nullptr);
}

}  // namespace
