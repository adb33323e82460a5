/*
 * Moves a text cursor through the parts of a view. The setters and Go moves end in SetPos, which
 * checks the position against the current part's text, stores it through the base class and has
 * Normalize settle it. A part must therefore be set before a position in it. i_PrefCol is cleared
 * by the explicit setters, while SetPos leaves it alone so that the line moves can set it.
 */
#include "engine/cursor.h"

ct_Cursor::ct_Cursor(ct_Views& view) : ct_ViewTP(view) { SetPos(ct_TextPos{1, 0}); }

ct_Cursor::ct_Cursor(const ct_Cursor& other) : ct_ViewTP(other), i_PrefCol(other.i_PrefCol) {}

ct_Cursor::ct_Cursor(const ct_ViewTP& p) : ct_ViewTP(p) {}

ct_Cursor& ct_Cursor::operator=(const ct_Cursor& other) {
  KB_REQUIRE(po_View == other.po_View, kb::mod::Cursor, 721);
  // Read before SetPart, so the position survives whatever SetPart does, even when other is this
  // cursor.
  const ct_TextPos pos = other.GetTextPos();
  i_PrefCol = other.i_PrefCol;
  SetPart(other.u_Part);
  SetPos(pos);
  return *this;
}

uint16_t ct_Cursor::AssignViewTP(const ct_ViewTP& p) {
  Assign(p);
  return Normalize();
}

ct_TextPos ct_Cursor::FinalPos(const ct_TxtRows& text) {
  const uint16_t last = text.GetSegCount();
  return ct_TextPos{last, static_cast<int16_t>(text.GetRow(last).GetLen() - 1)};
}

uint16_t ct_Cursor::SetPos(const ct_TextPos& p) {
  const ct_TextPos pos = p;
  KB_REQUIRE(GetText()->IsValidPos(pos), kb::mod::Cursor, 612);
  ct_ViewTP::SetPos(pos);
  return Normalize();
}

// The column is carried over as it is, not clamped: SetPos refuses it if it is not valid in
// segment s.
void ct_Cursor::SetSeg(uint16_t s) {
  i_PrefCol = engine::kPrefColNone;
  KB_REQUIRE(s <= GetText()->GetSegCount(), kb::mod::Cursor, 568);
  SetPos(ct_TextPos{s, GetTextPos().i_Col});
}

uint16_t ct_Cursor::SetCol(int16_t c) {
  i_PrefCol = engine::kPrefColNone;
  const ct_TextPos pos{GetTextPos().u_Seg, c};
  KB_REQUIRE(GetText()->IsValidPos(pos), kb::mod::Cursor, 578);
  return SetPos(pos);
}

void ct_Cursor::SetSegCol(uint16_t s, int16_t c) {
  i_PrefCol = engine::kPrefColNone;
  const ct_TextPos pos{s, c};
  KB_REQUIRE(GetText()->IsValidPos(pos), kb::mod::Cursor, 589);
  SetPos(pos);
}

uint16_t ct_Cursor::SetPartPos(uint16_t part, uint16_t s, int16_t c) {
  i_PrefCol = engine::kPrefColNone;
  SetPart(part);
  const ct_TextPos pos{s, c};
  KB_REQUIRE(GetText()->IsValidPos(pos), kb::mod::Cursor, 602);
  return SetPos(pos);
}

void ct_Cursor::GoLineCol(uint16_t line, int16_t c) {
  KB_REQUIRE(c >= 0, kb::mod::Cursor, 654);
  SetPos(GetText()->PosOfLineCol(line, c));
}

// Borrows the text's own position to do the work, and leaves it where the cursor ends up.
uint16_t ct_Cursor::Normalize() {
  ct_TxtRows* text = GetText();
  const ct_TextPos pos = GetTextPos();
  text->SetPos(pos, 0);
  // Compared before Normalize(1), so the result tells whether the text took pos unchanged, not
  // whether normalising then moved it.
  const uint16_t already = text->GetPos() == pos;
  text->Normalize(1);
  // Calls the base version, as this class's SetPos would call Normalize again without end.
  ct_ViewTP::SetPos(text->GetPos());
  return already;
}

uint16_t ct_Cursor::GoViewStart() {
  i_PrefCol = engine::kPrefColNone;
  SetPart(po_View->First());
  SetPos(ct_TextPos{1, 0});
  return 1;
}

uint16_t ct_Cursor::GoViewEnd() {
  i_PrefCol = engine::kPrefColNone;
  SetPart(po_View->Last());
  SetPos(FinalPos(*GetText()));
  return 1;
}

uint16_t ct_Cursor::GoSegStart() {
  SetSegCol(GetTextPos().u_Seg, 0);
  return 1;
}

uint16_t ct_Cursor::GoSegEnd() {
  const uint16_t s = GetTextPos().u_Seg;
  SetSegCol(s, static_cast<int16_t>(GetText()->GetRow(s).GetLen() - 1));
  return 1;
}

uint16_t ct_Cursor::GoLineStart() {
  ct_TxtRows* text = GetText();
  SetPos(text->PosOfLineCol(text->LineOfPos(GetTextPos(), 1), 0));
  i_PrefCol = 0;
  return 1;
}

uint16_t ct_Cursor::GoLineEnd() {
  ct_TxtRows* text = GetText();
  SetPos(text->LineEndPos(text->LineOfPos(GetTextPos(), 1)));
  i_PrefCol = engine::kPrefColLineEnd;
  return 1;
}

uint16_t ct_Cursor::GetLineInPart() const { return GetText()->LineOfPos(GetTextPos(), 1); }

uint16_t ct_Cursor::GetColInLine() const { return GetText()->ColInLine(GetTextPos()); }

uint32_t ct_Cursor::GetAbsLine() const {
  uint32_t sum = 0;
  for (uint16_t part = po_View->First(); part != u_Part;) {
    sum += po_View->GetLaidOutLines(part);
    part = po_View->Next(part);
    // Reaching the end without meeting u_Part means the cursor's part is not in the view's chain.
    KB_REQUIRE(part != 0, kb::mod::Cursor, 53);
  }
  return sum + GetLineInPart();
}
