#include "translation/strexpr.h"

ct_StrExpr::ct_StrExpr(const ct_StrExpr& other)
    : i_Case(other.i_Case),
      i_RegExpr(other.i_RegExpr),
      i_Order(other.i_Order),
      co_Pattern(other.co_Pattern),
      po_Compiled(other.po_Compiled != nullptr ? new ct_RegExpr(*other.po_Compiled) : nullptr) {}

ct_StrExpr& ct_StrExpr::operator=(const ct_StrExpr& other) {
  if (&other == this) return *this;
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
