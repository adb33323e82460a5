/*
 * Moves the 16-bit fields of a flat record in and out byte by byte, low byte first, so neither the
 * host's byte order nor the record's alignment matters. The check reads the header, then looks
 * into the buffer behind it once its extent is known to fit the block.
 */
#include "engine/rowitems.h"

#include <cstring>

namespace engine {

uint16_t GetFlatU16(const void* at) {
  const auto* b = static_cast<const unsigned char*>(at);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void PutFlatU16(void* at, uint16_t value) {
  auto* b = static_cast<unsigned char*>(at);
  b[0] = static_cast<unsigned char>(value & 0xFF);
  b[1] = static_cast<unsigned char>(value >> 8);
}

ct_FlatHeader ReadFlatHeader(const void* record) {
  const auto* b = static_cast<const unsigned char*>(record);
  return {GetFlatU16(b), GetFlatU16(b + 2), GetFlatU16(b + 4)};
}

FlatCheck CheckFlatRecord(const void* record, std::size_t blockBytes) {
  if (record == nullptr) return FlatCheck::kNull;
  if (blockBytes < kFlatHeaderBytes) return FlatCheck::kShortBlock;
  const ct_FlatHeader h = ReadFlatHeader(record);
  // Must come before the capacity test: for 40,000 characters RowCapacityFor still gives 65,520,
  // and column 40,000 of the attributes would lie past that buffer.
  if (h.u_Length > kRowMaxLen) return FlatCheck::kTooLong;
  if (h.u_Capacity != RowCapacityFor(h.u_Length)) return FlatCheck::kBadCapacity;
  if (kFlatHeaderBytes + h.u_Capacity > blockBytes) return FlatCheck::kShortBlock;
  const auto* text = static_cast<const char*>(record) + kFlatHeaderBytes;
  if (std::memchr(text, 0, h.u_Length) != nullptr || text[h.u_Length] != 0) return FlatCheck::kTextNul;
  if (text[h.u_Capacity / 2 + h.u_Length] != 0) return FlatCheck::kAttrNul;
  return FlatCheck::kOk;
}

}  // namespace engine
