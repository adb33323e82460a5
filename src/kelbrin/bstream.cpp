/*
 * Copies raw bytes and strings to and from the derived class's block at one position that reads
 * and writes share. Reading back what was just written therefore needs a Seek first. The string
 * forms work out a length and leave the copying to the byte forms.
 */
#include "kelbrin/bstream.h"

#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

constexpr uint32_t kMaxBlock = 0xFFFF;  // what a 16-bit position reaches

}  // namespace

ct_BStream::~ct_BStream() = default;

void ct_BStream::Seek(unsigned pos) {
  KB_REQUIRE(pos <= GetBlockSize(), kb::mod::BStream, 26);
  us_Pos = static_cast<uint16_t>(pos);
}

void ct_BStream::Clear() {
  SetBlockSize(0);
  us_Pos = 0;
}

void ct_BStream::Read(void* dest, unsigned n) {
  if (n == 0) return;
  // The sum is taken in 64 bits so that a huge n cannot wrap past the test: position 10 plus
  // 4294967288 would be 2 in 32 bits.
  KB_REQUIRE(uint64_t{us_Pos} + n <= GetBlockSize(), kb::mod::BStream, 26);
  std::memcpy(dest, static_cast<const char*>(GetBlock()) + us_Pos, n);
  us_Pos = static_cast<uint16_t>(us_Pos + n);
}

// A block the position could not address is refused with the same code.
void ct_BStream::Write(const void* src, unsigned n) {
  if (n == 0) return;
  const uint64_t end = uint64_t{us_Pos} + n;
  KB_REQUIRE(end <= kMaxBlock, kb::mod::BStream, 26);
  // Only a write past the end changes the size: with size 10 and position 4, writing 3 bytes
  // leaves size 10 and position 7.
  if (end > GetBlockSize()) SetBlockSize(static_cast<unsigned>(end));
  std::memcpy(static_cast<char*>(GetBlock()) + us_Pos, src, n);
  us_Pos = static_cast<uint16_t>(end);
}

// The string must end inside the block.
void ct_BStream::Read(char* s) {
  const unsigned size = GetBlockSize();
  KB_REQUIRE(us_Pos < size, kb::mod::BStream, 26);
  const char* from = static_cast<const char*>(GetBlock()) + us_Pos;
  const void* nul = std::memchr(from, '\0', size - us_Pos);
  KB_REQUIRE(nul != nullptr, kb::mod::BStream, 26);
  Read(s, static_cast<unsigned>(static_cast<const char*>(nul) - from) + 1);
}

void ct_BStream::Write(const char* s) { Write(s, static_cast<unsigned>(std::strlen(s)) + 1); }
