/*
 * Carries out the alignment's segment operations on a text of the engine. Two marks in the text
 * hold the cursor and the anchor, and b_Block tells whether they span a selection. Valid segments
 * run from 1 to SegmentCount() - 1. Each edit opens the text through ct_OpenForEdit and closes its
 * undo group with EndEditStep before that object goes out of scope.
 */
#include "align/txtaccess.h"

#include <algorithm>
#include <utility>

#include "engine/openforedit.h"
#include "engine/rowitems.h"
#include "engine/textmark.h"
#include "engine/txtedit.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

ct_TextPos At(uint32_t seg) { return ct_TextPos{static_cast<uint16_t>(seg), 0}; }

}  // namespace

ct_TxtEditAccess::ct_TxtEditAccess(ct_TxtEdit& text, std::string extension)
    : r_Text(text), s_Extension(std::move(extension)) {
  u_Cursor = SetTextMark(r_Text.o_Marks, 0, At(1));
  u_Anchor = SetTextMark(r_Text.o_Marks, 0, At(1));
}

ct_TxtEditAccess::~ct_TxtEditAccess() {
  r_Text.o_Marks.Delete(u_Anchor);
  r_Text.o_Marks.Delete(u_Cursor);
}

uint16_t ct_TxtEditAccess::CursorSeg() const { return r_Text.o_Marks[u_Cursor].u_Seg; }
uint16_t ct_TxtEditAccess::AnchorSeg() const { return r_Text.o_Marks[u_Anchor].u_Seg; }

uint16_t ct_TxtEditAccess::CurrentSegmentNumber() const {
  // With a block the higher end counts, whichever of the two marks holds it.
  return b_Block ? std::max(CursorSeg(), AnchorSeg()) : CursorSeg();
}

uint16_t ct_TxtEditAccess::SelectedSegmentNumbers(uint16_t* out, uint16_t max) const {
  if (max == 0) return 0;
  if (!b_Block) {
    out[0] = CursorSeg();
    return 1;
  }
  uint16_t n = 0;
  // The 32-bit counter cannot wrap at 65535. Marks on 5 and 3 with max 2 give 3 and 4.
  for (uint32_t s = std::min(CursorSeg(), AnchorSeg()); s <= std::max(CursorSeg(), AnchorSeg()) && n < max; ++s)
    out[n++] = static_cast<uint16_t>(s);
  return n;
}

uint16_t ct_TxtEditAccess::SegmentCount() const { return r_Text.GetSegCount(); }

const char* ct_TxtEditAccess::SegmentRecord(uint16_t n) {
  if (n == 0 || n >= SegmentCount()) return nullptr;
  const ct_Row& row = r_Text.GetRow(n);
  // Both SegmentRecord and SegmentText fill s_Buffer, so a returned pointer holds only until the
  // next call of either.
  s_Buffer.assign(row.GetText(), row.GetLen());
  return s_Buffer.c_str();
}

const char* ct_TxtEditAccess::SegmentText(uint16_t n) {
  if (n == 0 || n >= SegmentCount()) return nullptr;
  const ct_Row& row = r_Text.GetRow(n);
  s_Buffer.clear();
  for (uint16_t c = 0; c < row.GetLen(); ++c)
    if ((row.GetAttr(c) & (engine::kAttrMarker | engine::kAttrTag)) == 0) s_Buffer += row.GetText()[c];
  return s_Buffer.c_str();
}

void ct_TxtEditAccess::SelectSegments(uint16_t a, uint16_t b) {
  // A reversed range is the way to drop the block; the marks stay where they are.
  if (b < a) {
    b_Block = false;
    return;
  }
  KB_REQUIRE(a >= 1 && b < SegmentCount(), kb::mod::AlignAccess, 60);
  r_Text.o_Marks[u_Anchor] = At(a);
  r_Text.o_Marks[u_Cursor] = At(b);
  b_Block = true;
}

void ct_TxtEditAccess::PlaceCursor(uint16_t n) {
  r_Text.o_Marks[u_Cursor] = At(n);
  b_Block = false;
}

void ct_TxtEditAccess::JoinSegmentAt(uint16_t n) {
  KB_REQUIRE(n >= 1 && n < SegmentCount(), kb::mod::AlignAccess, 117);
  ct_OpenForEdit open(r_Text);
  r_Text.RemoveSegMark(n, 0);
  r_Text.EndEditStep();
}

void ct_TxtEditAccess::SplitSegmentAt(uint16_t n) {
  KB_REQUIRE(n >= 1 && n < SegmentCount(), kb::mod::AlignAccess, 190);
  ct_OpenForEdit open(r_Text);
  r_Text.InsertSegMark(At(n), 0, nullptr);
  r_Text.EndEditStep();
}

void ct_TxtEditAccess::DeleteSegment(uint16_t n) {
  // An invalid number is ignored here, whereas join, split and move require a valid one.
  if (n == 0 || n >= SegmentCount()) return;
  ct_OpenForEdit open(r_Text);
  r_Text.Delete(At(n), At(n + 1u), 0);
  r_Text.RenumberSegMarks(n);
  r_Text.EndEditStep();
}

void ct_TxtEditAccess::MoveSegment(uint16_t a, uint16_t b) {
  KB_REQUIRE(a >= 1 && a < SegmentCount(), kb::mod::AlignAccess, 158);
  // Segment a goes behind segment b, and b = 0 puts it first. The sum is 32 bits wide, so b =
  // 65535 fails the check below instead of wrapping to 0.
  const uint32_t before = static_cast<uint32_t>(b) + 1;
  KB_REQUIRE(before >= 1 && before <= SegmentCount(), kb::mod::AlignAccess, 159);
  if (before == a || before == a + 1u) return;  // already in that place
  ct_OpenForEdit open(r_Text);
  const ct_Row& row = r_Text.GetRow(a);
  // Copied out first, because the Delete takes the segment from the text before it is inserted
  // again.
  const std::string moved(row.GetText(), row.GetLen());
  r_Text.Delete(At(a), At(a + 1u), 0);
  // Deleting a shifts the later segments down by one. Moving 2 behind 5 gives before = 6 and at =
  // 5; moving 5 behind 2 gives 3 for both.
  const uint32_t at = a < before ? before - 1 : before;
  r_Text.Insert(At(at), moved.data(), static_cast<uint16_t>(moved.size()), 1, 0);
  // Numbers change from the lower of the old and new places onwards.
  r_Text.RenumberSegMarks(std::min<uint16_t>(a, static_cast<uint16_t>(at)));
  r_Text.EndEditStep();
  b_Block = false;
  r_Text.o_Marks[u_Cursor] = At(at);
}
