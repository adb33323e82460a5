/*
 * Turns a rule line into flags, a pattern and, for expression rules, a compiled pattern, then
 * finds that pattern in segment texts. Parsing starts from a cleared rule and clears it again
 * after an error, so a failed line leaves nothing half filled. Searching picks the compiled
 * expression or a plain text comparison by the expression flag.
 */
#include "translation/strexpr.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "kelbrin/except.h"

ct_StrExpr::ct_StrExpr(const ct_StrExpr& other)
    : i_Case(other.i_Case),
      i_RegExpr(other.i_RegExpr),
      i_Order(other.i_Order),
      co_Pattern(other.co_Pattern),
      po_Compiled(other.po_Compiled != nullptr ? new ct_RegExpr(*other.po_Compiled) : nullptr) {}

ct_StrExpr& ct_StrExpr::operator=(const ct_StrExpr& other) {
  if (&other == this) return *this;
  // Built before the old one is deleted: if copying throws, this rule still owns a valid compiled
  // pattern.
  ct_RegExpr* compiled = other.po_Compiled != nullptr ? new ct_RegExpr(*other.po_Compiled) : nullptr;
  delete po_Compiled;
  po_Compiled = compiled;
  i_Case = other.i_Case;
  i_RegExpr = other.i_RegExpr;
  i_Order = other.i_Order;
  co_Pattern = other.co_Pattern;
  return *this;
}

ct_StrExpr::~ct_StrExpr() {
  delete po_Compiled;
  po_Compiled = nullptr;
}

namespace {
constexpr char kTrimSet[] = " \n\r\t";

void ClearRule(ct_StrExpr& rule) {
  delete rule.po_Compiled;
  rule.po_Compiled = nullptr;
  rule.i_Case = rule.i_RegExpr = rule.i_Order = 0;
  rule.co_Pattern.Assign("");
}
}  // namespace

int ct_StrExpr::ParseFlag(Text& s) {
  s.Trunc(kTrimSet);
  if (s.GetLen() == 0 || (s[0] != '0' && s[0] != '1')) RaiseError(kBadLine);
  const int flag = s[0] - '0';
  // Only the flag itself goes, so "101<b>" yields 1, 0 and 1 in three calls and leaves "<b>".
  s.Delete(0, 1);
  return flag;
}

bool ct_StrExpr::Parse(const char* line) {
  ClearRule(*this);
  if (line == nullptr || std::strlen(line) > Text::kMaxLen) return false;
  const std::optional<int> error = kb::CatchInt([&] {
    Text rest(line);
    i_RegExpr = static_cast<int16_t>(ParseFlag(rest));
    i_Case = static_cast<int16_t>(ParseFlag(rest));
    i_Order = static_cast<int16_t>(ParseFlag(rest));
    rest.Trunc(kTrimSet);
    if (rest.GetLen() == 0) RaiseError(kBadLine);
    co_Pattern = rest;
    if (i_RegExpr) {
      po_Compiled = new ct_RegExpr(co_Pattern.GetStr(), i_Case, 0);
      if (!po_Compiled->i_Valid) RaiseError(kBadExpression);
    }
  });
  if (error) ClearRule(*this);
  return !error;
}

bool ct_StrExpr::Search(const Text& text, int16_t& pos, uint16_t& len) const {
  if (pos < 0 || static_cast<unsigned>(pos) > text.GetLen()) return false;
  if (i_RegExpr) {
    if (po_Compiled == nullptr || !po_Compiled->i_Valid) return false;
    int at = pos;
    unsigned n = 0;
    po_Compiled->Search(text.GetStr(), at, n, 1);
    // Positions are handed on as int16_t, so a match starting beyond 32767 counts as none; pos is
    // written only after this test.
    if (at < 0 || at > INT16_MAX) return false;
    pos = static_cast<int16_t>(at);
    len = static_cast<uint16_t>(n);
    return true;
  }
  if (co_Pattern.GetLen() == 0) return false;
  const int at = text.First(co_Pattern, static_cast<unsigned>(pos), i_Case);
  if (at < 0 || at > INT16_MAX) return false;
  pos = static_cast<int16_t>(at);
  len = static_cast<uint16_t>(co_Pattern.GetLen());
  return true;
}
