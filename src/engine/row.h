// One segment of a text: its characters and, beside each character, one
// attribute byte. The buffer holds both halves: the characters and their NUL
// from byte 0, the attributes and their NUL from capacity/2. The row is a
// plain record: the owning container calls Init (or ReadFlat) and Free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coll/dlist.h"
#include "coll/rules.h"
#include "engine/rowitems.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"

struct ct_Row {
  char* pc_Buf = nullptr;  // from the buddy store through Bn_ST; null only after Free
  uint16_t u_Flags = 0;    // state in bits 0..12, then hidden, hits, searched
  uint16_t u_Cap = 0;      // size of the buffer in bytes
  uint16_t u_Len = 0;      // number of characters, at most 32,759

  // Accessors.
  uint16_t GetLen() const { return u_Len; }
  uint16_t GetCapacity() const { return u_Cap; }
  uint16_t GetFlags() const { return u_Flags; }
  uint16_t GetState() const { return u_Flags & engine::kRowStateMask; }
  char* GetText() { return pc_Buf; }
  const char* GetText() const { return pc_Buf; }
  uint8_t* GetAttrs() { return reinterpret_cast<uint8_t*>(pc_Buf + u_Cap / 2); }
  const uint8_t* GetAttrs() const { return reinterpret_cast<const uint8_t*>(pc_Buf + u_Cap / 2); }
  uint8_t GetAttr(uint16_t col) const { return GetAttrs()[col]; }

  void CalcCapacity();
  void SetLen(uint16_t length);
  void InitEmpty();
  void Init(const char* text, uint16_t length);
  void Assign(const char* text, uint16_t length);
  void Free();

  void Overwrite(uint16_t col, const char* text);
  void Insert(uint16_t col, const char* chars, uint16_t count);
  void Truncate(uint16_t col);
  void Delete(uint16_t col, uint16_t count);

  void SetAttr(uint16_t col, uint16_t count, uint8_t bits, uint8_t skipMask);
  void ClearAttr(uint16_t col, uint16_t count, uint8_t bits);
  void ClearAttrValue(uint16_t col, uint16_t count, uint8_t value);
  void FillAttr(uint16_t col, uint16_t count, uint8_t value);
  void SetAttrBytes(uint16_t col, const char* bytes);
  void ZeroAttrs();
  void ClearAttrBits(uint8_t bits);

  // The flat record. ReadFlat gives the row a new buffer, like Init: the
  // row must hold none of its own (a copied row may share one). WriteFlat
  // needs 6 + capacity bytes at dest.
  void ReadFlat(const void* record);
  void WriteFlat(void* dest) const;
  void ReadFlatAttr(const void* record);

  // For records that come from outside (the link's block): the record is
  // checked first (CheckFlatRecord) and a bad one is refused, leaving the row
  // as it was. ReadFlatAttrChecked also refuses a record of another length.
  engine::FlatCheck ReadFlatChecked(const void* record, std::size_t blockBytes);
  engine::FlatCheck ReadFlatAttrChecked(const void* record, std::size_t blockBytes);

  // Marks the matches of each expression with attribute 2 (128 on the first
  // character), never over the marker's characters.
  template <class S, class I>
  void MarkRegExprs(gDLi<ct_RegExpr, S, I>& exprs);
  // The same for one expression.
  void MarkRegExpr(ct_RegExpr& expr);
  // Marks one match as MarkRegExpr does.
  void MarkTagMatch(uint16_t col, uint16_t count);
};

KB_DECLARE_RELOCATABLE(ct_Row);

// Inline: a load calls both for every row or match.
inline void ct_Row::CalcCapacity() {
  u_Cap = engine::RowCapacityFor(u_Len);
  KB_REQUIRE(u_Cap >= 2u * u_Len + 2u, kb::mod::Row, 49);
}

// SetAttr for the run and for its first character, in one pass: a parse
// marks every match of every row this way.
inline void ct_Row::MarkTagMatch(uint16_t col, uint16_t count) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 231);
  if (count == 0) return;
  uint8_t* a = GetAttrs() + col;
  if (a[0] & engine::kAttrMarker) return;
  a[0] |= engine::kAttrTag | engine::kAttrFirst;
  for (uint16_t i = 1; i < count && !(a[i] & engine::kAttrMarker); ++i) a[i] |= engine::kAttrTag;
}

template <class S, class I>
void ct_Row::MarkRegExprs(gDLi<ct_RegExpr, S, I>& exprs) {
  for (auto h = exprs.First(); h != decltype(h){}; h = exprs.Next(h)) MarkRegExpr(exprs[h]);
}
