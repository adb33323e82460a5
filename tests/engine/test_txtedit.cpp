/*
 * Runs the editing calls on small and near-full texts and compares the bytes before the edit,
 * after it and after undo. An accepted edit changes the rows, queues an update for the display and
 * records an undo step, which EndEditStep closes while emptying the update list. A refused edit
 * returns 0 and leaves all three alone, whereas an invalid position is an internal error. Marks,
 * bookmarks and line starts have to follow the characters through these changes. Many cases clear
 * the protection mask first, since markers are otherwise protected and the edit would be refused.
 */
#include "engine/txtedit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "internal_error.h"
#include "txtedit_helpers.h"

using edittest::Bytes;
using edittest::EditText;
using edittest::ExpectConsistent;
using edittest::Pos;
using txttest::SegText;
using txttest::SegTexts;
using txttest::States;

namespace {

using Strings = std::vector<std::string>;

// Five segments of a small manual, the third in the alternate language
// behind 0x1C, the fourth with a run.
const std::string kManual =
    "Open the lid.\xAB" "1\xBB"
    " Lift the filter.\xAB" "2~\xBB\n"
    "Clean \x1Ct\x1Cw\x1Co parts.\xAB" "3\xBB\n"
    "Check \x9Bthe seal\x8B now.\xAB" "4!\xBB\n"
    "Close it.\xAB" "5\xBB\n";

// Segments given one by one, so together they may exceed one row.
void FillSegs(EditText& text, const Strings& segs) {
  // Piece i goes in behind row i and becomes segment i + 1, so the pieces stand in order in front
  // of the final line feed's row.
  for (std::size_t i = 0; i < segs.size(); ++i)
    text.InsertRow(static_cast<uint16_t>(i), segs[i].data(), static_cast<uint16_t>(segs[i].size()));
}

// Drops the replay code that Undo returns; tests that check the code call text.Undo themselves.
ct_TextPos Undo(EditText& text) {
  ct_TextPos out{};
  text.Undo(out);
  return out;
}

// Protection applies to the gap in front of the character, which is why column 13, the marker's
// first character, accepts text. In the splitting case "Open" and " A." end at the new marker 9
// and the rest moves to segment 2. Marker 9 keeps its number and the old markers keep theirs.
TEST(TxtEditInsert, PlacesCharactersAndRecordsThem) {
  struct Case {
    const char* name;
    ct_TextPos at;
    std::string chars;
    Strings segments;  // the first three
  };
  const std::vector<Case> cases = {
      {"plain", Pos(1, 5), "big ", {"Open big the lid.\xAB" "1\xBB", " Lift the filter.\xAB" "2~\xBB", "\nClean \x1Ct\x1Cw\x1Co parts.\xAB" "3\xBB"}},
      // Behind a 0x1C the characters go in front of it.
      {"behind 0x1C", Pos(3, 8), "x", {"Open the lid.\xAB" "1\xBB", " Lift the filter.\xAB" "2~\xBB", "\nClean x\x1Ct\x1Cw\x1Co parts.\xAB" "3\xBB"}},
      // The marker's first character is free: the text goes in front of it.
      {"marker start", Pos(1, 13), "!", {"Open the lid.!\xAB" "1\xBB", " Lift the filter.\xAB" "2~\xBB", "\nClean \x1Ct\x1Cw\x1Co parts.\xAB" "3\xBB"}},
      // A marker among the characters splits the segment.
      {"splitting", Pos(1, 4), " A.\xAB" "9\xBB B", {"Open A.\xAB" "9\xBB", " B the lid.\xAB" "1\xBB", " Lift the filter.\xAB" "2~\xBB"}},
      {"first column", Pos(1, 0), "Now ", {"Now Open the lid.\xAB" "1\xBB", " Lift the filter.\xAB" "2~\xBB", "\nClean \x1Ct\x1Cw\x1Co parts.\xAB" "3\xBB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text(kManual);
    const std::string before = Bytes(text);
    ASSERT_EQ(text.Insert(c.at, c.chars.data(), static_cast<uint16_t>(c.chars.size()), 1, 0), 1);
    const Strings segs = SegTexts(text);
    EXPECT_EQ(Strings(segs.begin(), segs.begin() + 3), c.segments);
    EXPECT_EQ(text.u_Modified, 1);
    EXPECT_EQ(text.u_ModifiedSinceAutosave, 1);
    ASSERT_EQ(text.o_UpdList.GetLen(), 1);
    // The list has a current entry that must be set with First before GetKind can be read.
    text.o_UpdList.First();
    EXPECT_EQ(text.o_UpdList.GetKind(), engine::kUpdLayout);
    ExpectConsistent(text, "after insert");
    // Closing the step empties the update list, so the list has to be checked before this call.
    text.EndEditStep();
    EXPECT_EQ(text.o_UpdList.GetLen(), 0);
    Undo(text);
    EXPECT_EQ(Bytes(text), before);
    // Undoing the one edit made since loading also takes the modified flag back.
    EXPECT_EQ(text.u_Modified, 0);
  }
}

// The insertion without its update flag: what the file reader uses.
TEST(TxtEditInsert, WithoutUpdateLeavesModifiedAndUpdatesAlone) {
  EditText text(kManual);
  ASSERT_EQ(text.Insert(Pos(2, 1), "x", 1, 0, 1), 1);
  EXPECT_EQ(text.u_Modified, 0);
  EXPECT_EQ(text.o_UpdList.GetLen(), 0);
  EXPECT_FALSE(text.o_Undo.CanUndo());
}

// Refused edits change nothing: no characters, no undo step, no update.
TEST(TxtEditRefusals, LeaveTheTextAsItWas) {
  const std::string big(32755, 'a');
  const std::string half(20000, 'h');
  // Each case returns its edit's result, which must be 0. Settings such as the mask or the
  // read-only flag are changed inside the edit, after the text is filled.
  struct Case {
    const char* name;
    Strings segs;
    std::function<int(EditText&)> edit;
  };
  // DeleteChar refuses column 13, where Insert is allowed, because it would take the marker's
  // first character itself. The replacement that is too long has 32,758 characters, and the kept
  // marker adds 3, giving 32,761 against the limit of 32,759.
  const std::vector<Case> cases = {
      {"insert in a marker", {kManual}, [](EditText& t) { return t.Insert(Pos(1, 14), "x", 1, 1, 0); }},
      {"insert in the run", {"a\x9B" "b\x8B.\xAB" "1\xBB"},
       [](EditText& t) {
         // Runs are protected once their bit is in the mask, so the bit is added before trying
         // column 2, which lies between 0x9B and 0x8B.
         t.u_ProtectedMask |= engine::kAttrRun;
         return t.Insert(Pos(1, 2), "x", 1, 1, 0);
       }},
      {"insert into a read-only text", {kManual},
       [](EditText& t) {
         t.u_ReadOnly = 1;
         return t.Insert(Pos(1, 2), "x", 1, 1, 0);
       }},
      // 32,755 characters and «1» make 32,758: two more do not fit.
      {"insert beyond 32759", {big + "\xAB" "1\xBB"}, [](EditText& t) { return t.Insert(Pos(1, 3), "xy", 2, 1, 0); }},
      {"delete over a marker", {kManual}, [](EditText& t) { return t.Delete(Pos(1, 2), Pos(2, 3), 0); }},
      {"delete in a read-only text", {kManual},
       [](EditText& t) {
         t.u_ReadOnly = 1;
         return t.Delete(Pos(1, 2), Pos(1, 3), 0);
       }},
      {"delete char of a marker", {kManual}, [](EditText& t) { return t.DeleteChar(Pos(1, 13)); }},
      {"delete the final line feed", {kManual},
       [](EditText& t) {
         const uint16_t last = t.GetSegCount();
         return t.DeleteChar(Pos(last, t.o_Rows[last].GetLen() - 1));
       }},
      {"delete char read-only", {kManual},
       [](EditText& t) {
         t.u_ReadOnly = 1;
         return t.DeleteChar(Pos(1, 0));
       }},
      {"upper case over a marker", {kManual}, [](EditText& t) { return t.ToUpper(Pos(1, 0), Pos(2, 2)); }},
      {"lower case read-only", {kManual},
       [](EditText& t) {
         t.u_ReadOnly = 1;
         return t.ToLower(Pos(1, 0), Pos(1, 4));
       }},
      // Joining two 20,000-character halves would exceed the row.
      {"delete joining too much", {half + "\xAB" "1\xBB", half + "\xAB" "2\xBB"},
       [](EditText& t) {
         // With the mask cleared, only the length can refuse the edit: 19,000 characters stay in
         // front and 19,993 behind, marker included, so the joined row would need 38,993.
         t.u_ProtectedMask = 0;
         return t.Delete(Pos(1, 19000), Pos(2, 10), 0);
       }},
      {"replace the last segment", {kManual},
       [](EditText& t) { return t.ReplaceSegText(t.GetSegCount(), "x"); }},
      {"replace with too long a text", {kManual},
       [big](EditText& t) { return t.ReplaceSegText(1, (big + "xxx").c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text;
    // Filling row by row records no undo step and does not set the modified flag, so the checks
    // below see the effect of the edit alone.
    FillSegs(text, c.segs);
    const std::string before = Bytes(text);
    EXPECT_EQ(c.edit(text), 0);
    EXPECT_EQ(Bytes(text), before);
    EXPECT_EQ(text.u_Modified, 0);
    EXPECT_FALSE(text.o_Undo.CanUndo());
    EXPECT_EQ(text.o_UpdList.GetLen(), 0);
  }
}

// A row may hold exactly 32,759 characters: the first insertion reaches that length and the
// second, at the same place, is refused.
TEST(TxtEditInsert, LastCharacterThatFits) {
  EditText text(std::string(32755, 'a') + "\xAB" "1\xBB");  // 32,758 characters
  EXPECT_EQ(text.Insert(Pos(1, 3), "x", 1, 1, 0), 1);
  EXPECT_EQ(text.o_Rows[1].GetLen(), 32759);
  EXPECT_EQ(text.Insert(Pos(1, 3), "x", 1, 1, 0), 0);
}

// The range starts at the "a" of "Clean" and ends in front of the "s" of "Close", taking markers 3
// and 4 with it. Segments 3, 4 and 5 become one, so the count falls from 6 to 4, the text end
// included.
TEST(TxtEditDelete, AcrossSegmentsJoinsAndUndoRestoresAll) {
  EditText text(kManual);
  const std::string before = Bytes(text);
  const Strings segsBefore = SegTexts(text);
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(5, 3));
  text.u_ProtectedMask = 0;  // markers may go with the range
  ASSERT_EQ(text.Delete(Pos(3, 4), Pos(5, 4), 0), 1);
  EXPECT_EQ(SegText(text, 3), "\nCle" "se it.\xAB" "5\xBB");
  EXPECT_EQ(text.GetSegCount(), 4);
  EXPECT_EQ(text.o_Marks[mark], Pos(3, 4));  // its character went: the range's start
  ASSERT_EQ(text.o_UpdList.GetLen(), 1);
  text.o_UpdList.First();
  EXPECT_EQ(text.o_UpdList.GetKind(), engine::kUpdDeleted);
  ExpectConsistent(text, "deleted");
  const std::string after = Bytes(text);
  // The step must be closed before Undo, and the bytes are kept first so that Redo can be compared
  // with them.
  text.EndEditStep();

  ct_TextPos out{};
  EXPECT_EQ(text.Undo(out), engine::kReplayChars);
  EXPECT_EQ(Bytes(text), before);
  EXPECT_EQ(SegTexts(text), segsBefore);
  ExpectConsistent(text, "undone");
  EXPECT_EQ(text.Redo(out), engine::kReplayChars);
  EXPECT_EQ(Bytes(text), after);
  text.o_Marks.Delete(mark);
}

// Rows too long to take back in one piece: the undo of a join of two long
// halves restores them through the split.
TEST(TxtEditDelete, UndoOfLongJoinRestoresBothSegments) {
  EditText text;
  FillSegs(text, {std::string(30000, 'h') + "\xAB" "1\xBB", std::string(30000, 'k') + "\xAB" "2\xBB"});
  const std::string before = Bytes(text);
  text.u_ProtectedMask = 0;
  ASSERT_EQ(text.Delete(Pos(1, 15000), Pos(2, 15000), 0), 1);
  EXPECT_EQ(text.o_Rows[1].GetLen(), 30003);
  text.EndEditStep();
  Undo(text);
  EXPECT_EQ(Bytes(text), before);
  EXPECT_EQ(text.GetSegCount(), 3);
  ExpectConsistent(text, "undone");
}

// The same at the text's start: the undo puts the long first segment back
// in front of what is left of the second, and the first display line keeps
// its start at (1, 0).
TEST(TxtEditDelete, UndoOfLongFirstSegmentKeepsTheFirstLineStart) {
  EditText text;
  FillSegs(text, {std::string(30000, 'h') + "\xAB" "1\xBB", std::string(30000, 'k') + "\xAB" "2\xBB"});
  const std::string before = Bytes(text);
  InsertTextMark(text.o_LineStarts, 0, Pos(1, 0));
  text.u_ProtectedMask = 0;
  ASSERT_EQ(text.Delete(Pos(1, 0), Pos(2, 15000), 0), 1);
  text.EndEditStep();
  Undo(text);
  EXPECT_EQ(Bytes(text), before);
  EXPECT_EQ(text.o_LineStarts[1].tp_Start, Pos(1, 0));
  ExpectConsistent(text, "undone");
}

// The range takes the end of segment 2 with its marker and the first two characters of segment 4,
// a line feed and "C". Segment 3 lies wholly inside but is hidden, so it is kept. Without marker 2
// it joins segment 2, and the old segment 4 moves up to number 3.
TEST(TxtEditDelete, HiddenSegmentStays) {
  EditText text(kManual);
  text.u_ProtectedMask = 0;
  text.HideSeg(3);
  // Read before the deletion, since segment number 3 means another segment afterwards.
  const std::string third = SegText(text, 3);
  ASSERT_EQ(text.Delete(Pos(2, 5), Pos(4, 2), 0), 1);
  // Segment 2 lost its marker and took the hidden segment in whole.
  EXPECT_EQ(SegText(text, 2), " Lift" + third);
  EXPECT_EQ(SegText(text, 3), "heck \x9Bthe seal\x8B now.\xAB" "4!\xBB");
}

// With the tag filter hiding tags, the tags between the deleted characters
// stay, and undo puts every piece back where it stood.
TEST(TxtEditDelete, HiddenTagsStayAndUndoPutsEveryPieceBack) {
  EditText text;
  text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(text, "ab<i>cd<b>ef.\xAB" "1\xBB");
  const std::string before = Bytes(text);
  text.u_TagFilter = 0xFD;
  ASSERT_EQ(text.Delete(Pos(1, 1), Pos(1, 12), 0), 1);
  EXPECT_EQ(SegText(text, 1), "a<i><b>.\xAB" "1\xBB");
  // The caller's filter must be the same after the edit, whatever the deletion did with it
  // meanwhile.
  EXPECT_EQ(text.u_TagFilter, 0xFD);
  text.EndEditStep();
  Undo(text);
  EXPECT_EQ(Bytes(text), before);
  text.u_TagFilter = engine::kAttrTag;
  ExpectConsistent(text, "undone");
}

// A character may take two bytes in the row, and half of one must not remain. Deleting at the "b"
// behind 0x1C also takes the prefix in front of it. Whether 0x82 takes the next byte along depends
// on the script: with script 1 both go, with script 0 the 0xA0 stays.
TEST(TxtEditDeleteChar, TakesPrefixAndDoubleByteTrail) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t script;
    int col;
    std::string left;
  };
  const std::vector<Case> cases = {
      {"plain", "abc.\xAB" "1\xBB", 0, 1, "ac.\xAB" "1\xBB"},
      {"0x1C pair", "a\x1C" "bc.\xAB" "1\xBB", 0, 2, "ac.\xAB" "1\xBB"},
      {"double-byte pair", "a\x82\xA0" "c.\xAB" "1\xBB", 1, 1, "ac.\xAB" "1\xBB"},
      {"lead byte in a single-byte script", "a\x82\xA0" "c.\xAB" "1\xBB", 0, 1, "a\xA0" "c.\xAB" "1\xBB"},
      // The text's final line feed is no trail byte: it stays.
      {"lead byte before the final line feed", "ab\x8A", 1, 2, "ab\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text(c.bytes);
    // The script is set before the deletion, because it decides whether a byte counts as a lead
    // byte.
    text.i_MainScript = c.script;
    const std::string before = Bytes(text);
    ASSERT_EQ(text.DeleteChar(Pos(1, c.col)), 1);
    EXPECT_EQ(SegText(text, 1), c.left);
    ExpectConsistent(text, "deleted");
    text.EndEditStep();
    Undo(text);
    EXPECT_EQ(Bytes(text), before);
  }
}

// Case changes are undone like any edit, so undoing back to the start
// leaves an unmodified text only when it is the same text again.
TEST(TxtEditCase, ConvertsAndUndoes) {
  EditText text(kManual);
  const std::string before = Bytes(text);
  ASSERT_EQ(text.ToUpper(Pos(2, 0), Pos(3, 12)), 0);  // runs over marker 2
  ASSERT_EQ(text.ToUpper(Pos(3, 0), Pos(3, 13)), 1);
  EXPECT_EQ(SegText(text, 3), "\nCLEAN \x1CT\x1CW\x1CO parts.\xAB" "3\xBB");
  EXPECT_EQ(text.u_Modified, 1);
  text.o_UpdList.First();
  EXPECT_EQ(text.o_UpdList.GetKind(), engine::kUpdRepaint);
  // Ending the step here keeps the two case changes as separate undo steps, which the two Undo
  // calls below rely on.
  text.EndEditStep();
  ASSERT_EQ(text.ToLower(Pos(3, 1), Pos(3, 3)), 1);
  EXPECT_EQ(SegText(text, 3).substr(0, 6), "\nclEAN");
  text.EndEditStep();
  ct_TextPos out{};
  EXPECT_EQ(text.Undo(out), engine::kReplayChars);
  EXPECT_EQ(SegText(text, 3).substr(0, 6), "\nCLEAN");
  EXPECT_EQ(text.Undo(out), engine::kReplayChars);
  EXPECT_EQ(Bytes(text), before);
  EXPECT_EQ(text.u_Modified, 0);
  // One Redo brings back the first change alone, so the text is in upper case again and counts as
  // modified.
  EXPECT_EQ(text.Redo(out), engine::kReplayChars);
  EXPECT_EQ(SegText(text, 3).substr(0, 6), "\nCLEAN");
  EXPECT_EQ(text.u_Modified, 1);
}

// A trail byte is part of its double-byte character, not a letter of its own.
TEST(TxtEditCase, DoubleByteTrailStaysAsItIs) {
  EditText text("ab\x82" "a\x1C" "c.\xAB" "1\xBB");
  text.i_MainScript = 1;
  ASSERT_EQ(text.ToUpper(Pos(1, 0), Pos(1, 6)), 1);
  EXPECT_EQ(SegText(text, 1), "AB\x82" "a\x1C" "C.\xAB" "1\xBB");
}

// The range from 1 to 4 covers three characters, and the first of them also gets kAttrFirst, which
// marks where a hit begins. These are display attributes, so the calls leave the modified flag and
// the undo list alone.
TEST(TxtEditAttr, SetClearFillTouchOnlyAttributes) {
  EditText text(kManual);
  text.SetAttr(Pos(1, 1), Pos(1, 4), engine::kAttrHit, 1);
  EXPECT_EQ(txttest::AttrMap(text.o_Rows[1]).substr(0, 5), ".?hh.");
  EXPECT_EQ(text.o_Rows[1].GetAttr(1), engine::kAttrHit | engine::kAttrFirst);
  // The row flags are set by hand to show that ClearAttr resets them in both rows its range
  // touches. A row still flagged as searched would claim a result that has just been cleared.
  text.o_Rows[1].u_Flags |= engine::kRowHasHits | engine::kRowSearched;
  text.o_Rows[2].u_Flags |= engine::kRowSearched;
  text.ClearAttr(Pos(1, 0), Pos(2, 3), engine::kAttrHit, 1);
  EXPECT_EQ(txttest::AttrMap(text.o_Rows[1]).substr(0, 5), ".....");
  EXPECT_EQ(text.o_Rows[1].GetFlags() & (engine::kRowHasHits | engine::kRowSearched), 0);
  EXPECT_EQ(text.o_Rows[2].GetFlags() & engine::kRowSearched, 0);
  text.FillAttr(Pos(2, 1), Pos(2, 3), engine::kAttrHit, 1);
  EXPECT_EQ(text.o_Rows[2].GetAttr(1), engine::kAttrHit | engine::kAttrFirst);
  EXPECT_EQ(text.o_Rows[2].GetAttr(2), engine::kAttrHit);
  EXPECT_EQ(text.u_Modified, 0);
  EXPECT_FALSE(text.o_Undo.CanUndo());
  // The step is never ended here, so the updates of the three calls pile up, one for each call
  // with a last argument of 1.
  ASSERT_EQ(text.o_UpdList.GetLen(), 3);
  for (text.o_UpdList.First(); ; ) {
    EXPECT_EQ(text.o_UpdList.GetKind(), engine::kUpdRepaint);
    if (!text.o_UpdList.Next()) break;
  }
}

// Only the text in front of the marker is replaced. The marker keeps its digits and loses its
// state characters, so "12!~" becomes "12" and the segment counts as not translated, even when the
// new text is empty. Undo brings the state characters back along with the old text.
TEST(TxtEditReplace, NewTextAndPlainMarker) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* with;
    std::string segment;
  };
  const std::vector<Case> cases = {
      {"state stripped", "X\xAB" "3~\xBB", "New text", "New text\xAB" "3\xBB"},
      {"one character replaced", "X\xAB" "1\xBB", "Y", "Y\xAB" "1\xBB"},
      {"several state characters", "Old\xAB" "12!~\xBB", "", "\xAB" "12\xBB"},
      {"plain marker kept", "Old\xAB" "1\xBB", "Fresh", "Fresh\xAB" "1\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text(c.bytes);
    const std::string before = Bytes(text);
    ASSERT_EQ(text.ReplaceSegText(1, c.with), 1);
    EXPECT_EQ(SegText(text, 1), c.segment);
    EXPECT_EQ(text.o_Rows[1].GetState(), engine::kStateNotTranslated);
    ExpectConsistent(text, "replaced");
    text.EndEditStep();
    Undo(text);
    EXPECT_EQ(Bytes(text), before);
  }
}

// The new segment "Go." with marker 2 has six characters, so its last column is 5. The mark at
// column 18 and the bookmark at 19 would lie beyond the end, and both are moved back to 5, the
// marker's closing character.
TEST(TxtEditReplace, NoPositionBeyondTheNewEnd) {
  EditText text(kManual);
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(2, 18));
  text.SetBookmark(1, Pos(2, 19));
  ASSERT_EQ(text.ReplaceSegText(2, "Go."), 1);
  EXPECT_EQ(SegText(text, 2), "Go.\xAB" "2\xBB");
  EXPECT_EQ(text.o_Marks[mark], Pos(2, 5));
  EXPECT_EQ(text.GetBookmark(1), Pos(2, 5));
  ExpectConsistent(text, "replaced");
  text.o_Marks.Delete(mark);
}

// The text's first segment has nine characters, so column 40 is beyond its end, and segment 9 does
// not exist. Calls with a range are tried twice, with the bad position first as start and then as
// end, since each end is checked under its own code.
TEST(TxtEditChecks, InvalidPositionsAreInternalErrors) {
  struct Case {
    const char* code;
    std::function<void(EditText&)> edit;
  };
  const ct_TextPos bad = Pos(1, 40);
  const ct_TextPos ok = Pos(1, 0);
  const std::vector<Case> cases = {
      {"TXTEDIT C32", [&](EditText& t) { t.Insert(bad, "x", 1, 1, 0); }},
      {"TXTEDIT C83", [&](EditText& t) { t.Delete(bad, ok, 0); }},
      {"TXTEDIT C84", [&](EditText& t) { t.Delete(ok, bad, 0); }},
      {"TXTEDIT C230", [&](EditText& t) { t.DeleteChar(Pos(9, 0)); }},
      {"TXTEDIT C288", [&](EditText& t) { t.ToUpper(bad, ok); }},
      {"TXTEDIT C289", [&](EditText& t) { t.ToUpper(ok, bad); }},
      {"TXTEDIT C330", [&](EditText& t) { t.ToLower(bad, ok); }},
      {"TXTEDIT C331", [&](EditText& t) { t.ToLower(ok, bad); }},
      {"TXTEDIT C374", [&](EditText& t) { t.SetAttr(bad, ok, 4, 0); }},
      {"TXTEDIT C375", [&](EditText& t) { t.SetAttr(ok, bad, 4, 0); }},
      {"TXTEDIT C404", [&](EditText& t) { t.ClearAttr(bad, ok, 4, 0); }},
      {"TXTEDIT C405", [&](EditText& t) { t.ClearAttr(ok, bad, 4, 0); }},
      {"TXTEDIT C444", [&](EditText& t) { t.FillAttr(bad, ok, 4, 0); }},
      {"TXTEDIT C445", [&](EditText& t) { t.FillAttr(ok, bad, 4, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new text for each case keeps a call that stopped halfway from affecting the next one.
    EditText text("Short.\xAB" "1\xBB");
    EXPECT_ASSERT_CODE(c.edit(text), std::string(c.code));
  }
}

// A negative column is refused with the same code as one beyond the end. Here the error is left to
// end the program, where the cases above only look at the code.
TEST(TxtEditChecksDeathTest, InsertAtAnInvalidPositionEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        EditText text("Short.\xAB" "1\xBB");
        text.Insert(Pos(1, -1), "x", 1, 1, 0);
      },
      "TXTEDIT C32");
}

}  // namespace
