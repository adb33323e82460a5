// Positions that follow the edits of their text: the list of marks (views,
// cursors, selections, streams, the update list), the display-line starts and
// the bookmarks. After every edit the text moves each held position so it
// keeps pointing at the same character.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "coll/blkstore.h"
#include "coll/dlist.h"
#include "coll/pgarray.h"
#include "engine/linerec.h"
#include "engine/textpos.h"
#include "kelbrin/bin/policy.h"

// Holders keep the 16-bit handle of their entry.
using ct_MarkList = gDLi<ct_TextPos, gBlS<8, BnsBl, uint16_t>>;
// In text order; the first start is always (1, 0) and is pinned there.
using ct_LineStarts = gPAr<ct_LineRec, Bn_Bl>;
// Bookmark n is entry n; an unset one holds (0, 0).
using ct_Bookmarks = gArr<ct_TextPos, Bn_Bl>;

namespace engine {

// The edits a position is adjusted for. Exactly one is passed.
enum : uint16_t {
  kMarkInsert = 1,  // n characters inserted at p
  kMarkDelete = 2,  // n characters deleted from p on
  kMarkSplit = 4,   // segment p.u_Seg split at p.i_Col
  kMarkJoin = 8,    // segment p.u_Seg + 1 joined behind p.i_Col = old length of p.u_Seg
};

}  // namespace engine

// The one adjustment rule, for one held position. pinned: the display-line
// starts, whose (1, 0) never moves. Returns false when q lies before p.
bool AdjustTextPos(ct_TextPos& q, ct_TextPos p, uint16_t n, uint16_t kind, bool pinned);

void AdjustTextMarks(ct_MarkList& marks, ct_TextPos p, uint16_t n, uint16_t kind);
void AdjustTextMarks(ct_LineStarts& lines, ct_TextPos p, uint16_t n, uint16_t kind);
void AdjustTextMarks(ct_Bookmarks& marks, ct_TextPos p, uint16_t n, uint16_t kind);

void ResetTextMarks(ct_MarkList& marks);
void ResetTextMarks(ct_LineStarts& lines);  // keeps each line's word
void ResetTextMarks(ct_Bookmarks& marks);

// Inserts pos after entry k (k = 0: first); a new line start carries 0x8000.
// Returns the new entry (its handle in the list).
uint16_t InsertTextMark(ct_MarkList& marks, uint16_t k, ct_TextPos pos);
uint16_t InsertTextMark(ct_LineStarts& lines, uint16_t k, ct_TextPos pos);
uint16_t InsertTextMark(ct_Bookmarks& marks, uint16_t k, ct_TextPos pos);

// k = 0 appends; otherwise fills the container with empty entries up to k and
// stores pos in entry k. Returns the entry number (a handle for the list).
uint16_t SetTextMark(ct_MarkList& marks, uint16_t k, ct_TextPos pos);
uint16_t SetTextMark(ct_LineStarts& lines, uint16_t k, ct_TextPos pos);
uint16_t SetTextMark(ct_Bookmarks& marks, uint16_t k, ct_TextPos pos);
