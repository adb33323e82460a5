#include "engine/row.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/modules.h"

using engine::kFlatHeaderBytes;
using engine::kRowMaxLen;

// The attribute half always starts at capacity/2, so a capacity change moves
// it: growing reallocates first (the new place lies beyond the old end),
// shrinking moves first (the reallocation would cut the old bytes off).
void ct_Row::SetLen(uint16_t length) {
  KB_REQUIRE(length <= kRowMaxLen, kb::mod::Row, 64);
  const uint16_t oldCap = u_Cap;
  const uint16_t newCap = engine::RowCapacityFor(length);
  const std::size_t moved = u_Len + 1u;
  if (newCap > oldCap) {
    void* grown = Bn_ST::Realloc(pc_Buf, newCap);
    KB_REQUIRE(grown != nullptr, kb::mod::Row, 70);
    pc_Buf = static_cast<char*>(grown);
    std::memmove(pc_Buf + newCap / 2, pc_Buf + oldCap / 2, moved);
  } else if (newCap < oldCap) {
    std::memmove(pc_Buf + newCap / 2, pc_Buf + oldCap / 2, moved);
    void* shrunk = Bn_ST::Realloc(pc_Buf, newCap);
    KB_REQUIRE(shrunk != nullptr, kb::mod::Row, 77);
    pc_Buf = static_cast<char*>(shrunk);
  }
  u_Cap = newCap;
  u_Len = length;
}

void ct_Row::InitEmpty() {
  u_Flags = 0;
  u_Len = 0;
  u_Cap = 4;
  pc_Buf = static_cast<char*>(Bn_ST::Alloc(u_Cap));
  KB_REQUIRE(pc_Buf != nullptr, kb::mod::Row, 89);
  std::memset(pc_Buf, 0, u_Cap);
}

void ct_Row::Init(const char* text, uint16_t length) {
  KB_REQUIRE(text != nullptr, kb::mod::Row, 101);
  u_Flags = 0;
  u_Len = length;
  CalcCapacity();
  pc_Buf = static_cast<char*>(Bn_ST::Alloc(u_Cap));
  KB_REQUIRE(pc_Buf != nullptr, kb::mod::Row, 106);
  std::memset(pc_Buf, 0, u_Cap);
  std::memcpy(pc_Buf, text, length);
}

void ct_Row::Assign(const char* text, uint16_t length) {
  KB_REQUIRE(text != nullptr, kb::mod::Row, 119);
  // The text may lie in this very buffer.
  const std::string copy(text, length);
  u_Flags = 0;
  u_Len = length;
  CalcCapacity();
  void* block = Bn_ST::Realloc(pc_Buf, u_Cap);
  KB_REQUIRE(block != nullptr, kb::mod::Row, 123);
  pc_Buf = static_cast<char*>(block);
  std::memset(pc_Buf, 0, u_Cap);
  std::memcpy(pc_Buf, copy.data(), length);
}

void ct_Row::Free() {
  Bn_ST::Free(pc_Buf);
  pc_Buf = nullptr;
}

void ct_Row::Overwrite(uint16_t col, const char* text) {
  KB_REQUIRE(text != nullptr && col + std::strlen(text) <= u_Len, kb::mod::Row, 150);
  std::memmove(pc_Buf + col, text, std::strlen(text));
}

void ct_Row::Insert(uint16_t col, const char* chars, uint16_t count) {
  KB_REQUIRE(col <= u_Len && chars != nullptr, kb::mod::Row, 164);
  // SetLen's own check, made on the full sum: a count that wraps the 16-bit
  // length would otherwise pass it with a short length.
  KB_REQUIRE(uint32_t{u_Len} + count <= kRowMaxLen, kb::mod::Row, 64);
  // The characters may lie in this buffer, which SetLen may move.
  const std::string copy(chars, count);
  const uint16_t oldLen = u_Len;
  SetLen(static_cast<uint16_t>(oldLen + count));
  const std::size_t tail = oldLen - col + 1u;
  std::memmove(pc_Buf + col + count, pc_Buf + col, tail);
  std::memcpy(pc_Buf + col, copy.data(), count);
  uint8_t* attrs = GetAttrs();
  std::memmove(attrs + col + count, attrs + col, tail);
  std::memset(attrs + col, 0, count);
}

void ct_Row::Truncate(uint16_t col) {
  KB_REQUIRE(col <= u_Len, kb::mod::Row, 186);
  pc_Buf[col] = 0;
  GetAttrs()[col] = 0;
  SetLen(col);
}

void ct_Row::Delete(uint16_t col, uint16_t count) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 203);
  if (count == 0) return;
  if (col + count == u_Len) {
    Truncate(col);
    return;
  }
  const std::size_t tail = u_Len - col - count + 1u;
  std::memmove(pc_Buf + col, pc_Buf + col + count, tail);
  uint8_t* attrs = GetAttrs();
  std::memmove(attrs + col, attrs + col + count, tail);
  SetLen(static_cast<uint16_t>(u_Len - count));
}

// Stops at the first attribute with a bit of the skip mask: tag marking
// passes 1, so a match running into the marker marks what lies before it.
void ct_Row::SetAttr(uint16_t col, uint16_t count, uint8_t bits, uint8_t skipMask) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 231);
  uint8_t* a = GetAttrs() + col;
  for (uint16_t i = 0; i < count; ++i) {
    if (a[i] & skipMask) break;
    a[i] |= bits;
  }
}

void ct_Row::ClearAttr(uint16_t col, uint16_t count, uint8_t bits) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 249);
  uint8_t* a = GetAttrs() + col;
  for (uint16_t i = 0; i < count; ++i) a[i] &= static_cast<uint8_t>(~bits);
}

void ct_Row::ClearAttrValue(uint16_t col, uint16_t count, uint8_t value) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 264);
  uint8_t* a = GetAttrs() + col;
  for (uint16_t i = 0; i < count; ++i)
    if (a[i] == value) a[i] = 0;
}

void ct_Row::FillAttr(uint16_t col, uint16_t count, uint8_t value) {
  KB_REQUIRE(col <= u_Len && col + count <= u_Len, kb::mod::Row, 284);
  std::memset(GetAttrs() + col, value, count);
}

void ct_Row::SetAttrBytes(uint16_t col, const char* bytes) {
  KB_REQUIRE(col <= u_Len && bytes != nullptr, kb::mod::Row, 298);
  const std::size_t n = std::min<std::size_t>(std::strlen(bytes), u_Len - col);
  std::memcpy(GetAttrs() + col, bytes, n);
}

void ct_Row::ZeroAttrs() { std::memset(GetAttrs(), 0, u_Len); }

void ct_Row::ClearAttrBits(uint8_t bits) {
  uint8_t* a = GetAttrs();
  // The length in a local and no branch: byte stores may alias the member,
  // and this runs over every row of a text that is read or parsed again.
  const uint16_t len = u_Len;
  const auto keep = static_cast<uint8_t>(~bits);
  for (uint16_t i = 0; i < len; ++i) {
    const auto v = static_cast<uint8_t>(a[i] & keep);
    a[i] = v == engine::kAttrFirst ? 0 : v;
  }
}

void ct_Row::ReadFlat(const void* record) {
  KB_REQUIRE(record != nullptr, kb::mod::Row, 335);
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(record);
  void* block = Bn_ST::Alloc(h.u_Capacity);
  KB_REQUIRE(block != nullptr, kb::mod::Row, 340);
  std::memcpy(block, static_cast<const char*>(record) + kFlatHeaderBytes, h.u_Capacity);
  pc_Buf = static_cast<char*>(block);
  u_Flags = h.u_Flags;
  u_Cap = h.u_Capacity;
  u_Len = h.u_Length;
}

// The bytes between the two halves and behind the attributes are written as
// zeros, so a record shows nothing of the store's former contents.
void ct_Row::WriteFlat(void* dest) const {
  KB_REQUIRE(dest != nullptr, kb::mod::Row, 349);
  KB_REQUIRE(pc_Buf != nullptr, kb::mod::Row, 350);
  auto* out = static_cast<char*>(dest);
  engine::PutFlatU16(out, u_Flags);
  engine::PutFlatU16(out + 2, u_Cap);
  engine::PutFlatU16(out + 4, u_Len);
  char* body = out + kFlatHeaderBytes;
  std::memset(body, 0, u_Cap);
  std::memcpy(body, pc_Buf, u_Len);
  std::memcpy(body + u_Cap / 2, pc_Buf + u_Cap / 2, u_Len);
}

void ct_Row::ReadFlatAttr(const void* record) {
  KB_REQUIRE(record != nullptr, kb::mod::Row, 363);
  KB_REQUIRE(pc_Buf != nullptr, kb::mod::Row, 364);
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(record);
  KB_REQUIRE(h.u_Length == u_Len, kb::mod::Row, 368);
  u_Flags = h.u_Flags;
  std::memcpy(GetAttrs(), static_cast<const char*>(record) + kFlatHeaderBytes + h.u_Capacity / 2, u_Len);
}

engine::FlatCheck ct_Row::ReadFlatChecked(const void* record, std::size_t blockBytes) {
  const engine::FlatCheck check = engine::CheckFlatRecord(record, blockBytes);
  if (check == engine::FlatCheck::kOk) ReadFlat(record);
  return check;
}

engine::FlatCheck ct_Row::ReadFlatAttrChecked(const void* record, std::size_t blockBytes) {
  KB_REQUIRE(pc_Buf != nullptr, kb::mod::Row, 364);
  engine::FlatCheck check = engine::CheckFlatRecord(record, blockBytes);
  if (check == engine::FlatCheck::kOk && engine::ReadFlatHeader(record).u_Length != u_Len)
    check = engine::FlatCheck::kOtherLength;
  if (check == engine::FlatCheck::kOk) ReadFlatAttr(record);
  return check;
}

void ct_Row::MarkRegExpr(ct_RegExpr& expr) {
  expr.UseOldPosis(1);
  int from = 0;
  while (from <= u_Len) {
    int pos = from;
    unsigned len = 0;
    expr.Search(pc_Buf, pos, len, 1);
    if (pos < 0 || len == 0) break;
    MarkTagMatch(static_cast<uint16_t>(pos), static_cast<uint16_t>(len));
    from = pos + static_cast<int>(len);
  }
  expr.UseOldPosis(0);
}

