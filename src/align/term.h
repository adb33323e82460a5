// An entry of an alignment dictionary: up to three term strings, of which
// the first i_Count are in use, and whether the entry is active. Kept in
// gArr<ct_Term>, whose value operations compare entries with operator==.
#pragma once

#include <cstdint>

#include "coll/rules.h"
#include "kelbrin/str.h"

class ct_Term {
 public:
  using Text = gStr<Bn_Bl, unsigned>;
  static constexpr int kMaxTerms = 3;

  // No term in use, three empty strings, active.
  ct_Term() = default;

  // 1 when the counts are equal and the strings in use are equal byte by
  // byte, else 0. The active flag and the strings beyond the count do not
  // count. A count outside 0..3 compares no more than the three strings.
  int16_t operator==(const ct_Term& other) const;

  int16_t i_Count = 0;
  Text co_Terms[kMaxTerms];
  int16_t i_Active = 1;
};

KB_DECLARE_RELOCATABLE(ct_Term);
