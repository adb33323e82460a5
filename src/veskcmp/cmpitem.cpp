/*
 * Describes one stretch of a row, a word or a tag, during a compare, together with the indexes of
 * its partners among the other items. Init sets the stretch and brings tags into comparable form,
 * and AllocRefs must set a limit before references can be stored. The link methods compare two
 * items and enter each in the other's list; the mark methods then write the outcome into the row's
 * attribute bytes. The row is borrowed and shared by copies, while the reference array belongs to
 * each item alone.
 */
#include "veskcmp/cmpitem.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/row.h"
#include "kelbrin/regexpr.h"

// The references in use always fit, whoever filled the array.
int16_t ct_CmpItem::RoomOf(const ct_CmpItem& other) {
  if (other.pi_Refs == nullptr) return 0;
  return std::max(other.i_RefRoom, other.i_RefCount);
}

// Returns a new array that the caller owns, or null when there is no room to copy. Places beyond
// the references in use are zero.
int16_t* ct_CmpItem::CopyRefs(const ct_CmpItem& other) {
  const int16_t room = RoomOf(other);
  if (room <= 0) return nullptr;
  auto* refs = new int16_t[room]();
  std::copy(other.pi_Refs, other.pi_Refs + other.i_RefCount, refs);
  return refs;
}

ct_CmpItem::ct_CmpItem(const ct_CmpItem& other)
    : po_Row(other.po_Row),
      u_Start(other.u_Start),
      u_Length(other.u_Length),
      i_Type(other.i_Type),
      i_SpaceFlag(other.i_SpaceFlag),
      i_RefCapacity(other.i_RefCapacity),
      i_RefCount(other.i_RefCount),
      pi_Refs(CopyRefs(other)),
      i_RefRoom(RoomOf(other)),
      i_RunLength(other.i_RunLength),
      i_SyncFlag(other.i_SyncFlag),
      i_InsertIndex(other.i_InsertIndex),
      i_SyncNumber(other.i_SyncNumber),
      i_GroupFlag(other.i_GroupFlag),
      i_Matched(other.i_Matched),
      i_TagKind(other.i_TagKind),
      co_NormTag(other.co_NormTag) {}

ct_CmpItem& ct_CmpItem::operator=(const ct_CmpItem& other) {
  if (&other == this) return *this;
  // Copied before the old array is freed, so a failed allocation leaves this item as it was.
  int16_t* refs = CopyRefs(other);
  delete[] pi_Refs;
  pi_Refs = refs;
  po_Row = other.po_Row;
  u_Start = other.u_Start;
  u_Length = other.u_Length;
  i_Type = other.i_Type;
  i_SpaceFlag = other.i_SpaceFlag;
  i_RefCapacity = other.i_RefCapacity;
  i_RefCount = other.i_RefCount;
  i_RefRoom = RoomOf(other);
  i_RunLength = other.i_RunLength;
  i_SyncFlag = other.i_SyncFlag;
  i_InsertIndex = other.i_InsertIndex;
  i_SyncNumber = other.i_SyncNumber;
  i_GroupFlag = other.i_GroupFlag;
  i_Matched = other.i_Matched;
  i_TagKind = other.i_TagKind;
  co_NormTag = other.co_NormTag;
  return *this;
}

ct_CmpItem::~ct_CmpItem() {
  delete[] pi_Refs;
  pi_Refs = nullptr;
}

// One flag for all items. The marks for a difference set it to 1 and none resets it, so a caller
// must clear it before a compare whose result it wants to read.
int16_t ct_CmpItem::si_DiffFlag = 0;

namespace {

// Footnote tags such as <Fn 12>: their numbers do not tell them apart.
ct_RegExpr& FootnotePattern() {
  static ct_RegExpr pattern("<Fn?\\s?[0-9]+&>", 1, 0);
  return pattern;
}

// Search may find the pattern anywhere, so the match must also start at 0 and cover the full
// length. A footnote tag inside longer text does not count.
bool MatchesWhole(ct_RegExpr& expr, const std::string& text) {
  int pos = 0;
  unsigned len = 0;
  expr.Search(text.c_str(), pos, len, 0);
  return pos == 0 && len == text.size();
}

}  // namespace

void ct_CmpItem::Init(ct_Row* row, int16_t type, uint16_t start, uint16_t length, int16_t spaceFlag) {
  po_Row = row;
  i_Type = type;
  u_Start = start;
  u_Length = length;
  i_SpaceFlag = spaceFlag;
  // Runs last because it reads the row, type, start and length set above. For other types the tag
  // kind and normalised text stay as they were.
  if (type == veskcmp::kTag) NormaliseTag();
}

// The capacity is a limit; the array grows as references arrive, since a
// compare gives every item the largest item count as its capacity and most
// items hold one partner or none.
void ct_CmpItem::AllocRefs(int16_t n) {
  delete[] pi_Refs;
  pi_Refs = nullptr;
  i_RefRoom = 0;
  i_RefCapacity = n > 0 ? n : 0;
  // A count already set survives, cut to the new limit, but the old indexes do not: a count of 5
  // with n = 3 leaves three references, all 0.
  if (i_RefCount > i_RefCapacity) i_RefCount = i_RefCapacity;
  if (i_RefCount > 0) {
    pi_Refs = new int16_t[i_RefCount]();
    i_RefRoom = i_RefCount;
  }
}

void ct_CmpItem::AddRef(int16_t i) {
  // At the limit a further reference is dropped silently. A capacity of 0 therefore stores
  // nothing.
  if (i_RefCount >= i_RefCapacity) return;
  if (i_RefCount >= i_RefRoom) {
    // Doubles from 4 up to the limit: a capacity of 10 gives room for 4, 8, then 10. The sum is
    // done in 32 bits because doubling a large int16_t would overflow; the limit makes the result
    // fit again.
    const int32_t room = std::min<int32_t>(i_RefCapacity, std::max<int32_t>(4, std::max(int32_t{i_RefRoom}, int32_t{i_RefCount}) * 2));
    auto* refs = new int16_t[room];
    if (i_RefCount > 0) std::copy(pi_Refs, pi_Refs + i_RefCount, refs);
    delete[] pi_Refs;
    pi_Refs = refs;
    i_RefRoom = static_cast<int16_t>(room);
  }
  pi_Refs[i_RefCount++] = i;
}

void ct_CmpItem::SetRef(int16_t i) {
  // Only the count is reset; the array stays and is reused.
  i_RefCount = 0;
  AddRef(i);
}

int16_t ct_CmpItem::HasRef(int16_t i) const {
  for (int16_t k = 0; k < i_RefCount; ++k)
    if (pi_Refs[k] == i) return 1;
  return 0;
}

void ct_CmpItem::RemoveRef(int16_t i) {
  for (int16_t k = 0; k < i_RefCount; ++k) {
    if (pi_Refs[k] != i) continue;
    // Closes the gap and keeps the order: removing 5 from 3, 5, 7 leaves 3, 7. Only the first
    // match goes.
    std::copy(pi_Refs + k + 1, pi_Refs + i_RefCount, pi_Refs + k);
    --i_RefCount;
    return;
  }
}

// Renumbers after item i has left the other list: with i = 5, the references 2, 5, 7 become 2, 5,
// 6. A reference to i itself stays and would then name the item that follows, so RemoveRef(i)
// belongs before this.
void ct_CmpItem::ShiftRefs(int16_t i) {
  for (int16_t k = 0; k < i_RefCount; ++k)
    if (pi_Refs[k] > i) --pi_Refs[k];
}

// Here a is this item's own index and b that of other, so each side stores the index of its
// partner. With tags set, kind and normalised text must agree; otherwise the raw bytes of the rows
// are compared. With link 0 it only tests.
int16_t ct_CmpItem::LinkIfEqual(int16_t a, ct_CmpItem& other, int16_t b, int16_t link, int16_t tags) {
  if (tags) {
    if (i_Type != veskcmp::kTag || other.i_Type != veskcmp::kTag || i_TagKind != other.i_TagKind) return 0;
    if (co_NormTag.GetLen() != other.co_NormTag.GetLen() ||
        std::memcmp(co_NormTag.GetStr(), other.co_NormTag.GetStr(), co_NormTag.GetLen()) != 0)
      return 0;
  } else {
    // Lengths are compared first, so memcmp stays inside both items.
    if (u_Length != other.u_Length ||
        std::memcmp(po_Row->GetText() + u_Start, other.po_Row->GetText() + other.u_Start, u_Length) != 0)
      return 0;
    // Set on this item only, and also when link is 0.
    i_Matched = 1;
  }
  if (link) {
    AddRef(b);
    other.AddRef(a);
  }
  return 1;
}

// A piece of four characters or more matches a word that begins with it
// less its last character (an inflected form); a shorter piece must be the
// whole word, or a one-letter translation would match every word.
int16_t ct_CmpItem::LinkByTranslation(const char* translations, int16_t a, ct_CmpItem& other, int16_t b,
                                      int16_t link) {
  const char* word = other.po_Row->GetText() + other.u_Start;
  // Pieces are separated by the byte 0x1C. Null counts as an empty list and gives 0, as empty
  // pieces never match.
  const std::string_view all = translations != nullptr ? translations : "";
  std::size_t from = 0;
  while (from <= all.size()) {
    std::size_t to = all.find('\x1C', from);
    if (to == std::string_view::npos) to = all.size();
    const std::string_view piece = all.substr(from, to - from);
    bool hit = false;
    if (piece.size() >= 4) {
      const std::size_t stem = piece.size() - 1;
      // For "houses" the stem is "house", so "house" and "household" both match. The length test
      // keeps memcmp within the word.
      hit = other.u_Length >= stem && std::memcmp(word, piece.data(), stem) == 0;
    } else if (!piece.empty()) {
      hit = other.u_Length == piece.size() && std::memcmp(word, piece.data(), piece.size()) == 0;
    }
    if (hit) {
      // The first piece that hits ends the search, so one call links the pair at most once.
      if (link) {
        AddRef(b);
        other.AddRef(a);
      }
      return 1;
    }
    from = to + 1;
  }
  return 0;
}

// Follows the hit attribute from the item's start, not u_Length, so a term of several words comes
// back whole. The result is empty when the first byte has no hit.
ct_CmpItem::Text ct_CmpItem::TermText() const {
  Text out;
  const uint16_t len = po_Row->GetLen();
  uint16_t end = u_Start;
  while (end < len && (po_Row->GetAttr(end) & engine::kAttrHit)) ++end;
  if (end > u_Start) out.Assign(po_Row->GetText() + u_Start, end - u_Start);
  return out;
}

// Returns the change in length, by which a caller can move the starts of later items in the row. A
// 5-byte word replaced by 3 bytes with brackets and a blank takes 6, so the result is 1. A refused
// replacement changes nothing and also returns 0.
int16_t ct_CmpItem::ReplaceText(const char* text, uint16_t n, int16_t type, int16_t bracket, int16_t blank) {
  const uint16_t oldLength = u_Length;
  // A replacement that would overflow the row is left out.
  const uint32_t added = uint32_t{n} + (bracket ? 2u : 0u) + (blank ? 1u : 0u);
  if (uint32_t{po_Row->GetLen()} - oldLength + added > engine::kRowMaxLen) return 0;
  // The delete comes before text is copied, so text must not point into this row.
  po_Row->Delete(u_Start, u_Length);
  std::string piece;
  if (bracket) piece += '\x10';
  piece.append(text, n);
  if (bracket) piece += '\x11';
  if (blank) piece += ' ';
  po_Row->Insert(u_Start, piece.data(), static_cast<uint16_t>(piece.size()));
  u_Length = static_cast<uint16_t>(piece.size());
  i_Type = type;
  // The references were found for the old text and no longer hold; the capacity stays for new
  // ones.
  i_RefCount = 0;
  i_SyncFlag = 0;
  return static_cast<int16_t>(u_Length - oldLength);
}

void ct_CmpItem::NormaliseTag() {
  if (i_Type != veskcmp::kTag || po_Row == nullptr || u_Length == 0) return;
  const char* text = po_Row->GetText() + u_Start;
  const std::string whole(text, u_Length);
  std::string norm;
  if (whole.front() == '|' && whole.back() == '#') {
    i_TagKind = veskcmp::kTagFieldCode;
    // Only the bytes with the tag attribute count; whatever else stands between '|' and '#' does
    // not affect the comparison.
    for (uint16_t k = 0; k < u_Length; ++k)
      if (po_Row->GetAttr(u_Start + k) & engine::kAttrTag) norm += text[k];
  } else if (MatchesWhole(FootnotePattern(), whole)) {
    i_TagKind = veskcmp::kTagFootnote;
    // Without digits, <Fn 12> and <Fn 3> both become "<Fn >" and compare equal.
    for (char c : whole)
      if (c < '0' || c > '9') norm += c;
  } else {
    i_TagKind = veskcmp::kTagOther;
    norm = whole;
  }
  co_NormTag.Assign(norm.c_str());
}

void ct_CmpItem::SetBits(uint16_t count, uint8_t bits) {
  po_Row->SetAttr(u_Start, count, bits, 0);
  // The first byte gets an extra bit that shows where the marked stretch begins. A count of 0
  // touches nothing.
  if (count > 0) po_Row->SetAttr(u_Start, 1, engine::kAttrFirst, 0);
}

void ct_CmpItem::MarkSet(uint8_t bits) { SetBits(u_Length, bits); }

void ct_CmpItem::MarkClear(uint8_t bits) {
  po_Row->ClearAttr(u_Start, u_Length, bits);
  if (u_Length > 0) po_Row->ClearAttr(u_Start, 1, engine::kAttrFirst);
}

void ct_CmpItem::MarkSetWithBlank(uint8_t bits) {
  // Bytes left to the end of the row. An item that ends the row has no blank after it: start 10,
  // length 5 and row length 15 cap the count at 5.
  const uint16_t room = static_cast<uint16_t>(po_Row->GetLen() - u_Start);
  SetBits(std::min<uint16_t>(static_cast<uint16_t>(u_Length + (i_SpaceFlag ? 1 : 0)), room), bits);
}

void ct_CmpItem::MarkChanged() {
  MarkSet(veskcmp::kMarkChanged);
  si_DiffFlag = 1;
}

void ct_CmpItem::MarkReplaced() {
  // Replaced, gone and added use the bits 0x10, 0x40 and 0x20. Each of these marks clears the
  // other two first, so that exactly one remains.
  po_Row->ClearAttr(u_Start, u_Length, 0x60);
  MarkSet(0x10);
  si_DiffFlag = 1;
}

void ct_CmpItem::MarkGone() {
  po_Row->ClearAttr(u_Start, u_Length, 0x30);
  MarkSet(0x40);
  si_DiffFlag = 1;
}

void ct_CmpItem::MarkAdded() {
  po_Row->ClearAttr(u_Start, u_Length, 0x50);
  MarkSet(0x20);
  si_DiffFlag = 1;
}

void ct_CmpItem::UpgradeMark(int16_t withBlank) {
  // The first byte decides for the whole item, as the simple marks cover it evenly.
  const uint8_t first = u_Length > 0 ? po_Row->GetAttr(u_Start) : 0;
  uint8_t clear = 0;
  uint8_t set = 0x70;
  // Each simple mark turns into its own pair of bits: 0x20 gives 0x30, 0x40 gives 0x60, 0x10 gives
  // 0x50, and an unmarked item gets all three, 0x70. It is meant to run once on a simple mark: on
  // 0x60 this first test would match and turn it into 0x30.
  if (first & 0x20) {
    clear = 0x40;
    set = 0x30;
  } else if (first & 0x40) {
    clear = 0x10;
    set = 0x60;
  } else if (first & 0x10) {
    clear = 0x20;
    set = 0x50;
  }
  // Removes the one bit that does not belong to the new pair, because setting only adds bits.
  po_Row->ClearAttr(u_Start, u_Length, clear);
  if (withBlank)
    MarkSetWithBlank(set);
  else
    MarkSet(set);
  si_DiffFlag = 1;
}
