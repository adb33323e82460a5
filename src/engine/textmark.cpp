/*
 * Moves stored positions along with an edit of their text, and inserts, sets or resets entries in
 * the three kinds of container that hold them. One function works out the new place of a single
 * position; the container versions walk their entries and apply it. Line starts are sorted, which
 * allows an early stop, while marks and bookmarks may lie in any order and are walked in full.
 */
#include "engine/textmark.h"

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

using engine::kMarkDelete;
using engine::kMarkInsert;
using engine::kMarkJoin;
using engine::kMarkSplit;

namespace {

constexpr ct_TextPos kTextStart{1, 0};

int16_t Col(int value) { return static_cast<int16_t>(value); }

}  // namespace

bool AdjustTextPos(ct_TextPos& q, ct_TextPos p, uint16_t n, uint16_t kind, bool pinned) {
  const uint16_t s = p.u_Seg;
  const int c = p.i_Col;
  // Text in front of p is untouched by the edit; a position exactly at p counts as behind it and
  // is adjusted.
  if (q.u_Seg < s || (q.u_Seg == s && q.i_Col < c)) return false;
  // The first display line starts at (1, 0), whatever lands in front of it.
  const bool fixed = pinned && q == kTextStart;
  if (q.u_Seg == s) {
    switch (kind) {
      case kMarkInsert:
        if (!fixed) q.i_Col = Col(q.i_Col + n);
        break;
      case kMarkDelete:
        // Deleting 3 characters from column 4: column 9 becomes 6, while column 5 falls back to 3,
        // the character in front of the gap.
        if (q.i_Col >= c + n)
          q.i_Col = Col(q.i_Col - n);
        else
          q.i_Col = Col(c == 0 ? 0 : c - 1);  // inside the deleted stretch
        break;
      case kMarkSplit:
        // Split at column 4: column 6 becomes column 2 of the next segment.
        q = {static_cast<uint16_t>(s + 1), Col(q.i_Col - c)};
        break;
      case kMarkJoin:
        q.i_Col = 0;
        break;
      default:
        AssertFail(kb::mod::TextMark, 146);
    }
    return true;
  }
  // A later segment: only segment numbers change.
  if (kind & kMarkJoin) {
    // Joined behind 10 characters, column 3 of the next segment becomes column 13.
    if (q.u_Seg == s + 1) q.i_Col = Col(q.i_Col + c);
    --q.u_Seg;
  } else if (kind & kMarkSplit) {
    // An insertion in front of the first segment shifts a mark from (1, 0) to (2, 0), but the
    // first display line keeps its start.
    if (!fixed) ++q.u_Seg;
  }
  return true;
}

void AdjustTextMarks(ct_MarkList& marks, ct_TextPos p, uint16_t n, uint16_t kind) {
  for (auto h = marks.Last(); h != 0; h = marks.Prev(h)) AdjustTextPos(marks[h], p, n, kind, false);
}

// The line starts are in text order: the walk ends at the first one before p.
void AdjustTextMarks(ct_LineStarts& lines, ct_TextPos p, uint16_t n, uint16_t kind) {
  for (uint16_t i = lines.GetLen(); i != 0; --i)
    if (!AdjustTextPos(lines[i].tp_Start, p, n, kind, true)) break;
}

void AdjustTextMarks(ct_Bookmarks& marks, ct_TextPos p, uint16_t n, uint16_t kind) {
  for (uint16_t i = marks.GetLen(); i != 0; --i) AdjustTextPos(marks[i], p, n, kind, false);
}

void ResetTextMarks(ct_MarkList& marks) {
  for (auto h = marks.First(); h != 0; h = marks.Next(h)) marks[h] = kTextStart;
}

void ResetTextMarks(ct_LineStarts& lines) {
  // A full array holds as many entries as a 16-bit index names.
  for (unsigned i = 1; i <= lines.GetLen(); ++i) lines[static_cast<uint16_t>(i)].tp_Start = kTextStart;
}

void ResetTextMarks(ct_Bookmarks& marks) {
  for (unsigned i = 1; i <= marks.GetLen(); ++i) marks[static_cast<uint16_t>(i)] = kTextStart;
}

uint16_t InsertTextMark(ct_MarkList& marks, uint16_t k, ct_TextPos pos) {
  if (k != 0) return marks.AddAfter(marks.Nth(k), &pos);
  // An empty list has no first entry to insert before, so the new one is appended.
  return marks.GetLen() == 0 ? marks.AddLast(&pos) : marks.AddBefore(marks.First(), &pos);
}

uint16_t InsertTextMark(ct_LineStarts& lines, uint16_t k, ct_TextPos pos) {
  const ct_LineRec line{pos, engine::kLineRepaint};
  return lines.Ins(static_cast<uint16_t>(k + 1u), &line);
}

uint16_t InsertTextMark(ct_Bookmarks& marks, uint16_t k, ct_TextPos pos) {
  return marks.Ins(static_cast<uint16_t>(k + 1u), &pos);
}

uint16_t SetTextMark(ct_MarkList& marks, uint16_t k, ct_TextPos pos) {
  if (k == 0) return marks.AddLast(&pos);
  while (marks.GetLen() < k) marks.AddLast(nullptr);
  const auto h = marks.Nth(k);
  marks[h] = pos;
  return h;
}

uint16_t SetTextMark(ct_LineStarts& lines, uint16_t k, ct_TextPos pos) {
  if (k == 0) {
    const ct_LineRec line{pos, 0};
    return lines.Ins(static_cast<uint16_t>(lines.GetLen() + 1u), &line);
  }
  while (lines.GetLen() < k) lines.Ins(static_cast<uint16_t>(lines.GetLen() + 1u), nullptr);
  lines[k].tp_Start = pos;
  return k;
}

uint16_t SetTextMark(ct_Bookmarks& marks, uint16_t k, ct_TextPos pos) {
  if (k == 0) return marks.AddLast(&pos);
  while (marks.GetLen() < k) marks.AddLast(nullptr);
  marks[k] = pos;
  return k;
}
