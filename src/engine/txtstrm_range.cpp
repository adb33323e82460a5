// The editing operations of the text layers applied to the range between
// the stream and a second position, in text order.
#include "engine/txtstrm.h"

#include <algorithm>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

// HasProtected gets the two ends in text order, and its answer is turned round: 1 here means it
// reported nothing protected.
int16_t ct_TxtStrm::IsRangeFree(const ct_TextPos& p) {
  const ct_TextPos at = GetPos();
  return HasProtected(std::min(at, p), std::max(at, p)) == 0 ? 1 : 0;
}

int16_t ct_TxtStrm::DeleteRange(const ct_TextPos& p) {
  const ct_TextPos at = GetPos();
  // The bounds come from a copy of the stream's position, because the deletion moves the mark
  // itself. With the stream at (3, 8) and p at (3, 2), columns 2 to 7 go. The final 0 marks an
  // ordinary edit, where undo and redo pass 1.
  return Delete(std::min(at, p), std::max(at, p), 0);
}

int16_t ct_TxtStrm::UpperRange(const ct_TextPos& p) {
  const ct_TextPos at = GetPos();
  return ToUpper(std::min(at, p), std::max(at, p));
}

int16_t ct_TxtStrm::LowerRange(const ct_TextPos& p) {
  const ct_TextPos at = GetPos();
  return ToLower(std::min(at, p), std::max(at, p));
}

void ct_TxtStrm::FillAttrRange(const ct_TextPos& p, uint8_t value, int16_t first) {
  const ct_TextPos at = GetPos();
  FillAttr(std::min(at, p), std::max(at, p), value, first);
}

void ct_TxtStrm::SetAttrRange(const ct_TextPos& p, uint8_t mask, int16_t first) {
  // Checked before the ends are sorted, since p may become either one.
  KB_REQUIRE(IsValidPos(p), kb::mod::TxtStrm, 711);
  const ct_TextPos at = GetPos();
  SetAttr(std::min(at, p), std::max(at, p), mask, first);
}

void ct_TxtStrm::ClearAttrRange(const ct_TextPos& p, uint8_t mask) {
  const ct_TextPos at = GetPos();
  ClearAttr(std::min(at, p), std::max(at, p), mask, 0);
}
