// The bits and limits of a segment row, and the flat record: the row's
// self-contained byte image in which segments travel between the stores and
// over the terminology link's shared block.
//
// Flat record (little-endian): u16 flags, u16 capacity, u16 length, then the
// capacity bytes of the row buffer (characters at 6, their NUL at 6 + length,
// attributes at 6 + capacity/2, their NUL at 6 + capacity/2 + length).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Longest row: the capacity rule turns 32,759 characters into 65,520 bytes,
// and 6 + 65,520 is exactly the size of the link's shared block.
inline constexpr uint16_t kRowMaxLen = 32759;
inline constexpr uint16_t kRowMaxCapacity = 65520;
inline constexpr std::size_t kFlatHeaderBytes = 6;
inline constexpr std::size_t kFlatMaxBytes = kFlatHeaderBytes + kRowMaxCapacity;  // 0xFFF6

// Row flags.
inline constexpr uint16_t kRowStateMask = 0x1FFF;
inline constexpr uint16_t kRowHidden = 0x2000;
inline constexpr uint16_t kRowHasHits = 0x4000;
inline constexpr uint16_t kRowSearched = 0x8000;

// Attribute bits, one byte beside each character.
inline constexpr uint8_t kAttrMarker = 1;  // character of the segment's marker
inline constexpr uint8_t kAttrTag = 2;     // character of a tag-pattern match
inline constexpr uint8_t kAttrHit = 4;     // term or search hit
inline constexpr uint8_t kAttrRun = 8;     // inside a delimited run, delimiters included
inline constexpr uint8_t kAttrFirst = 128; // first character of a marker, match or run

// Capacity of a row buffer for a length: the smallest power of two that is at
// least 8 and at least 2 * length + 6, less 4; 65,536 gives 65,520.
constexpr uint16_t RowCapacityFor(uint32_t length) {
  uint32_t block = 8;
  while (block < 2 * length + 6) block <<= 1;
  return block >= 65536 ? kRowMaxCapacity : static_cast<uint16_t>(block - 4);
}

// The header fields of a flat record.
struct ct_FlatHeader {
  uint16_t u_Flags = 0;
  uint16_t u_Capacity = 0;
  uint16_t u_Length = 0;
};

uint16_t GetFlatU16(const void* at);
void PutFlatU16(void* at, uint16_t value);
ct_FlatHeader ReadFlatHeader(const void* record);

// Why a flat record from outside cannot be used.
enum class FlatCheck : uint8_t {
  kOk,
  kNull,          // no record
  kShortBlock,    // the block cannot hold the header, or not the capacity bytes behind it
  kTooLong,       // length above 32,759
  kBadCapacity,   // capacity is not the one the length gives
  kTextNul,       // the characters hold a NUL, or their terminator is missing
  kAttrNul,       // the attribute terminator is missing
  kOtherLength,   // attributes for a row of another length
};

// Checks a record lying in a block of blockBytes bytes before anything reads
// past its header.
FlatCheck CheckFlatRecord(const void* record, std::size_t blockBytes);

}  // namespace engine
