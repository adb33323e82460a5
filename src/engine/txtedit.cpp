/*
 * Carries out the edits on a text: inserting, deleting, changing case, setting attributes and
 * replacing a segment's text. An edit that moves characters changes the row first, then brings the
 * held positions along, then parses the segment again, as that parse may split or join rows.
 * Temporary marks carry positions across these steps, so that update ranges and undo records name
 * places in the text as it stands afterwards. Changes are queued in o_UpdList and, while
 * recording, in o_Undo; EndEditStep closes the undo group and hands the updates on. A replay skips
 * the protection and recording steps and restores characters exactly.
 */
#include "engine/txtedit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"

using engine::kAltLanguage;
using engine::kAttrFirst;
using engine::kAttrMarker;
using engine::kRowMaxLen;

namespace {

int16_t Col(int value) { return static_cast<int16_t>(value); }

}  // namespace

// Gives the half-open column range [first, end) that from..to covers in segment s. For (2, 5) to
// (4, 3), segment 2 yields 5 to its length, segment 3 its whole row and segment 4 columns 0 to 3.
// With to at column 0 the last range is empty, so callers test first against end.
void ct_TxtEdit::StretchOf(uint16_t s, ct_TextPos from, ct_TextPos to, uint16_t& first,
                           uint16_t& end) const {
  first = s == from.u_Seg ? static_cast<uint16_t>(from.i_Col) : 0;
  end = s == to.u_Seg ? static_cast<uint16_t>(to.i_Col) : o_Rows[s].GetLen();
}

// Returns 0 when the position is protected or the text does not fit, with the rows unchanged. A
// replay is not held to the protection, and where a row would grow beyond the limit it goes
// through InsertSplitting instead of being refused.
int16_t ct_TxtEdit::Insert(ct_TextPos pos, const char* chars, uint16_t count, int16_t update,
                           int16_t replay) {
  KB_REQUIRE(IsValidPos(pos), kb::mod::TxtEdit, 32);
  if (!replay && IsProtected(pos)) return 0;
  const uint16_t s = pos.u_Seg;
  const char* text = o_Rows[s].GetText();
  // Nothing goes between a 0x1C and the character it prefixes. A replay puts
  // the characters back exactly where they were, and the reader goes on
  // behind what it read, a 0x1C included.
  const bool afterPrefix = !replay && pos.i_Col > 0 && text[pos.i_Col - 1] == kAltLanguage;
  // With a 0x1C in column 4 and pos at column 5, the characters go in at column 4, in front of the
  // pair.
  const ct_TextPos at{s, Col(afterPrefix ? pos.i_Col - 1 : pos.i_Col)};
  const uint32_t newLen = uint32_t{o_Rows[s].GetLen()} + count;
  if (newLen > kRowMaxLen && !replay) return 0;
  // The characters may lie in a row this edit moves.
  const std::string copy = count != 0 ? std::string(chars, count) : std::string();
  // Set before the edit so that it follows the moves and the parse; afterwards it supplies the end
  // of the layout update, which could not be computed from count once rows have split or joined.
  const uint16_t mark = AddTempMark(at);
  if (newLen > kRowMaxLen) {
    if (!InsertSplitting(at, copy.data(), count)) {
      ReleaseTempMark(mark);
      return 0;
    }
  } else {
    o_Rows[s].Insert(static_cast<uint16_t>(at.i_Col), copy.data(), count);
    AdjustMarks(at, count, engine::kMarkInsert);
    Reparse(s);
  }
  if (update) {
    o_UpdList.Add(engine::kUpdLayout, at, o_Marks[mark]);
    SetModified();
  }
  if (!replay && Recording()) {
    // An insertion is recorded by the position of the character in front of it. At the very start
    // there is none, and Retreat would stop at (1, 0), the same answer it gives for an insertion
    // at (1, 1); (0, 0) keeps the two apart.
    const ct_TextPos before = at == ct_TextPos{1, 0} ? ct_TextPos{0, 0} : Retreat(at, 1);
    o_Undo.AddRecord(before, copy.data(), count, engine::kUndoInserted);
  }
  ReleaseTempMark(mark);
  return 1;
}

void ct_TxtEdit::SplitForInsert(ct_TextPos at) {
  // A split at (1, 0) would carry the pinned start of the first display
  // line into segment 2; an insertion there leaves it where it is.
  uint16_t pinned = 0;
  // Counts the leading display-line starts that stand at (1, 0), so the same entries can be put
  // back after the split.
  if (at == ct_TextPos{1, 0})
    while (pinned < o_LineStarts.GetLen() && o_LineStarts[static_cast<uint16_t>(pinned + 1)].tp_Start == at) ++pinned;
  SplitRow(at.u_Seg, static_cast<uint16_t>(at.i_Col));
  for (uint16_t i = 1; i <= pinned; ++i) o_LineStarts[i].tp_Start = at;
}

// Splits the row at the insertion point so that only the head and the new characters must fit into
// one row. The length test comes before the split, so a refusal leaves the text as it was.
int16_t ct_TxtEdit::InsertSplitting(ct_TextPos at, const char* chars, uint16_t count) {
  const uint16_t s = at.u_Seg;
  const auto col = static_cast<uint16_t>(at.i_Col);
  if (uint32_t{col} + count > kRowMaxLen) return 0;
  SplitForInsert(at);
  // The split-off rest is a row of its own until the parse joins it again.
  Reparse(static_cast<uint16_t>(s + 1));
  o_Rows[s].Insert(col, chars, count);
  AdjustMarks(at, count, engine::kMarkInsert);
  Reparse(s);
  return 1;
}

// Works out in advance how long the row would be that joins the kept head to the next surviving
// text. From (2, 10) to (5, 4), with nothing hidden and 30 characters in segment 5, that is 10 +
// 26 = 36.
bool ct_TxtEdit::DeleteJoinTooLong(ct_TextPos from, ct_TextPos to) const {
  // Only a segment that keeps a head and loses its marker joins.
  if (from.u_Seg >= to.u_Seg || from.i_Col == 0 || IsSegHidden(from.u_Seg)) return false;
  // Delete passes over hidden segments, so the first one after from survives whole and is what the
  // head would meet; without one, the search ends on to's segment, which loses its first to.i_Col
  // characters.
  uint16_t s = static_cast<uint16_t>(from.u_Seg + 1);
  while (s < to.u_Seg && !IsSegHidden(s)) ++s;
  const uint16_t len = o_Rows[s].GetLen();
  const uint16_t kept = s == to.u_Seg && !IsSegHidden(s) ? static_cast<uint16_t>(len - to.i_Col) : len;
  return uint32_t{static_cast<uint16_t>(from.i_Col)} + kept > kRowMaxLen;
}

// The mark stands behind the stretch: in the next segment when the stretch
// runs to the row's end, as a join would otherwise send it to column 0. The
// edit carries it to where the characters stood.
void ct_TxtEdit::DeleteStretch(uint16_t s, uint16_t first, uint16_t end, uint16_t mark) {
  ct_Row& row = o_Rows[s];
  const bool toEnd = end == row.GetLen();
  if (mark) o_Marks[mark] = toEnd ? ct_TextPos{static_cast<uint16_t>(s + 1), 0} : ct_TextPos{s, Col(end)};
  // Copied before the deletion because the record is written after it, when the mark has reached
  // its final place and the row may be gone.
  const std::string removed(row.GetText() + first, end - first);
  const bool wholeRow = first == 0 && toEnd && u_MarkerFilter == kAttrMarker && u_TagFilter == engine::kAttrTag;
  if (wholeRow) {
    DeleteRow(s);
  } else {
    row.Delete(first, static_cast<uint16_t>(end - first));
    AdjustMarks({s, Col(first)}, static_cast<uint16_t>(end - first), engine::kMarkDelete);
    Reparse(s);
  }
  // Mark 0 means that nothing is being recorded.
  if (mark) o_Undo.AddRecord(o_Marks[mark], removed.data(), static_cast<uint16_t>(removed.size()), engine::kUndoDeleted);
}

// Returns 0 only for a refusal; an empty range counts as done. Hidden segments inside the range
// keep their characters, and so do characters that a filter hides.
int16_t ct_TxtEdit::Delete(ct_TextPos from, ct_TextPos to, int16_t replay) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 83);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 84);
  if (!replay && HasProtected(from, to)) return 0;
  // A range that ends where it starts, or before, holds no characters.
  if (to <= from) return 1;
  // A deletion never separates a 0x1C from its character. A replay's range
  // is exactly what its record holds, which may be a 0x1C alone.
  if (!replay) {
    // With a 0x1C in column 3 and its character in column 4, a start at column 4 moves to 3 and
    // takes the pair, while an end at column 4 moves to 3 and leaves the pair. A range holding
    // just the 0x1C becomes empty.
    if (from.i_Col > 0 && GetPrevChar(from) == kAltLanguage) --from.i_Col;
    if (to.i_Col > 0 && GetPrevChar(to) == kAltLanguage) --to.i_Col;
    if (to <= from) return 1;
  }
  PushFilters();
  // Read after PushFilters, which opens a partly showing filter to its whole kind. It is true when
  // both markers and tags are shown, so no character has to be spared. Each return from here on
  // must pop the filters again.
  const bool whole = u_MarkerFilter == kAttrMarker && u_TagFilter == engine::kAttrTag;
  if (!replay && whole && DeleteJoinTooLong(from, to)) {
    PopFilters();
    return 0;
  }
  // Queued before any character goes, while both ends still name places in the old text.
  o_UpdList.Add(engine::kUpdDeleted, Retreat(from, 1), to);
  const uint16_t mark = !replay && Recording() ? AddTempMark(to) : 0;
  // Runs from the last segment to the first, so that rows removed or joined on the way do not
  // renumber the segments still to be handled.
  for (uint16_t s = to.u_Seg; s >= from.u_Seg && s != 0; --s) {
    if (IsSegHidden(s)) continue;
    uint16_t first = 0, end = 0;
    StretchOf(s, from, to, first, end);
    if (first >= end) continue;
    if (whole) {
      DeleteStretch(s, first, end, mark);
      continue;
    }
    // Only the visible characters go, run by run from the stretch's end.
    while (end > first) {
      // Fetched anew for each run, as the previous deletion changed and parsed the row. With
      // columns 0, 1 and 4 visible and 2 and 3 hidden, column 4 goes first, then columns 0 to 1;
      // going leftwards keeps the remaining columns valid.
      const uint8_t* attrs = o_Rows[s].GetAttrs();
      while (end > first && !IsVisibleAttr(attrs[end - 1])) --end;
      uint16_t runStart = end;
      while (runStart > first && IsVisibleAttr(attrs[runStart - 1])) --runStart;
      if (runStart < end) DeleteStretch(s, runStart, end, mark);
      end = runStart;
    }
  }
  if (mark) ReleaseTempMark(mark);
  SetModified();
  PopFilters();
  return 1;
}

// Removes one whole character, including its 0x1C prefix and its trail byte. Unlike IsProtected,
// it makes no exception for the first character of a marker or match.
int16_t ct_TxtEdit::DeleteChar(ct_TextPos pos) {
  KB_REQUIRE(IsValidPos(pos), kb::mod::TxtEdit, 230);
  if ((GetAttr(pos) & u_ProtectedMask) != 0 || u_ReadOnly) return 0;
  const uint16_t s = pos.u_Seg;
  const ct_Row& row = o_Rows[s];
  const auto c = static_cast<uint16_t>(pos.i_Col);
  // The last character of the text must stay.
  if (s == GetSegCount() && c == row.GetLen() - 1) return 0;
  const char* text = row.GetText();
  const bool alt = c > 0 && text[c - 1] == kAltLanguage;
  // A prefixed character in column 5 gives start 4 and count 2, or 3 if it also has a trail byte.
  // The prefix selects the alternative script for the lead-byte test.
  const uint16_t start = alt ? static_cast<uint16_t>(c - 1) : c;
  uint16_t count = static_cast<uint16_t>(c - start + 1);
  const int16_t script = alt ? i_AltScript : i_MainScript;
  // The text's final line feed is no trail byte: it never goes.
  const bool trailIsFinalLf = s == GetSegCount() && c + 2 == row.GetLen();
  if (script > 0 && IsDBCSLeadByte(text[c], script) && c + 1 < row.GetLen() && !trailIsFinalLf) ++count;
  const std::string removed(text + start, count);
  const ct_TextPos at{s, Col(start)};
  // These two marks enclose the gap and follow the parse, so the update queued afterwards fits the
  // new rows.
  const uint16_t before = AddTempMark(Retreat(at, 1));
  const uint16_t after = AddTempMark({s, Col(start + count)});
  o_Rows[s].Delete(start, count);
  AdjustMarks(at, count, engine::kMarkDelete);
  Reparse(s);
  o_UpdList.Add(engine::kUpdDeleted, o_Marks[before], o_Marks[after]);
  if (Recording()) o_Undo.AddRecord(at, removed.data(), count, engine::kUndoDeleted);
  ReleaseTempMark(before);
  ReleaseTempMark(after);
  SetModified();
  return 1;
}

// The record keeps what the stretch held, so undo and redo can swap it back.
int16_t ct_TxtEdit::ChangeCase(ct_TextPos from, ct_TextPos to, bool upper) {
  if (HasProtected(from, to)) return 0;
  const auto convert = [upper](char c, int script) { return upper ? ToDBCSUpper(c, script) : ToDBCSLower(c, script); };
  // The test against 0 ends the loop should s wrap around after segment 65,535.
  for (uint16_t s = from.u_Seg; s <= to.u_Seg && s != 0; ++s) {
    if (IsSegHidden(s)) continue;
    uint16_t first = 0, end = 0;
    StretchOf(s, from, to, first, end);
    if (first >= end) continue;
    // Characters are overwritten in place and the length stays the same, so no held position has
    // to move.
    char* text = o_Rows[s].GetText();
    const std::string before(text + first, end - first);
    for (uint16_t col = first; col < end; ++col) {
      int script = i_MainScript;
      if (text[col] == kAltLanguage && col + 1 < end) {
        ++col;
        text[col] = convert(text[col], i_AltScript);
        script = i_AltScript;
      }
      // A trail byte is no character of its own.
      const bool pair = script > 0 && IsDBCSLeadByte(text[col], script) && col + 1 < end;
      text[col] = convert(text[col], i_MainScript);
      if (pair) ++col;
    }
    // A stretch that came out unchanged gets no record; otherwise there is one record per segment.
    if (Recording() && before.compare(0, before.size(), text + first, end - first) != 0)
      o_Undo.AddRecord({s, Col(first)}, before.data(), static_cast<uint16_t>(before.size()), engine::kUndoOverwritten);
  }
  o_UpdList.Add(engine::kUpdRepaint, from, to);
  SetModified();
  return 1;
}

// Returns 0 when the range holds a protected visible character or the text is read-only, and 1
// otherwise, even if no letter changed.
int16_t ct_TxtEdit::ToUpper(ct_TextPos from, ct_TextPos to) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 288);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 289);
  return ChangeCase(from, to, true);
}

int16_t ct_TxtEdit::ToLower(ct_TextPos from, ct_TextPos to) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 330);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 331);
  return ChangeCase(from, to, false);
}

// Like ClearAttr and FillAttr, this touches attributes only: it checks no protection, includes
// hidden segments, writes no undo record and does not call SetModified.
void ct_TxtEdit::SetAttr(ct_TextPos from, ct_TextPos to, uint8_t bits, int16_t first) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 374);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 375);
  if (first) o_Rows[from.u_Seg].SetAttr(static_cast<uint16_t>(from.i_Col), 1, kAttrFirst, 0);
  for (uint16_t s = from.u_Seg; s <= to.u_Seg; ++s) {
    uint16_t col = 0, end = 0;
    StretchOf(s, from, to, col, end);
    if (col < end) o_Rows[s].SetAttr(col, static_cast<uint16_t>(end - col), bits, 0);
  }
  o_UpdList.Add(engine::kUpdRepaint, from, to);
}

void ct_TxtEdit::ClearAttr(ct_TextPos from, ct_TextPos to, uint8_t bits, int16_t hitsOnly) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 404);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 405);
  for (uint16_t s = from.u_Seg; s <= to.u_Seg; ++s) {
    ct_Row& row = o_Rows[s];
    // The searched flag goes from each row in the range, but only rows flagged as having hits need
    // their attributes cleared. Both flags apply to the whole row, even if the range covers just a
    // part.
    if (hitsOnly) {
      row.u_Flags &= static_cast<uint16_t>(~engine::kRowSearched);
      if ((row.u_Flags & engine::kRowHasHits) == 0) continue;
      row.u_Flags &= static_cast<uint16_t>(~engine::kRowHasHits);
    }
    uint16_t col = 0, end = 0;
    StretchOf(s, from, to, col, end);
    if (col >= end) continue;
    row.ClearAttr(col, static_cast<uint16_t>(end - col), bits);
    row.ClearAttrValue(col, static_cast<uint16_t>(end - col), kAttrFirst);
  }
  o_UpdList.Add(engine::kUpdRepaint, from, to);
}

void ct_TxtEdit::FillAttr(ct_TextPos from, ct_TextPos to, uint8_t value, int16_t first) {
  KB_REQUIRE(IsValidPos(from), kb::mod::TxtEdit, 444);
  KB_REQUIRE(IsValidPos(to), kb::mod::TxtEdit, 445);
  for (uint16_t s = from.u_Seg; s <= to.u_Seg; ++s) {
    uint16_t col = 0, end = 0;
    StretchOf(s, from, to, col, end);
    if (col < end) o_Rows[s].FillAttr(col, static_cast<uint16_t>(end - col), value);
  }
  // Set after the fill, which writes value over the first column too.
  if (first) o_Rows[from.u_Seg].SetAttr(static_cast<uint16_t>(from.i_Col), 1, kAttrFirst, 0);
  o_UpdList.Add(engine::kUpdRepaint, from, to);
}

// Pulls marks, display-line starts and bookmarks in segment s back onto its last character. In a
// row of 8 characters a column of 12 becomes 7, while 3 stays.
void ct_TxtEdit::ClampMarksToSeg(uint16_t s) {
  const auto last = Col(o_Rows[s].GetLen() - 1);
  const auto clamp = [s, last](ct_TextPos& q) {
    if (q.u_Seg == s && q.i_Col > last) q.i_Col = last;
  };
  for (auto h = o_Marks.First(); h != 0; h = o_Marks.Next(h)) clamp(o_Marks[h]);
  // Wider indexes: a full array's last entry is number 65,535.
  for (unsigned i = 1; i <= o_LineStarts.GetLen(); ++i) clamp(o_LineStarts[static_cast<uint16_t>(i)].tp_Start);
  for (unsigned i = 1; i <= o_Bookmarks.GetLen(); ++i) clamp(o_Bookmarks[static_cast<uint16_t>(i)]);
}

// Exchanges the text in front of the marker and keeps the marker itself. Returns 0, with nothing
// changed, for the final segment or when the new text and the marker exceed the row limit.
int16_t ct_TxtEdit::ReplaceSegText(uint16_t s, const char* newText) {
  ct_Row& row = o_Rows[s];
  if (s == GetSegCount()) return 0;
  const uint8_t* attrs = row.GetAttrs();
  // The marker is the run of marker attributes at the row's end, as the last parse left them.
  uint16_t markerStart = row.GetLen();
  while (markerStart > 0 && (attrs[markerStart - 1] & kAttrMarker)) --markerStart;
  const uint16_t markerLen = static_cast<uint16_t>(row.GetLen() - markerStart);
  // A null newText counts as empty, so the segment is left with its marker alone.
  const std::size_t n = newText ? std::strlen(newText) : 0;
  if (n + markerLen > kRowMaxLen) return 0;
  if (markerStart > 0) {
    // Recorded before the deletion, since the characters are read straight from the row.
    if (Recording()) o_Undo.AddRecord({s, 0}, row.GetText(), markerStart, engine::kUndoDeleted);
    row.Delete(0, markerStart);
  }
  const auto count = static_cast<uint16_t>(n);
  if (count != 0) {
    if (Recording()) {
      const ct_TextPos before = s == 1 ? ct_TextPos{0, 0} : Retreat({s, 0}, 1);
      o_Undo.AddRecord(before, newText, count, engine::kUndoInserted);
    }
    row.Insert(0, newText, count);
  }
  // The state characters go back to the number's last digit; a marker
  // without digits keeps its characters, which are all it has.
  const char* text = row.GetText();
  int lastDigit = -1;
  // The marker now starts at column count; its first and last characters are left out of the
  // search.
  for (int col = count + 1; col < row.GetLen() - 1; ++col)
    if (text[col] >= '0' && text[col] <= '9') lastDigit = col;
  if (lastDigit >= 0) {
    // Removes the character before the marker's last one until a digit stands there. In a
    // 6-character row with the last digit in column 2, columns 4 and 3 go and 4 characters remain.
    while (row.GetLen() - 2 > lastDigit) {
      const auto col = static_cast<uint16_t>(row.GetLen() - 2);
      if (Recording()) o_Undo.AddRecord({s, Col(col)}, row.GetText() + col, 1, engine::kUndoDeleted);
      row.Delete(col, 1);
    }
  }
  // The row was changed above without AdjustMarks, so positions may lie beyond its new end; they
  // must be back inside before the parse.
  ClampMarksToSeg(s);
  Reparse(s);
  SetModified();
  o_UpdList.Add(engine::kUpdLayout, {s, 0}, {static_cast<uint16_t>(s + 1), 0});
  return 1;
}

void ct_TxtEdit::NotifySegChanged(uint16_t s) {
  o_UpdList.Add(engine::kUpdRepaint, {s, 0}, {static_cast<uint16_t>(s + 1), 0});
}

// Records written since the previous close form one undo group, so an edit with several records
// ends as one step. Updates are handed on only now, when the rows are in their final state.
void ct_TxtEdit::EndEditStep() {
  o_Undo.CloseGroup();
  FlushUpdates();
}
