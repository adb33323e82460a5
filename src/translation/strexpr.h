// A rule expression of the formatting-code check: flag words that the rule
// set fills in when it parses a rule, the pattern, and the pattern compiled
// when the rule is a regular expression. Kept in gArr<ct_StrExpr>, which
// builds and destroys elements in place.
//
// A rule line is three flag characters, each '0' or '1' after optional
// blanks, tabs, CR or LF (expression, case, order, in this order; nothing
// needs to separate them), then the pattern: the rest of the line, trimmed,
// not empty. "1 0 1 <[!>]+>" and "101<[!>]+>" are the same rule.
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

  // Fills the rule from one rule line. false (the rule is left empty) when
  // a flag is missing or not '0'/'1', the pattern is empty, or the pattern
  // of an expression rule does not compile.
  bool Parse(const char* line);
  // Trims s, takes its first character as a flag and removes it: 0 or 1.
  // An empty s or another character raises error kBadLine.
  static int ParseFlag(Text& s);

  // The next match at or behind pos (which must not be negative): pos
  // becomes its start and len its length. false when there is none; pos
  // and len are then left as they were.
  bool Search(const Text& text, int16_t& pos, uint16_t& len) const;

  static constexpr int kBadLine = 1;
  static constexpr int kBadExpression = 2;

  int16_t i_Case = 0;     // compare case-sensitively
  int16_t i_RegExpr = 0;  // the pattern is a regular expression
  int16_t i_Order = 0;    // order flag of the rule
  Text co_Pattern;
  ct_RegExpr* po_Compiled = nullptr;  // owned; null when nothing is compiled
};

KB_DECLARE_RELOCATABLE(ct_StrExpr);
