/*
 * Cuts a row into a list of items in one pass from left to right. The constructor asks NextItem
 * for the item at a position, appends it, counts its type and moves on behind the item and the
 * single blank it may own. NextItem picks the type from the attributes and text at that position
 * and leaves the search for the last byte to TagEnd, WordEnd, DbcsNumberEnd or the number pattern.
 * End positions are inclusive, and Free tells the helpers where a tag, a marker or the row's end
 * stops a run.
 */
#include "veskcmp/rowitems.h"

#include <algorithm>
#include <cstring>

#include "engine/row.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"

namespace {

constexpr uint8_t kMarkerOrTag = engine::kAttrMarker | engine::kAttrTag;
// The break script sees at most this much of the row at a time: its first
// word and the blanks behind it are at most 127 bytes long.
constexpr std::size_t kBreakWindow = 256;

// Compiled once; every list takes a copy, which costs less than compiling.
const ct_RegExpr& NumberPattern() {
  // A separator counts only with digits behind it: "-1,234.5" is one number, while "12." gives
  // "12" and leaves the dot to the next item.
  static const ct_RegExpr pattern("[\xB1\\+\\-]?[0-9]+([\\.,][0-9]+)*", 1, 0);
  return pattern;
}

}  // namespace

ct_RowItems::ct_RowItems(ct_Row* row, int16_t langType, int16_t fieldCodes)
    : po_Row(row), i_FieldCodes(fieldCodes), o_NumberPattern(NumberPattern()) {
  uint16_t p = 0;
  for (;;) {
    uint16_t end = 0;
    int16_t space = 0;
    const int16_t type = NextItem(p, end, space, langType);
    if (type == veskcmp::kNone) break;
    const uint16_t at = Ins(static_cast<uint16_t>(GetLen() + 1), nullptr);
    (*this)[at].Init(po_Row, type, p, static_cast<uint16_t>(end - p + 1), space);
    ++ai_TypeCounts[type];
    // In "ab  cd" the word ends at 1 and owns the blank at 2, so next is 3; the second blank
    // becomes an item of its own and "cd" starts at 4. The sum is 32 bits wide because end + 1
    // could wrap to 0 in 16 bits and start the row over.
    const uint32_t next = uint32_t{end} + 1 + static_cast<uint32_t>(space);
    if (next >= po_Row->GetLen() || GetLen() == kMaxCount) break;
    p = static_cast<uint16_t>(next);
  }
}

// Callers pass end + 1 unchecked, so q is 32 bits wide and a position behind the row simply counts
// as not free.
bool ct_RowItems::Free(uint32_t q) const { return q < po_Row->GetLen() && !(po_Row->GetAttr(q) & kMarkerOrTag); }

int16_t ct_RowItems::BlankFollows(uint32_t q) const { return Free(q) && po_Row->GetText()[q] == ' ' ? 1 : 0; }

int16_t ct_RowItems::NextItem(uint16_t p, uint16_t& end, int16_t& spaceFlag, int16_t langType) {
  end = p;
  spaceFlag = 0;
  const uint16_t len = po_Row->GetLen();
  if (p >= len) return veskcmp::kNone;
  const char* text = po_Row->GetText();
  const uint8_t attr = po_Row->GetAttr(p);
  if (attr & engine::kAttrTag) {
    end = TagEnd(p);
    spaceFlag = BlankFollows(uint32_t{end} + 1);
    return veskcmp::kTag;
  }
  // A marker ends the tokenizing: the constructor stops at kNone, so nothing from the marker on
  // becomes an item.
  if (attr & engine::kAttrMarker) return veskcmp::kNone;
  if (text[p] == ' ') {
    while (BlankFollows(uint32_t{end} + 1)) ++end;
    return veskcmp::kSpaces;
  }
  int pos = p;
  unsigned matched = 0;
  o_NumberPattern.Search(text, pos, matched, 0);
  // The search may find a number further along the row; only a match that begins at p makes this
  // item a number.
  if (pos == p && matched > 0) {
    end = static_cast<uint16_t>(p + matched - 1);
    spaceFlag = BlankFollows(uint32_t{end} + 1);
    return veskcmp::kNum;
  }
  if (langType > 0) {
    const int32_t numEnd = DbcsNumberEnd(p, langType);
    if (numEnd >= 0) {
      end = static_cast<uint16_t>(numEnd);
      spaceFlag = BlankFollows(uint32_t{end} + 1);
      return veskcmp::kNum;
    }
  }
  end = WordEnd(p, langType);
  spaceFlag = BlankFollows(uint32_t{end} + 1);
  return veskcmp::kWord;
}

uint16_t ct_RowItems::TagEnd(uint16_t p) const {
  const uint16_t len = po_Row->GetLen();
  const char* text = po_Row->GetText();
  if (i_FieldCodes && text[p] == '|') {
    for (uint32_t q = uint32_t{p} + 1; q < len; ++q) {
      const uint8_t a = po_Row->GetAttr(q);
      if (a & engine::kAttrMarker) return static_cast<uint16_t>(q - 1);
      if (text[q] == '#' && (a & engine::kAttrTag)) return static_cast<uint16_t>(q);
    }
    return static_cast<uint16_t>(len - 1);
  }
  uint16_t end = p;
  while (uint32_t{end} + 1 < len) {
    const uint8_t a = po_Row->GetAttr(end + 1);
    // The first-character bit starts another tag, so two tags side by side stay two items.
    if (!(a & engine::kAttrTag) || (a & engine::kAttrFirst)) break;
    ++end;
  }
  return end;
}

// The result is at least p on every path, which is what keeps the constructor's loop moving
// forward.
uint16_t ct_RowItems::WordEnd(uint16_t p, int16_t langType) const {
  const char* text = po_Row->GetText();
  uint16_t end = p;
  if (langType == -1) {
    // The break script measures the word with the blanks behind it; the
    // item is the word alone, and never takes in a tag or marker.
    const uint16_t len = po_Row->GetLen();
    const std::string window(text + p, std::min<std::size_t>(len - p, kBreakWindow));
    ct_BreakScript& script = GetBreakScript();
    script.BreakWords(window.c_str());
    const int length = script.NextLength();
    if (length <= 0) {
      while (Free(uint32_t{end} + 1)) ++end;
      return end;
    }
    // With p 10 and length 6, last is 15; if the word has four letters and two blanks, end runs to
    // 15 and then steps back to 13.
    const uint32_t last = uint32_t{p} + static_cast<uint32_t>(length) - 1;
    while (end < last && Free(uint32_t{end} + 1)) ++end;
    while (end > p && text[end] == ' ') --end;
    return end;
  }
  if (langType > 0) {
    // A lead byte at the row's last position counts as one byte wide, so classAt does not read a
    // second byte behind the row.
    auto widthAt = [&](uint32_t q) -> uint32_t {
      return IsDBCSLeadByte(text[q], langType) && q + 1 < po_Row->GetLen() ? 2 : 1;
    };
    auto classAt = [&](uint32_t q) -> uint16_t {
      return widthAt(q) == 2 ? static_cast<uint16_t>(GetDBCSState(text[q], text[q + 1], langType) & 0x0F) : 1;
    };
    const uint16_t cls = classAt(p);
    uint32_t q = p;
    uint32_t last = q + widthAt(q) - 1;
    q = last + 1;
    while (Free(q) && classAt(q) == cls) {
      const uint32_t w = widthAt(q);
      if (w == 2 && !Free(q + 1)) break;
      last = q + w - 1;
      q = last + 1;
    }
    return static_cast<uint16_t>(last);
  }
  // 0x1C separates the translations of a term; as a word character it keeps such a list together
  // as one item. Any other character that is not alphanumeric becomes an item of one byte.
  auto wordChar = [&](char c) { return c == '\x1C' || IsCharAlphaNumeric(c, langType); };
  if (!wordChar(text[p])) return end;
  while (Free(uint32_t{end} + 1) && wordChar(text[end + 1])) ++end;
  return end;
}

// An optional full-width sign, full-width digits, and decimal separators
// each followed by further digits; every byte free of marker and tag bits.
int32_t ct_RowItems::DbcsNumberEnd(uint16_t p, int16_t langType) const {
  const char* text = po_Row->GetText();
  auto pairAt = [&](uint32_t q) { return Free(q) && Free(q + 1) && IsDBCSLeadByte(text[q], langType); };
  auto digitAt = [&](uint32_t q) { return pairAt(q) && IsDBCSNumberChar(text[q], text[q + 1], langType); };
  uint32_t q = p;
  if (pairAt(q) && IsDBCSSignChar(text[q], text[q + 1], langType)) q += 2;
  if (!digitAt(q)) return -1;
  while (digitAt(q)) q += 2;
  // Digits at 0 to 3, a separator at 4 and a digit at 6 bring q to 8 and the result to 7. Without
  // that last digit q stays at 4, and the separator is left to the next item.
  while (pairAt(q) && IsDBCSNumDotChar(text[q], text[q + 1], langType) && digitAt(q + 2)) {
    q += 2;
    while (digitAt(q)) q += 2;
  }
  return static_cast<int32_t>(q) - 1;
}
