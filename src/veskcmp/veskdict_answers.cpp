// The two answers of the terminology program, read within their block.
#include <cstring>
#include <string>

#include "engine/row.h"
#include "engine/rowitems.h"
#include "veskcmp/veskdict.h"

namespace {

// Attribute bits whose runs keep their start mark whatever the peer says.
constexpr uint8_t kOwnRunAttrs = 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40;
constexpr uint16_t kHitFlags = engine::kRowHasHits | engine::kRowSearched;

}  // namespace

int16_t ct_VeskDict::ReadAnswer(const char* block, std::size_t size, Text& result) {
  result.Assign("");
  int16_t count = 0;
  if (block == nullptr) return 0;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t n = strnlen(block + at, size - at);
    if (n == 0 || at + n == size) break;  // the list's end, or a string the block cuts
    Text piece;
    piece.Assign(block + at, static_cast<unsigned>(n));
    at += n + 1;
    for (char mark : {'\x12', '\x11'}) {
      const int cut = piece.First(mark, 0u, 1);
      if (cut >= 0) piece.Cut(static_cast<unsigned>(cut));
    }
    piece.Trunc(" \n\r\t");
    if (piece.GetLen() == 0) continue;
    if (count == INT16_MAX) break;
    ++count;
    result.Append(piece);
    if (at < size && block[at] != '\0') result.Append('\x1C');
  }
  return count;
}

bool ct_VeskDict::TakeMarkedRow(const void* record, std::size_t size, ct_Row& row, int16_t flag) {
  if (engine::CheckFlatRecord(record, size) != engine::FlatCheck::kOk) return false;
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(record);
  const auto* bytes = static_cast<const uint8_t*>(record);
  const uint16_t length = row.GetLen();
  if (h.u_Length != length ||
      (length != 0 && std::memcmp(bytes + engine::kFlatHeaderBytes, row.GetText(), length) != 0))
    return false;
  // Only the term marks are the other program's to set: states, markers,
  // tags and the compare's own marks stay ours.
  const uint8_t* peer = bytes + engine::kFlatHeaderBytes + h.u_Capacity / 2;
  uint8_t* attrs = row.GetAttrs();
  for (uint16_t i = 0; i < length; ++i) {
    const uint8_t old = attrs[i];
    const bool ownStart = (old & engine::kAttrFirst) != 0 && (old & kOwnRunAttrs) != 0;
    // A term never covers the segment's marker.
    const bool hit = (peer[i] & engine::kAttrHit) != 0 && (old & engine::kAttrMarker) == 0;
    uint8_t now = old & static_cast<uint8_t>(~(engine::kAttrHit | engine::kAttrFirst));
    if (hit) now |= engine::kAttrHit;
    if (ownStart || (hit && (peer[i] & engine::kAttrFirst) != 0)) now |= engine::kAttrFirst;
    attrs[i] = now;
  }
  row.u_Flags = static_cast<uint16_t>((row.u_Flags & ~kHitFlags) | (h.u_Flags & kHitFlags));
  if (flag != 0) row.u_Flags |= engine::kRowHasHits;
  return true;
}
