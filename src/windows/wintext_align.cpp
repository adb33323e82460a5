// Segment access for the alignment: the run reads the window's current text
// and changes it only through these members, each change one edit of the
// text engine (undo group, marks, update list), repainted by the window.
#include <algorithm>
#include <string>

#include "engine/openforedit.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "windows/wintext.h"

namespace {

ct_TextPos At(uint32_t seg) { return ct_TextPos{static_cast<uint16_t>(seg), 0}; }

// One buffer for the whole program, as the caller copies before the next call.
std::string& TextBuffer() {
  static std::string buffer;
  return buffer;
}
std::string& RecordBuffer() {
  static std::string buffer;
  return buffer;
}
std::string& ExtensionBuffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

void ct_WinText::AddAlignResponses(std::vector<TResponseEntry>&) {}

uint16_t ct_WinText::CurrentSegmentNumber() const {
  if (o_Block.u_State == engine::kSelRange)
    return std::max(o_Block.o_Anchor.GetTextPos().u_Seg, o_Block.o_End.GetTextPos().u_Seg);
  return o_Cursor.GetTextPos().u_Seg;
}

uint16_t ct_WinText::SelectedSegmentNumbers(uint16_t* out, uint16_t max) const {
  if (max == 0) return 0;
  if (o_Block.u_State != engine::kSelRange) {
    out[0] = o_Cursor.GetTextPos().u_Seg;
    return 1;
  }
  const uint16_t a = o_Block.o_Anchor.GetTextPos().u_Seg, b = o_Block.o_End.GetTextPos().u_Seg;
  uint16_t n = 0;
  for (uint32_t s = std::min(a, b); s <= std::max(a, b) && n < max; ++s) out[n++] = static_cast<uint16_t>(s);
  return n;
}

uint16_t ct_WinText::SegmentCount() const { return CursorText()->GetSegCount(); }

const char* ct_WinText::SegmentRecord(uint16_t n) {
  std::string& buffer = RecordBuffer();
  buffer.clear();
  if (n == 0 || n >= SegmentCount()) return nullptr;
  const ct_Row& row = CursorText()->GetRow(n);
  buffer.assign(row.GetText(), row.GetLen());
  return buffer.c_str();
}

const char* ct_WinText::SegmentText(uint16_t n) {
  std::string& buffer = TextBuffer();
  buffer.clear();
  if (n == 0 || n >= SegmentCount()) return nullptr;
  const ct_Row& row = CursorText()->GetRow(n);
  for (uint16_t c = 0; c < row.GetLen(); ++c)
    if ((row.GetAttr(c) & (engine::kAttrMarker | engine::kAttrTag)) == 0) buffer += row.GetText()[c];
  return buffer.c_str();
}

void ct_WinText::SelectSegments(uint16_t a, uint16_t b) {
  const uint16_t count = SegmentCount();
  if (b >= count) b = static_cast<uint16_t>(count - 1);  // the last segment is never offered
  if (b < a || a == 0) {
    ClearBlock(1);
    UpdateAfterCommand(0);
    return;
  }
  u_Marking = 0;  // the cursor's moves below are not the user's marking
  o_Cursor.SetPos(At(a));
  ct_ViewTP from(o_View);
  from.Assign(o_Cursor);
  o_Cursor.SetPos(At(b));
  SegmentEnd(0);
  // Marked as a key marks: in the keyboard modes where marking stays on,
  // the block goes on following the cursor.
  SetBlock(from, o_Cursor, 1);
  PlaceViewAroundCursor();
  UpdateAfterCommand(0);
  CursorMoved();
}

// After an edit: the undo group closed and the change shown; a window not
// painted yet only closes the group.
static void EditDone(ct_WinText& w, ct_TxtRows& text) {
  if (w.u_UpdateState == wintext::kUpdateNormal) {
    w.UpdateAfterCommand(0);
  } else {
    text.EndEditStep();
  }
}

void ct_WinText::JoinSegmentAt(uint16_t n) {
  ct_TxtRows& text = *CursorText();
  KB_REQUIRE(n >= 1 && n < text.GetSegCount(), kb::mod::WinText3, 117);
  {
    ct_OpenForEdit open(text);
    text.RemoveSegMark(n, 0);
  }
  EditDone(*this, text);
}

void ct_WinText::SplitSegmentAt(uint16_t n) {
  ct_TxtRows& text = *CursorText();
  KB_REQUIRE(n >= 1 && n < text.GetSegCount(), kb::mod::WinText3, 190);
  {
    ct_OpenForEdit open(text);
    text.InsertSegMark(At(n), 0, nullptr);
  }
  EditDone(*this, text);
}

void ct_WinText::DeleteSegment(uint16_t n) {
  ct_TxtRows& text = *CursorText();
  if (n == 0 || n >= text.GetSegCount()) return;
  {
    ct_OpenForEdit open(text);
    text.Delete(At(n), At(n + 1u), 0);
    text.RenumberSegMarks(n);
  }
  EditDone(*this, text);
}

void ct_WinText::MoveSegment(uint16_t a, uint16_t b) {
  ct_TxtRows& text = *CursorText();
  KB_REQUIRE(a >= 1 && a < text.GetSegCount(), kb::mod::WinText3, 158);
  // A place that is no segment of the text moves nothing; the front of the
  // last segment is a place.
  const uint32_t before = static_cast<uint32_t>(b) + 1;
  if (before > text.GetSegCount()) return;
  if (before == a || before == a + 1u) return;  // already there
  o_Block.Clear();
  uint32_t at = 0;
  {
    ct_OpenForEdit open(text);
    const ct_Row& row = text.GetRow(a);
    const std::string moved(row.GetText(), row.GetLen());
    text.Delete(At(a), At(a + 1u), 0);
    at = a < before ? before - 1 : before;
    text.Insert(At(at), moved.data(), static_cast<uint16_t>(moved.size()), 1, 0);
    text.RenumberSegMarks(static_cast<uint16_t>(std::min<uint32_t>(a, at)));
  }
  o_Cursor.SetPos(At(at));
  EditDone(*this, text);
}

const char* ct_WinText::TextFileExtension() const {
  std::string& buffer = ExtensionBuffer();
  const ct_FileName::Text ext = CursorText()->o_Name.GetExt();
  buffer.assign(ext.GetLen() != 0 ? ext.GetStr() : "", ext.GetLen());
  return buffer.c_str();
}
