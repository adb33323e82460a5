// A term that ct_RegExprScan supports, compiled once into one byte table per
// element. First finds what ct_RegExprScan::First finds; where the elements'
// own tests take a call and a switch for every byte, a table look-up does.
// Loading a text searches every row with each tag pattern, which is where
// this pays. String elements keep their own test, and their own candidate
// scan when one of them may begin the term.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kelbrin/regexpr.h"

class ct_RegExprTerm {
 public:
  // False (and nothing compiled) for an expression ct_RegExprScan does not
  // support. The term refers to expr's string elements: expr must outlive it
  // unchanged.
  bool Compile(const ct_RegExpr& expr);
  bool IsCompiled() const { return po_First != nullptr; }

  // As ct_RegExprScan::First(expr, text, pos, len) for the compiled expr.
  void First(const char* text, int& pos, unsigned& len) const;

 private:
  struct Element {
    const ct_SimpleExpr* po_String = nullptr;  // a string element: its own test
    uint16_t u_Min = 0;
    uint16_t u_Max = 0;
    std::array<uint8_t, 256> a_Takes{};  // 1 for each byte one repetition takes
  };

  const char* FindStart(const char* p) const;
  bool MatchAt(const char* p, const char*& end) const;

  const ct_SimpleExpr* po_First = nullptr;
  std::vector<Element> a_Elements{};
  std::array<uint8_t, 256> a_Starts{};  // bytes a candidate start may hold
  int i_StartByte = -1;                  // the only such byte, else -1
  bool b_StringStarts = false;           // a string may begin the term
};
