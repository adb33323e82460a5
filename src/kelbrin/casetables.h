// Tables behind the character functions (charstr.h), indexed by the
// unsigned byte value. They decide sort order and case-insensitive search of
// stored texts, so every entry is literal data.
#pragma once

#include <cstdint>

#include "kelbrin/charstr.h"  // kBaseUpper, kBaseLower

namespace kb {

// Upper-case tables of the single-byte code pages other than the base one.
extern const unsigned char kUpper1250[256];
extern const unsigned char kUpper1251[256];
extern const unsigned char kUpper1253[256];
extern const unsigned char kUpper1258[256];

// Letters and digits: 1 alphanumeric, 0 not.
extern const unsigned char kAlnumBase[256];
extern const unsigned char kAlnum1250[256];
extern const unsigned char kAlnum1251[256];
extern const unsigned char kAlnum1253[256];

// Double-byte state words: [0] stands for every byte below 0x80, [k] for the
// byte 0x7F + k. Low 4 bits: 1 below 0x80, 2 single-byte character above
// 0x7F, 3 or 4 lead byte, 0 neither; high 4 bits: the group.
extern const uint16_t kState932[129];
extern const uint16_t kState936[129];
extern const uint16_t kState950[129];
extern const uint16_t kState949[129];

}  // namespace kb
