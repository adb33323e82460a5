// A rule expression of the formatting-code check: flag words that the rule
// set fills in when it parses a rule, the pattern, and the pattern compiled
// when the rule is a regular expression. Kept in gArr<ct_StrExpr>, which
// builds and destroys elements in place.
#pragma once

#include <cstdint>

#include "coll/rules.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/str.h"

class ct_StrExpr {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // An empty pattern, nothing compiled, every flag 0.
  ct_StrExpr() = default;
  // Copies own their compiled pattern: each element frees only its own.
  ct_StrExpr(const ct_StrExpr& other);
  ct_StrExpr& operator=(const ct_StrExpr& other);
  // Destroys the compiled pattern, then the pattern text.
  ~ct_StrExpr();

  int16_t i_Case = 0;     // compare case-sensitively
  int16_t i_RegExpr = 0;  // the pattern is a regular expression
  int16_t i_Order = 0;    // order flag of the rule
  Text co_Pattern;
  ct_RegExpr* po_Compiled = nullptr;  // owned; null when nothing is compiled
};

KB_DECLARE_RELOCATABLE(ct_StrExpr);
