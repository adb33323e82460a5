/*
 * Ties a place in a view to a mark registered in the text of one part. Each position also joins
 * the view's chain, so the view can reach it when a part is removed. SetPart gives the mark back
 * before the part changes, and SetPos then registers a new one in the new text; the moving methods
 * are built on that order. Comparisons and absolute segment numbers follow the order of the parts
 * in the view.
 */
#include "engine/views.h"

ct_ViewTP::ct_ViewTP(ct_Views& view) : u_Part(view.First()), po_View(&view) { Register(); }

ct_ViewTP::ct_ViewTP(const ct_ViewTP& other) : u_Part(other.u_Part), po_View(other.po_View) {
  // The source must be set: GetTextPos fails on a position without a mark.
  const ct_TextPos pos = other.GetTextPos();
  u_Mark = GetText()->o_Marks.AddLast(&pos);
  Register();  // last: a failed construction leaves nothing registered
}

ct_ViewTP::~ct_ViewTP() {
  if (po_View == nullptr) return;
  ReleaseMark();
  Unregister();
}

void ct_ViewTP::Register() {
  if (po_View == nullptr) return;
  p_PrevInView = nullptr;
  p_NextInView = po_View->p_Positions;
  if (p_NextInView != nullptr) p_NextInView->p_PrevInView = this;
  po_View->p_Positions = this;
}

void ct_ViewTP::Unregister() {
  // No predecessor means this position heads the chain, so the view's own pointer is moved.
  // po_View must still be set here.
  if (p_PrevInView != nullptr)
    p_PrevInView->p_NextInView = p_NextInView;
  else
    po_View->p_Positions = p_NextInView;
  if (p_NextInView != nullptr) p_NextInView->p_PrevInView = p_PrevInView;
  p_PrevInView = p_NextInView = nullptr;
}

void ct_ViewTP::ReleaseMark() {
  if (u_Mark == 0) return;
  // A mark number has meaning only in the list of its own text, so u_Part must still name the part
  // that registered it.
  GetText()->o_Marks.Delete(u_Mark);
  u_Mark = 0;
}

void ct_ViewTP::SetPart(uint16_t part) {
  if (part == u_Part) return;
  ReleaseMark();
  u_Part = part;
}

void ct_ViewTP::SetPos(const ct_TextPos& p) {
  const ct_TextPos pos = p;  // p may be an entry of the list that grows below
  ct_TxtRows* text = GetText();
  if (u_Mark != 0)
    text->o_Marks[u_Mark] = pos;
  else
    u_Mark = text->o_Marks.AddLast(&pos);
  // The check follows the store, so a position that fails it is already in the mark.
  KB_REQUIRE(text->IsValidPos(pos), kb::mod::ViewTP, 69);
}

ct_ViewTP& ct_ViewTP::Assign(const ct_ViewTP& other) {
  // Read first, so an unset other fails before this position has changed.
  const ct_TextPos pos = other.GetTextPos();
  SetPart(other.u_Part);
  SetPos(pos);
  return *this;
}

void ct_ViewTP::GoViewStart() {
  SetPart(po_View->First());
  SetPos(ct_TextPos{1, 0});
}

void ct_ViewTP::GoSegStart() { SetPos(ct_TextPos{GetTextPos().u_Seg, 0}); }

void ct_ViewTP::GoStreamPos() { SetPos(GetText()->GetPos()); }

uint16_t ct_ViewTP::NextSeg() {
  KB_REQUIRE(u_Mark != 0, kb::mod::ViewTP, 89);
  ct_TxtRows* text = GetText();
  const ct_TextPos pos = text->o_Marks[u_Mark];
  if (pos.u_Seg < text->GetSegCount()) {
    text->o_Marks[u_Mark] = ct_TextPos{static_cast<uint16_t>(pos.u_Seg + 1), 0};
    return 1;
  }
  const uint16_t next = po_View->Next(u_Part);
  // At the end of the view the position stays where it was, column included.
  if (next == 0) return 0;
  SetPart(next);
  SetPos(ct_TextPos{1, 0});
  return 1;
}

uint32_t ct_ViewTP::GetAbsSeg() const {
  uint32_t sum = 0;
  // The part's own segments are not added. With 5 segments in the part before, segment 2 here
  // counts as 7.
  for (uint16_t part = po_View->First(); part != u_Part;) {
    sum += po_View->GetText(part)->GetSegCount();
    part = po_View->Next(part);
    KB_REQUIRE(part != 0, kb::mod::ViewTP, 26);
  }
  return sum + GetTextPos().u_Seg;
}

ct_Row* ct_ViewTP::GetRow() const { return &GetText()->GetRow(GetTextPos().u_Seg); }

int ct_ViewTP::Compare(const ct_ViewTP& other) const {
  // Different parts are decided by list order alone, without reading a mark; within one part both
  // positions must be set.
  const int16_t order = po_View->CompPtr(u_Part, other.u_Part);
  if (order != 0) return order;
  const ct_TextPos a = GetTextPos();
  const ct_TextPos b = other.GetTextPos();
  return a < b ? -1 : (b < a ? 1 : 0);
}

uint16_t ct_ViewTP::operator==(const ct_ViewTP& other) const { return Compare(other) == 0; }
uint16_t ct_ViewTP::operator!=(const ct_ViewTP& other) const { return Compare(other) != 0; }
uint16_t ct_ViewTP::operator>(const ct_ViewTP& other) const { return Compare(other) > 0; }
uint16_t ct_ViewTP::operator>=(const ct_ViewTP& other) const { return Compare(other) >= 0; }
uint16_t ct_ViewTP::operator<(const ct_ViewTP& other) const { return Compare(other) < 0; }
uint16_t ct_ViewTP::operator<=(const ct_ViewTP& other) const { return Compare(other) <= 0; }

uint16_t ct_ViewTP::GetAbsSeg16() const {
  const uint32_t n = GetAbsSeg();
  return n > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(n);
}
