// Undo and redo: one group of the history replayed through the edits, which
// the replay flags keep from testing protection and from recording. The
// renumbering a marker edit did is replayed from its own records.
#include <string>

#include "engine/txtedit.h"

namespace {

// Where the characters of an insertion record begin.
ct_TextPos InsertedStart(const ct_TxtBase& text, ct_TextPos pos) {
  return pos == ct_TextPos{0, 0} ? ct_TextPos{1, 0} : text.Advance(pos, 1);
}

uint16_t LenOf(const ct_UndoRec& rec) { return static_cast<uint16_t>(rec.o_Text.GetLen()); }

}  // namespace

void ct_TxtEdit::ReplayOverwrite(ct_UndoRec& rec, ct_TextPos& out) {
  ct_Row& row = o_Rows[rec.o_Pos.u_Seg];
  const auto col = static_cast<uint16_t>(rec.o_Pos.i_Col);
  const uint16_t n = LenOf(rec);
  const std::string held(row.GetText() + col, n);
  row.Overwrite(col, rec.o_Text.GetStr());
  rec.o_Text.Assign(held.data(), n);
  o_UpdList.Add(engine::kUpdRepaint, rec.o_Pos, {rec.o_Pos.u_Seg, static_cast<int16_t>(col + n)});
  SetModified();
  out = rec.o_Pos;
}

bool ct_TxtEdit::ReplayUndo(ct_UndoRec& rec, ct_TextPos& out) {
  switch (rec.u_Kind) {
    case engine::kUndoInserted: {
      const ct_TextPos start = InsertedStart(*this, rec.o_Pos);
      Delete(start, Advance(start, LenOf(rec)), 1);
      out = start;
      return false;
    }
    case engine::kUndoDeleted:
      Insert(rec.o_Pos, rec.o_Text.GetStr(), LenOf(rec), 1, 1);
      out = Advance(rec.o_Pos, LenOf(rec));
      return false;
    case engine::kUndoMarkInserted:
      RemoveSegMarkAs(rec.o_Pos.u_Seg, 1, false);
      out = rec.o_Pos;
      return true;
    case engine::kUndoMarkRemoved:
      // The marker comes back with its segment's number.
      InsertSegMarkAs(rec.o_Pos, 1, rec.o_Text.GetStr(), std::to_string(rec.o_Pos.u_Seg).c_str(), false);
      out = rec.o_Pos;
      return true;
    default:
      ReplayOverwrite(rec, out);
      return false;
  }
}

bool ct_TxtEdit::ReplayRedo(ct_UndoRec& rec, ct_TextPos& out) {
  switch (rec.u_Kind) {
    case engine::kUndoInserted: {
      const ct_TextPos start = InsertedStart(*this, rec.o_Pos);
      Insert(start, rec.o_Text.GetStr(), LenOf(rec), 1, 1);
      out = Advance(start, LenOf(rec));
      return false;
    }
    case engine::kUndoDeleted:
      Delete(rec.o_Pos, Advance(rec.o_Pos, LenOf(rec)), 1);
      out = rec.o_Pos;
      return false;
    case engine::kUndoMarkInserted:
      // The record keeps the marker's state characters, so the split-off
      // segment gets its state back.
      InsertSegMarkAs(rec.o_Pos, 1, rec.o_Text.GetStr(), "1", false);
      out = rec.o_Pos;
      return true;
    case engine::kUndoMarkRemoved:
      RemoveSegMarkAs(rec.o_Pos.u_Seg, 1, false);
      out = rec.o_Pos;
      return true;
    default:
      ReplayOverwrite(rec, out);
      return false;
  }
}

int16_t ct_TxtEdit::Undo(ct_TextPos& out) {
  if (!o_Undo.CanUndo()) return engine::kReplayNothing;
  // A command still recording is complete once it is undone.
  o_Undo.CloseGroup();
  bool structure = false;
  for (ct_UndoRec* rec = o_Undo.PrevRecord(); rec != nullptr; rec = o_Undo.PrevRecord())
    structure |= ReplayUndo(*rec, out);
  if (o_Undo.AtOrigin()) u_Modified = u_ModifiedSinceAutosave = 0;
  return structure ? engine::kReplayStructure : engine::kReplayChars;
}

int16_t ct_TxtEdit::Redo(ct_TextPos& out) {
  o_Undo.CloseGroup();
  if (!o_Undo.CanRedo()) return engine::kReplayNothing;
  bool structure = false;
  for (ct_UndoRec* rec = o_Undo.NextRecord(); rec != nullptr; rec = o_Undo.NextRecord())
    structure |= ReplayRedo(*rec, out);
  return structure ? engine::kReplayStructure : engine::kReplayChars;
}
