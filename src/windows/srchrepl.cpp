/*
 * Compiles the patterns of find, replace and fold and searches one row of text with them, from an
 * offset that is overwritten with the hit's. Plain find and fold patterns go to string functions,
 * regular expressions to a ct_RegExpr. Replace uses a ct_SubstExpr for both kinds, since the same
 * object later builds the replacement text. Compile therefore comes before Search, and
 * CopyReplacement after the Search whose hit it replaces.
 */
#include "windows/srchrepl.h"

#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/subst.h"
#include "platform/dusmora/errorbox.h"

ct_SearchParams co_SearchParams;
ct_ReplaceParams co_ReplaceParams;
ct_FoldParams co_FoldParams;

namespace {

void Miss(int16_t& pos, uint16_t& len) {
  pos = -1;
  len = 0;
}

bool TooLong(const ct_MatchParams::Text& t) { return t.GetLen() > ct_MatchParams::kMaxText; }

// A new expression, or null when it does not compile.
ct_RegExpr* CompileExpr(const ct_MatchParams::Text& t, int csens, int lang) {
  auto* e = new ct_RegExpr(t.GetStr(), csens, lang);
  if (e->i_Valid) return e;
  delete e;
  return nullptr;
}

}  // namespace

// --- ct_MatchParams ---------------------------------------------------------

void ct_MatchParams::PlainSearch(const char* text, const Text& what, int lang, int csens, int16_t& pos,
                                 uint16_t& len) {
  // pos may stand on the NUL, never behind it; the test reads no further
  // than pos, so a long row is not measured at every search.
  if (pos < 0 || std::memchr(text, '\0', static_cast<std::size_t>(pos)) != nullptr) return Miss(pos, len);
  const char* from = text + pos;
  const char* pat = what.GetStr();
  const char* hit = nullptr;
  if (csens) {
    hit = lang != 0 ? FirstDBCSSub(from, pat, lang) : std::strstr(from, pat);
  } else {
    hit = lang != 0 ? IFirstDBCSSub(from, pat, lang) : IFirstSub(from, pat);
  }
  if (hit == nullptr) return Miss(pos, len);
  // Counted from the row's start, not from where the search began: "ab" in "abcab" from offset 1
  // gives 3.
  pos = static_cast<int16_t>(hit - text);
  len = static_cast<uint16_t>(what.GetLen());
}

void ct_MatchParams::ExprSearch(ct_RegExpr* expr, const char* text, int16_t& pos, uint16_t& len) {
  if (expr == nullptr || pos < 0) return Miss(pos, len);
  int at = pos;
  unsigned n = 0;
  expr->Search(text, at, n, 1);
  // An offset that int16_t cannot hold counts as a miss; the cast below would otherwise turn it
  // into a wrong position.
  if (at < 0 || at > INT16_MAX) return Miss(pos, len);
  pos = static_cast<int16_t>(at);
  len = static_cast<uint16_t>(n);
}

// --- ct_SearchParams --------------------------------------------------------

ct_SearchParams::~ct_SearchParams() {
  delete pco_RegExpr;
  pco_RegExpr = nullptr;
}

void ct_SearchParams::Search(const char* text, int16_t& pos, uint16_t& len) {
  KB_REQUIRE(co_Pattern.GetLen() != 0, kb::mod::SrchRepl, 70);
  // A compiled expression goes before the flag: it stays in use until the next Compile, even if
  // b_RegExpr was cleared meanwhile.
  if (pco_RegExpr != nullptr) return ExprSearch(pco_RegExpr, text, pos, len);
  if (b_RegExpr) return Miss(pos, len);  // compiled with another setting, or failed
  PlainSearch(text, co_Pattern, i_Lang, b_CaseSens, pos, len);
}

int ct_SearchParams::Compile() {
  if (co_Pattern.GetLen() == 0) return 0;
  // Dropped before the length test, so a pattern that is too long leaves no expression; for a
  // plain pattern the null pointer sends Search to PlainSearch.
  delete pco_RegExpr;
  pco_RegExpr = nullptr;
  if (TooLong(co_Pattern)) return 0;
  if (!b_RegExpr) return 1;
  pco_RegExpr = CompileExpr(co_Pattern, b_CaseSens, i_Lang);
  return pco_RegExpr != nullptr ? 1 : 0;
}

// --- ct_ReplaceParams -------------------------------------------------------

ct_ReplaceParams::~ct_ReplaceParams() { DropSubst(); }

void ct_ReplaceParams::DropSubst() {
  delete pco_SubstExpr;
  pco_SubstExpr = nullptr;
}

void ct_ReplaceParams::Search(const char* text, int16_t& pos, uint16_t& len) {
  // Unlike the base class, a plain pattern needs a successful Compile here too.
  KB_REQUIRE(pco_SubstExpr != nullptr, kb::mod::SrchReplH, 104);
  if (pos < 0) return Miss(pos, len);
  int at = pos;
  unsigned n = 0;
  pco_SubstExpr->Search(text, at, n);
  if (at < 0 || at > INT16_MAX) return Miss(pos, len);
  pos = static_cast<int16_t>(at);
  len = static_cast<uint16_t>(n);
}

int ct_ReplaceParams::Compile() {
  if (co_Pattern.GetLen() == 0) return 0;
  DropSubst();
  if (TooLong(co_Pattern) || TooLong(co_Replace)) return 0;
  auto* e = new ct_SubstExpr(co_Pattern.GetStr(), co_Replace.GetStr(), b_RegExpr, b_CaseSens, i_Lang, 1);
  if (!e->i_Valid) {
    delete e;
    return 0;
  }
  pco_SubstExpr = e;
  return e->i_Valid;
}

int ct_ReplaceParams::Validate() {
  if (co_Pattern.GetLen() == 0) return 1;
  // On success this also leaves the new substitution in place, ready for Search.
  if (Compile()) return 1;
  // Tested before the replacement: when both are too long, the pattern gets the blame and the
  // answer is 1.
  if (TooLong(co_Pattern)) return 1;
  if (TooLong(co_Replace)) return 0;
  // The pattern is at fault when it fails with a replacement that cannot
  // be: the empty one.
  const ct_SubstExpr searchOnly(co_Pattern.GetStr(), "", b_RegExpr, b_CaseSens, i_Lang, 1);
  // If the pattern works with an empty replacement, the real replacement was at fault (0); if it
  // fails again, the pattern was (1).
  return searchOnly.i_Valid ? 0 : 1;
}

int ct_ReplaceParams::CopyReplacement(char* buf, std::size_t cap) {
  if (buf == nullptr || cap == 0) return 0;
  buf[0] = '\0';
  if (pco_SubstExpr == nullptr || !pco_SubstExpr->i_Found) return 0;
  const unsigned n = pco_SubstExpr->CopySubstString(buf, cap);
  // With cap 10 a result of 9 is accepted; 10 is refused and buf emptied, so no cut replacement
  // reaches the text.
  if (n < cap) return 1;
  buf[0] = '\0';
  return 0;
}

// --- ct_FoldParams ----------------------------------------------------------

ct_FoldParams::~ct_FoldParams() { DropExprs(); }

void ct_FoldParams::DropExprs() {
  delete pco_RegExpr1;
  delete pco_RegExpr2;
  // Nulled so that a second call, from Compile or the destructor, deletes nothing twice.
  pco_RegExpr1 = pco_RegExpr2 = nullptr;
}

void ct_FoldParams::Search(const char* text, int16_t& pos, uint16_t& len) {
  KB_REQUIRE(co_Expr1.GetLen() != 0, kb::mod::SrchRepl, 249);
  const bool first = b_FirstExpr != 0;
  if (b_RegExpr) return ExprSearch(first ? pco_RegExpr1 : pco_RegExpr2, text, pos, len);
  const Text& what = first ? co_Expr1 : co_Expr2;
  // The second expression may be empty in the modes that do not need it, as Compile lets it pass.
  if (what.GetLen() == 0) return Miss(pos, len);
  PlainSearch(text, what, first ? i_Lang1 : i_Lang2, b_CaseSens, pos, len);
}

int ct_FoldParams::Compile() {
  const bool both = NeedsSecondExpression();
  if (co_Expr1.GetLen() == 0 || (both && co_Expr2.GetLen() == 0)) return 0;
  DropExprs();
  auto& box = GetErrorBox();
  if (TooLong(co_Expr1) || (both && TooLong(co_Expr2))) {
    // When both are too long, the first is the one reported.
    box.Message(dusmora::kBadExpression, (TooLong(co_Expr1) ? co_Expr1 : co_Expr2).GetStr(), 0);
    return 0;
  }
  if (!b_RegExpr) return 1;
  pco_RegExpr1 = CompileExpr(co_Expr1, b_CaseSens, i_Lang1);
  if (both) pco_RegExpr2 = CompileExpr(co_Expr2, b_CaseSens, i_Lang2);
  // Both are compiled before either is reported, so two bad expressions give two messages in one
  // go.
  if (pco_RegExpr1 == nullptr) box.Message(dusmora::kBadExpression, co_Expr1.GetStr(), 0);
  if (both && pco_RegExpr2 == nullptr) box.Message(dusmora::kBadExpression, co_Expr2.GetStr(), 0);
  const bool usable = pco_RegExpr1 != nullptr && (!both || pco_RegExpr2 != nullptr);
  // One good expression of a pair is dropped as well: a search must not run with half of it.
  if (!usable) DropExprs();
  return usable ? 1 : 0;
}
