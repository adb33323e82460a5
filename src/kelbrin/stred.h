// A small editor over one string: it searches (for a character, a text, a
// regular expression or a substitution expression) step by step and replaces
// what it found, once, every occurrence, or every occurrence with each
// replacement searched again.
//
// The editor keeps pointers, not copies: the string, the search text, the
// replacement and the expressions belong to the caller and must outlive
// their use here.
#pragma once

#include <cstdint>

#include "kelbrin/bin/policy.h"
#include "kelbrin/str.h"

class ct_RegExpr;
class ct_SubstExpr;

class ct_StrEd {
 public:
  using String = gStr<Bn_Bl, unsigned>;
  enum Kind : int16_t { kNone = 0, kChar = 1, kText = 2, kRegExpr = 3, kSubstExpr = 4 };
  // ReplaceAllRecursive stops after this many replacements: a replacement
  // that recreates its match every time would otherwise never end.
  static constexpr unsigned kMaxRecursiveReplacements = 65535;

  ct_StrEd() { Reset(0); }

  void Assign(String* s);  // s must not be null

  // A one-character what searches for that character, a longer one for the
  // text; repl replaces each occurrence.
  void SetSearch(const char* what, const char* repl, int csens, int reset);
  void SetSearch(ct_RegExpr* e, const char* repl, int reset);
  void SetSearch(ct_SubstExpr* e, int reset);  // the replacement comes from e

  void Reset(unsigned pos);

  // Finds the next occurrence behind the last match or replacement.
  void Search();
  // Replaces the current occurrence; the next Search goes on behind the
  // replacement.
  void Replace();
  // Search and Replace until a search finds nothing.
  void ReplaceAll();
  // The same, but each search begins at the start of the previous
  // replacement, so it finds matches the replacement made. Returns 1 when a
  // search found nothing more, 0 when it stopped: at
  // kMaxRecursiveReplacements, or before a replacement that would take the
  // string past its longest length.
  int ReplaceAllRecursive();

  int Found() const { return i_Found; }
  int GetPos() const;
  int GetLen() const;

  int16_t i_Kind = kNone;
  int16_t i_Ready = 0;
  int16_t i_Found = 0;
  int i_Pos = 0;  // start of the current match, or where searching goes on
  int i_Len = 0;  // length of the current match; after Replace, of the replacement
  int16_t i_EmptyMatch = 0;
  String* po_Str = nullptr;
  int16_t i_CSens = 1;
  char c_Char = 0;
  const char* pc_Search = nullptr;
  ct_RegExpr* po_RegExpr = nullptr;
  ct_SubstExpr* po_SubstExpr = nullptr;
  const char* pc_Repl = nullptr;
  int i_ReplLen = 0;

 private:
  bool Searchable() const;
  bool Advance(int len);
  int Find(const char* text, int from);
  void SetFound(int pos);
  void RequireReplacement() const;
  std::size_t LookBack() const;
};
