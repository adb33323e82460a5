// The edits of the segment structure: a segment marked checked, a marker
// inserted (a split) and a marker removed (a join).
#include <string>
#include <vector>

#include "engine/txtedit.h"

using engine::kAttrRun;
using engine::kRowMaxLen;

namespace {

int16_t Col(int value) { return static_cast<int16_t>(value); }

}  // namespace

int16_t ct_TxtEdit::SetSegStateMark(uint16_t s) {
  ct_Row& row = o_Rows[s];
  if (s == GetSegCount() || u_ReadOnly) return 0;
  const uint16_t state = row.GetState();
  if (state == engine::kStateTranslated || state == engine::kStateChecked) return 0;
  const char open = u_CtrlMode ? engine::kCtrlRunOpen : engine::kRunOpen;
  const char close = u_CtrlMode ? engine::kCtrlRunClose : engine::kRunClose;
  const auto isDelimiter = [&](uint16_t col) {
    const char c = row.GetText()[col];
    return (row.GetAttr(col) & kAttrRun) && (c == open || c == close);
  };
  uint32_t delimiters = 0;
  for (uint16_t col = 0; col < row.GetLen(); ++col) delimiters += isDelimiter(col);
  // The star must fit the row.
  if (row.GetLen() - delimiters + 1 > kRowMaxLen) return 0;
  for (uint16_t col = 0; col < row.GetLen();) {
    if (!isDelimiter(col)) {
      ++col;
      continue;
    }
    const char c = row.GetText()[col];
    row.Delete(col, 1);
    AdjustMarks({s, Col(col)}, 1, engine::kMarkDelete);
    if (Recording()) o_Undo.AddRecord({s, Col(col)}, &c, 1, engine::kUndoDeleted);
  }
  row.Insert(static_cast<uint16_t>(row.GetLen() - 1), "*", 1);
  Reparse(s);
  SetModified();
  if (Recording()) o_Undo.AddRecord({s, Col(o_Rows[s].GetLen() - 3)}, "*", 1, engine::kUndoInserted);
  NotifySegChanged(s);
  return 1;
}

bool ct_TxtEdit::MarkerDigits(uint16_t s, uint16_t& col, uint16_t& count) const {
  int found = 0;
  unsigned len = 0;
  po_MarkerExpr->Search(o_Rows[s].GetText(), found, len, 1);
  if (found < 0) return false;
  const char* text = o_Rows[s].GetText();
  col = static_cast<uint16_t>(found + 1);
  uint16_t end = col;
  while (end < o_Rows[s].GetLen() && text[end] >= '0' && text[end] <= '9') ++end;
  count = static_cast<uint16_t>(end - col);
  return true;
}

void ct_TxtEdit::RenumberRecorded(uint16_t first, int16_t noUndo) {
  if (noUndo || !Recording()) {
    Renumber(first);
    return;
  }
  // Renumbering changes only digits: every marker keeps its segment and the
  // column its number starts at.
  std::vector<std::string> before;
  for (uint16_t s = first; s != 0 && s <= GetSegCount(); ++s) {
    uint16_t col = 0, count = 0;
    before.emplace_back(MarkerDigits(s, col, count) ? std::string(o_Rows[s].GetText() + col, count) : std::string());
  }
  Renumber(first);
  for (uint16_t s = first; s != 0 && s <= GetSegCount(); ++s) {
    uint16_t col = 0, count = 0;
    if (!MarkerDigits(s, col, count)) continue;
    const std::string& old = before[s - first];
    const std::string now(o_Rows[s].GetText() + col, count);
    if (old == now) continue;
    o_Undo.AddRecord({s, Col(col - 1)}, now.data(), count, engine::kUndoInserted);
    o_Undo.AddRecord({s, Col(col + count)}, old.data(), static_cast<uint16_t>(old.size()), engine::kUndoDeleted);
  }
}

void ct_TxtEdit::GiveOwnNumberRecorded(uint16_t s) {
  uint16_t col = 0, count = 0;
  if (!MarkerDigits(s, col, count) || count == 0) return;
  const std::string old(o_Rows[s].GetText() + col, count);
  const std::string own = std::to_string(s);
  if (old == own) return;
  const auto n = static_cast<uint16_t>(own.size());
  // The new digits go in front of the old ones: no step leaves the marker
  // without a number.
  Insert({s, Col(col)}, own.data(), n, 1, 1);
  Delete({s, Col(col + n)}, {s, Col(col + n + count)}, 1);
  o_Undo.AddRecord({s, Col(col - 1)}, own.data(), n, engine::kUndoInserted);
  o_Undo.AddRecord({s, Col(col + n)}, old.data(), count, engine::kUndoDeleted);
}

int16_t ct_TxtEdit::InsertSegMark(ct_TextPos pos, int16_t noUndo, const char* stateChars) {
  InsertSegMarkAs(pos, noUndo, stateChars, "1", true);
  return 1;
}

// The row is split first and the marker then closes the front part, which
// moves every position as an insertion followed by the parse's split would,
// without the row ever holding both halves and the marker at once.
void ct_TxtEdit::InsertSegMarkAs(ct_TextPos pos, int16_t noUndo, const char* stateChars, const char* number,
                                 bool renumber) {
  const uint16_t s = pos.u_Seg;
  static_cast<void>(o_Rows[s]);  // checks the segment number
  std::string marker(1, u_CtrlMode ? engine::kCtrlMarkerOpen : engine::kMarkerOpen);
  marker += number;
  if (stateChars) marker += stateChars;
  marker += u_CtrlMode ? engine::kCtrlMarkerClose : engine::kMarkerClose;
  const auto col = static_cast<uint16_t>(pos.i_Col);
  const auto len = static_cast<uint16_t>(marker.size());
  SplitForInsert(pos);
  o_Rows[s].Insert(col, marker.data(), len);
  AdjustMarks(pos, len, engine::kMarkInsert);
  Reparse(s);
  Reparse(static_cast<uint16_t>(s + 1));
  o_UpdList.Add(engine::kUpdLayout, pos, {static_cast<uint16_t>(s + 1), 0});
  SetModified();
  if (!noUndo && Recording()) o_Undo.AddRecord(pos, stateChars ? stateChars : "", engine::kUndoMarkInserted);
  if (renumber) RenumberRecorded(s, noUndo);
}

int16_t ct_TxtEdit::RemoveSegMark(uint16_t s, int16_t noUndo) { return RemoveSegMarkAs(s, noUndo, true); }

int16_t ct_TxtEdit::RemoveSegMarkAs(uint16_t s, int16_t noUndo, bool renumber) {
  const ct_Row& row = o_Rows[s];
  int found = 0;
  unsigned k = 0;
  po_MarkerExpr->Search(row.GetText(), found, k, 1);
  if (found < 0 || s == GetSegCount()) return 0;
  // A join beyond the row limit would leave the segment without a marker.
  if (uint32_t{row.GetLen()} - k + o_Rows[static_cast<uint16_t>(s + 1)].GetLen() > kRowMaxLen) return 0;
  if (!noUndo && Recording()) {
    GiveOwnNumberRecorded(s);
    po_MarkerExpr->Search(o_Rows[s].GetText(), found, k, 1);
  }
  const auto p = static_cast<uint16_t>(found);
  const std::string marker(o_Rows[s].GetText() + p, k);
  o_Rows[s].Delete(p, static_cast<uint16_t>(k));
  AdjustMarks({s, Col(p)}, static_cast<uint16_t>(k), engine::kMarkDelete);
  Reparse(s);
  const ct_TextPos end = s == GetSegCount() ? ct_TextPos{s, Col(o_Rows[s].GetLen() - 1)}
                                            : ct_TextPos{static_cast<uint16_t>(s + 1), 0};
  o_UpdList.Add(engine::kUpdDeleted, {s, Col(p)}, end);
  SetModified();
  if (!noUndo && Recording()) {
    // The state characters: neither delimiter nor the number's digits.
    std::size_t from = 1;
    while (from < marker.size() - 1 && marker[from] >= '0' && marker[from] <= '9') ++from;
    const std::string state = k >= 2 && from < marker.size() - 1 ? marker.substr(from, marker.size() - 1 - from) : "";
    o_Undo.AddRecord({s, Col(p)}, state.c_str(), engine::kUndoMarkRemoved);
  }
  if (renumber) RenumberRecorded(s, noUndo);
  return 1;
}
