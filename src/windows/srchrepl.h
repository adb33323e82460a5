// The options of the find, replace and fold commands of the text windows:
// one program-wide object per command that keeps what its dialog set from
// one use to the next, compiles its pattern into the system's expressions
// and searches one row of text with it.
//
// Who owns what: each object owns its compiled expressions (plain
// pointers, null until Compile) and frees them in Compile and in its
// destructor. A compiled expression is valid until the next Compile; a
// Compile that fails leaves no expression behind, so a later search cannot
// use one that does not work (the repeat commands compile again and refuse
// on 0). An expression object with its regular-expression flag set but
// nothing compiled finds nothing.
//
// Texts are bounded: a pattern, replacement or fold expression holds at
// most kMaxText characters (what the dialogs read through the shared
// 1024-byte buffer); Compile refuses a longer one, and the replacement of
// a match is copied only into a buffer it fits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelbrin/bin/policy.h"
#include "kelbrin/str.h"

class ct_RegExpr;
class ct_SubstExpr;

class ct_MatchParams {
 public:
  using Text = gStr<Bn_Bl, unsigned>;
  static constexpr unsigned kMaxText = 1023;
  // The history lists of the dialogs: search and fold expressions,
  // replacements.
  static constexpr int kExpressionHistory = 2;
  static constexpr int kReplaceHistory = 3;

  // Searches the NUL-terminated text from offset pos: on a hit pos is its
  // offset and len its length, otherwise pos = -1 and len = 0.
  virtual void Search(const char* text, int16_t& pos, uint16_t& len) = 0;
  // Prepares the compiled expressions: non-zero when the object can be used.
  virtual int Compile() = 0;
  // Non-zero when there is something to search for.
  virtual int IsSet() = 0;

  int16_t i_Lang = 0;        // language type of the searches and expressions
  int16_t i_Scope = 1;       // 1 whole text, 2 the block
  int16_t b_WholeWords = 0;
  int16_t i_Direction = 1;   // 1 down, 2 up
  int16_t i_Origin = 1;      // 1 from the cursor, 2 from the start or end of the scope
  int16_t b_RegExpr = 0;
  int16_t b_CaseSens = 0;

 protected:
  ct_MatchParams() = default;
  ~ct_MatchParams() = default;
  ct_MatchParams(const ct_MatchParams&) = delete;
  ct_MatchParams& operator=(const ct_MatchParams&) = delete;

  // The plain search of one text: the double-byte forms for any language
  // type but 0.
  static void PlainSearch(const char* text, const Text& what, int lang, int csens, int16_t& pos, uint16_t& len);
  static void ExprSearch(ct_RegExpr* expr, const char* text, int16_t& pos, uint16_t& len);
};

class ct_SearchParams : public ct_MatchParams {
 public:
  ct_SearchParams() = default;
  ~ct_SearchParams();

  void Search(const char* text, int16_t& pos, uint16_t& len) override;
  // 0 for an empty or too long pattern; 1 for a plain one; otherwise the
  // compiled expression's status.
  int Compile() override;
  int IsSet() override { return co_Pattern.GetLen() != 0; }

  Text co_Pattern{};
  ct_RegExpr* pco_RegExpr = nullptr;  // owned
};

class ct_ReplaceParams : public ct_SearchParams {
 public:
  ct_ReplaceParams() = default;
  ~ct_ReplaceParams();

  // The search of the compiled substitution, which remembers the hit's
  // registers for the replacement.
  void Search(const char* text, int16_t& pos, uint16_t& len) override;
  // 0 for an empty pattern or a text too long; else the substitution's
  // status.
  int Compile() override;
  // 1 when the replacement is not at fault (the pattern is, or nothing is),
  // 0 when it is: the dialog puts its message on that field.
  int Validate();
  // The replacement of the last hit into buf of cap bytes, NUL-terminated.
  // 0 (and buf empty) when there is no hit or it does not fit. The
  // registers point into the searched text: it must not have changed.
  int CopyReplacement(char* buf, std::size_t cap);

  Text co_Replace{};
  ct_SubstExpr* pco_SubstExpr = nullptr;  // owned
  int16_t b_Confirm = 1;

 private:
  void DropSubst();
};

class ct_FoldParams : public ct_MatchParams {
 public:
  ct_FoldParams() = default;
  ~ct_FoldParams();

  // The current expression: the first while b_FirstExpr is 1.
  void Search(const char* text, int16_t& pos, uint16_t& len) override;
  // 1 usable, 0 not; an expression that does not compile is reported (error
  // 408 with its text).
  int Compile() override;
  int IsSet() override { return co_Expr1.GetLen() != 0; }
  int NeedsSecondExpression() const { return i_Mode == 3 || i_Mode == 4; }

  int16_t i_Lang1 = 0;
  int16_t i_Lang2 = 0;
  Text co_Expr1{};
  Text co_Expr2{};
  ct_RegExpr* pco_RegExpr1 = nullptr;  // owned
  ct_RegExpr* pco_RegExpr2 = nullptr;  // owned
  int16_t i_Above = 0;                 // 0..999
  int16_t i_Below = 0;
  int16_t b_FirstExpr = 1;
  int16_t i_Mode = 2;  // 1 without, 2 with the expression, 3 between, 4 outside both
  int16_t b_KeepFolding = 0;

 private:
  void DropExprs();
};

// The objects of the run, made at start-up in this order.
extern ct_SearchParams co_SearchParams;
extern ct_ReplaceParams co_ReplaceParams;
extern ct_FoldParams co_FoldParams;
