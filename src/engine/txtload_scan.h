// The byte scans of the bulk text load: one pass over the bytes in front of
// a marker that finds the opener and notes what the row will need, 32 bytes
// at a time where the processor has AVX2, else 16, and the copies that drop
// carriage returns.
#pragma once

#include <cstddef>

namespace engine {

// What one pass over the bytes in front of a marker finds: the opener, how
// many carriage returns and whether a run opener came before it.
struct OpenerScan {
  const char* pc_Opener = nullptr;
  std::size_t u_Returns = 0;
  bool b_Runs = false;
  bool b_TagA = false;  // the bytes a tag pattern's match must start with
  bool b_TagB = false;
};

// The bytes the pass looks out for besides the opener; a tag byte not in
// use is a carriage return.
struct ScanBytes {
  char c_Opener = 0;
  char c_RunOpen = 0;
  char c_TagA = '\r';
  char c_TagB = '\r';
  bool b_Avx2 = false;  // the processor has AVX2
};

// The opener within the n bytes at p, and what stands in front of it.
OpenerScan ScanToOpener(const char* p, std::size_t n, const ScanBytes& look);
// Whether the processor has what the 32-byte pass needs.
bool HasAvx2();

std::size_t CountByte(const char* p, std::size_t n, char c);
// Copies n bytes without their `returns` carriage returns; returns the end
// in dst. Once the last one is dropped the rest goes in one copy.
char* CopyDroppingReturns(char* dst, const char* src, std::size_t n, std::size_t returns);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace engine
