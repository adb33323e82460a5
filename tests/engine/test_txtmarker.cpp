/*
 * Checks how segment markers are set, inserted and removed in an editing text, and how undo and
 * redo replay those edits. A case builds an EditText whose rows end in numbered markers, edits it,
 * and compares bytes, states and position marks with what it expects. Edits collect in the open
 * undo group until EndEditStep closes it, so that call comes before the undo of fresh edits. Rows
 * and line starts are numbered from 1 and columns from 0, and a last segment without a marker
 * follows the marked ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/txtedit.h"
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
using States16 = std::vector<uint16_t>;

// Eight short segments with their numbers.
std::string Numbered(int count) {
  // The letter and the number both follow i, so Numbered(2) gives "Line a here." with marker 1 and
  // "Line b here." with marker 2. The varying letter is at column 5, which the split cases count
  // on.
  std::string out;
  for (int i = 1; i <= count; ++i) out += "Line " + std::string(1, char('a' + i - 1)) + " here.\xAB" + std::to_string(i) + "\xBB";
  return out;
}

TEST(TxtMarkerState, MarksCheckedWithoutRunDelimiters) {
  for (const uint16_t ctrl : {0, 1}) {
    SCOPED_TRACE(ctrl ? "control mode" : "pair mode");
    const std::string open = ctrl ? "\x10" : "\x9B", close = ctrl ? "\x11" : "\x8B";
    const std::string mopen = ctrl ? "\x1E" : "\xAB", mclose = ctrl ? "\x1F" : "\xBB";
    EditText text(ctrl, ctrl ? engine::MarkerKind::kCtrl : engine::MarkerKind::kPair);
    txttest::Fill(text, "Text" + open + "new" + close + mopen + "12" + mclose + "Next." + mopen + "13" + mclose);
    const std::string before = Bytes(text);
    // The opening delimiter is at column 4, in front of this mark, so its removal has to shift the
    // mark from column 6 to 5.
    const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(1, 6));  // on the 'w'
    ASSERT_EQ(text.SetSegStateMark(1), 1);
    // Both run delimiters vanish and the star goes behind the number. The number stays 12 although
    // the row is segment 1.
    EXPECT_EQ(SegText(text, 1), "Textnew" + mopen + "12*" + mclose);
    EXPECT_EQ(text.o_Rows[1].GetState(), engine::kStateChecked);
    EXPECT_EQ(text.o_Marks[mark], Pos(1, 5));
    EXPECT_EQ(text.u_Modified, 1);
    ExpectConsistent(text, "checked");
    EXPECT_EQ(text.SetSegStateMark(1), 0);  // already checked
    text.EndEditStep();
    ct_TextPos out{};
    // No segment was added or removed, so the replay counts as a change of characters, and
    // u_Modified falls back to 0 with it.
    EXPECT_EQ(text.Undo(out), engine::kReplayChars);
    EXPECT_EQ(Bytes(text), before);
    EXPECT_EQ(text.o_Rows[1].GetState(), engine::kStateNotTranslated);
    EXPECT_EQ(text.u_Modified, 0);
    text.o_Marks.Delete(mark);
  }
}

TEST(TxtMarkerState, Refusals) {
  // Segment 1 already carries a state and segment 2 carries none, so segment 2 is the one that can
  // take the star.
  EditText text("Done.\xAB" "1+\xBB" "Open.\xAB" "2\xBB");
  EXPECT_EQ(text.SetSegStateMark(1), 0);                  // translated
  EXPECT_EQ(text.SetSegStateMark(text.GetSegCount()), 0);  // the last segment
  text.u_ReadOnly = 1;
  EXPECT_EQ(text.SetSegStateMark(2), 0);
  text.u_ReadOnly = 0;
  EXPECT_EQ(text.u_Modified, 0);
  EXPECT_FALSE(text.o_Undo.CanUndo());
  // The same call succeeds once the flag is cleared, so the refusal before came from u_ReadOnly
  // and not from the segment.
  EXPECT_EQ(text.SetSegStateMark(2), 1);

  // A full row has no room for the star.
  EditText full(std::string(32756, 'a') + "\xAB" "1\xBB");
  // 32756 letters and a marker of 3 bytes make 32759. The star would be one byte more, so the call
  // is refused and the row keeps its length.
  EXPECT_EQ(full.SetSegStateMark(1), 0);
  EXPECT_EQ(full.o_Rows[1].GetLen(), 32759);
}

// A split in the middle of segment 7 renumbers every marker behind it; undo
// joins again and redo splits with the same state.
TEST(TxtMarkerInsert, SplitRenumberUndoRedo) {
  EditText text(Numbered(9));
  const std::string before = Bytes(text);
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(7, 8));
  // Column 5 is the 'g', so "Line " stays in segment 7 and the rest opens segment 8. The star
  // belongs to the new marker, which closes the front part.
  ASSERT_EQ(text.InsertSegMark(Pos(7, 5), 0, "*"), 1);
  EXPECT_EQ(SegText(text, 7), "Line \xAB" "7*\xBB");
  EXPECT_EQ(SegText(text, 8), "g here.\xAB" "8\xBB");
  // The old segment 9 is now segment 10, and its marker grows from one digit to two.
  EXPECT_EQ(SegText(text, 10), "Line i here.\xAB" "10\xBB");
  EXPECT_EQ(text.o_Rows[7].GetState(), engine::kStateChecked);
  // The mark moves with its text: column 8 less the 5 bytes left in segment 7 is column 3 of the
  // new segment.
  EXPECT_EQ(text.o_Marks[mark], Pos(8, 3));
  ExpectConsistent(text, "split");
  const std::string split = Bytes(text);
  text.EndEditStep();

  ct_TextPos out{};
  EXPECT_EQ(text.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(out, Pos(7, 5));
  EXPECT_EQ(Bytes(text), before);
  EXPECT_EQ(text.u_Modified, 0);
  ExpectConsistent(text, "undone");
  EXPECT_EQ(text.Redo(out), engine::kReplayStructure);
  EXPECT_EQ(Bytes(text), split);
  EXPECT_EQ(text.o_Rows[7].GetState(), engine::kStateChecked);
  text.o_Marks.Delete(mark);
}

TEST(TxtMarkerInsert, ControlModeAndSegmentStart) {
  EditText text(1, engine::MarkerKind::kCtrl);
  txttest::Fill(text, "One.\x1E" "1\x1F" "Two.\x1E" "2\x1F");
  // A null state gives a bare marker. At column 0 nothing is left in front of it, so the new
  // segment 2 is empty and the old one becomes 3.
  ASSERT_EQ(text.InsertSegMark(Pos(2, 0), 0, nullptr), 1);
  EXPECT_EQ(SegTexts(text), (Strings{"One.\x1E" "1\x1F", "\x1E" "2\x1F", "Two.\x1E" "3\x1F", "\n"}));
  ExpectConsistent(text, "inserted");
}

// A marker put in front of the first character splits off an empty first
// segment; the first display line still starts at (1, 0) through the edit,
// its undo and its redo, while every other position moves with its text.
TEST(TxtMarkerInsert, AtTheTextStartTheFirstLineStartStays) {
  EditText text("Alpha.\xAB" "1\xBB" "Beta.\xAB" "2\xBB");
  InsertTextMark(text.o_LineStarts, 0, Pos(1, 0));
  InsertTextMark(text.o_LineStarts, 1, Pos(2, 0));
  // This mark and the first line start share the position (1, 0) but part at the insertion: the
  // mark follows "Alpha." to (2, 0).
  const uint16_t cursor = SetTextMark(text.o_Marks, 0, Pos(1, 0));
  ASSERT_EQ(text.InsertSegMark(Pos(1, 0), 0, nullptr), 1);
  EXPECT_EQ(SegTexts(text), (Strings{"\xAB" "1\xBB", "Alpha.\xAB" "2\xBB", "Beta.\xAB" "3\xBB", "\n"}));
  const auto lineStarts = [&] { return std::vector<ct_TextPos>{text.o_LineStarts[1].tp_Start, text.o_LineStarts[2].tp_Start}; };
  EXPECT_EQ(lineStarts(), (std::vector<ct_TextPos>{Pos(1, 0), Pos(3, 0)}));
  EXPECT_EQ(text.o_Marks[cursor], Pos(2, 0));
  text.EndEditStep();
  ct_TextPos out{};
  ASSERT_EQ(text.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(lineStarts(), (std::vector<ct_TextPos>{Pos(1, 0), Pos(2, 0)}));
  EXPECT_EQ(text.o_Marks[cursor], Pos(1, 0));
  ASSERT_EQ(text.Redo(out), engine::kReplayStructure);
  EXPECT_EQ(lineStarts(), (std::vector<ct_TextPos>{Pos(1, 0), Pos(3, 0)}));
  ExpectConsistent(text, "redone");
  text.o_Marks.Delete(cursor);
}

TEST(TxtMarkerRemove, RecordsStateAndUndoRestoresIt) {
  EditText text("Erste.\xAB" "1\xBB" "Zweite.\xAB" "2*\xBB" "Dritte.\xAB" "3~\xBB" "Vierte.\xAB" "4!\xBB" "Fuenfte.\xAB" "5\xBB");
  const std::string before = Bytes(text);
  // The join further back comes first, so segment 2 still has its number for the second one. The
  // joined segment takes the marker state of the segment behind it, and the "!" of the removed
  // marker has to survive in the undo record.
  ASSERT_EQ(text.RemoveSegMark(4, 0), 1);
  EXPECT_EQ(SegText(text, 4), "Vierte.Fuenfte.\xAB" "4\xBB");
  EXPECT_EQ(text.o_Undo.GetGroup(1)[1].o_Text.GetStr(), std::string("!"));
  ASSERT_EQ(text.RemoveSegMark(2, 0), 1);
  EXPECT_EQ(SegTexts(text), (Strings{"Erste.\xAB" "1\xBB", "Zweite.Dritte.\xAB" "2~\xBB", "Vierte.Fuenfte.\xAB" "3\xBB", "\n"}));
  EXPECT_EQ(States(text), (States16{1, 4, 1, 31}));
  ExpectConsistent(text, "joined");
  text.EndEditStep();
  ct_TextPos out{};
  EXPECT_EQ(text.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(Bytes(text), before);
  // Both joins lie in one group, so a single undo restores all five markers. The values follow the
  // signs: 1 for none, 16 for "*", 4 for "~", 2 for "!" and 31 for the last segment.
  EXPECT_EQ(States(text), (States16{1, 16, 4, 2, 1, 31}));
  EXPECT_EQ(text.Redo(out), engine::kReplayStructure);
  EXPECT_EQ(SegText(text, 2), "Zweite.Dritte.\xAB" "2~\xBB");
}

TEST(TxtMarkerRemove, Refusals) {
  const std::string half(20000, 'w');
  EditText text("No marker here");
  EXPECT_EQ(text.RemoveSegMark(1, 0), 0);  // the last segment, without a marker
  EditText big;
  big.InsertRow(0, (half + "\xAB" "1\xBB").c_str(), 20003);
  big.InsertRow(1, (half + "\xAB" "2\xBB").c_str(), 20003);
  // Without the first marker the joined row would hold 20000 + 20003 = 40003 bytes, far more than
  // the 32759 of a full row.
  EXPECT_EQ(big.RemoveSegMark(1, 0), 0);  // the joined row would not fit
  EXPECT_EQ(big.GetSegCount(), 3);
  EXPECT_EQ(big.u_Modified, 0);
}

TEST(TxtMarkerUndo, Results) {
  EditText text(Numbered(3));
  ct_TextPos out{};
  EXPECT_EQ(text.Undo(out), engine::kReplayNothing);
  EXPECT_EQ(text.Redo(out), engine::kReplayNothing);
  ASSERT_EQ(text.Insert(Pos(2, 2), "x", 1, 1, 0), 1);
  text.EndEditStep();
  ASSERT_EQ(text.InsertSegMark(Pos(1, 2), 0, ""), 1);
  text.EndEditStep();
  // The split is in the newer group and goes back first. That also gives the second segment its
  // old number again, which the position (2, 2) in the older group needs.
  EXPECT_EQ(text.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(text.u_Modified, 1);  // the typed character is still there
  EXPECT_EQ(text.Undo(out), engine::kReplayChars);
  EXPECT_EQ(out, Pos(2, 2));
  EXPECT_EQ(text.u_Modified, 0);
  EXPECT_EQ(text.Undo(out), engine::kReplayNothing);
  EXPECT_EQ(text.Redo(out), engine::kReplayChars);
  // Undo reports the place where the character was, redo the place behind it.
  EXPECT_EQ(out, Pos(2, 3));
  EXPECT_EQ(text.Redo(out), engine::kReplayStructure);
  EXPECT_EQ(text.Redo(out), engine::kReplayNothing);
}

// A command is one group: everything it did goes back at once, and the
// update list is handed on and emptied at its end.
TEST(TxtMarkerUndo, OneCommandOneStep) {
  EditText text(Numbered(4));
  const std::string before = Bytes(text);
  text.u_ProtectedMask = 0;
  // The range runs over the markers of segments 1 and 2. What is left of segments 1 and 3, "Lin"
  // and "ne c here.", becomes segment 1, and the old segment 4 becomes 2.
  ASSERT_EQ(text.Delete(Pos(1, 3), Pos(3, 2), 0), 1);
  ASSERT_EQ(text.InsertSegMark(Pos(1, 1), 0, "~"), 1);
  ASSERT_EQ(text.Insert(Pos(2, 0), "typed", 5, 1, 0), 1);
  ASSERT_EQ(text.ToUpper(Pos(2, 0), Pos(2, 4)), 1);
  ASSERT_EQ(text.ReplaceSegText(1, "R"), 1);
  EXPECT_GT(text.o_UpdList.GetLen(), 1);
  text.EndEditStep();
  EXPECT_EQ(text.o_UpdList.GetLen(), 0);
  const std::string after = Bytes(text);
  ct_TextPos out{};
  // The group mixes character changes with joins and splits, and the replay reports the structure
  // change for the whole of it.
  EXPECT_EQ(text.Undo(out), engine::kReplayStructure);
  EXPECT_EQ(Bytes(text), before);
  // Nothing is left to undo, so the five edits made a single group.
  EXPECT_FALSE(text.o_Undo.CanUndo());
  EXPECT_EQ(text.Redo(out), engine::kReplayStructure);
  EXPECT_EQ(Bytes(text), after);
  ExpectConsistent(text, "redone");
}

}  // namespace
