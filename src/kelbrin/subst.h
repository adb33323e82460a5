// Substitution expressions: a search pattern cut into elements, each a
// literal text or a regular expression, parts of whose match are kept in 36
// registers (0-9, A-Z), and a substitution text that refers to them.
//
// Search pattern:  `#n` behind an element keeps in register n the gap from
// the end of that element's match to the start of the next element's match
// (the next element is searched forward); `#(text)n` makes text an element
// and keeps its match in register n; any other text is an element that must
// match where the one before it ended. Substitution text: `#n` inserts
// register n. A `#` behind a backslash is text. A pattern that does not parse
// leaves the expression invalid; that is no error.
#pragma once

#include <cstddef>
#include <cstdint>

class ct_RegExpr;

class ct_SubstExpr {
 public:
  static constexpr int kRegisters = 36;

  // One element of the search chain; it owns its text and expression.
  class ct_SearchElement {
   public:
    // The first n bytes of text; n must not be 0. mode 0 resolves the
    // literal escapes, any other mode compiles a regular expression.
    ct_SearchElement(const char* text, size_t n, int search, int mode, int csens, int type);
    ct_SearchElement(const ct_SearchElement& other);  // this element only, not the rest
    ct_SearchElement& operator=(const ct_SearchElement&) = delete;
    ~ct_SearchElement();

    int16_t i_Valid = 0;   // 1 for a literal; the expression's validity otherwise
    int16_t i_Search = 0;  // 1 searched forward from the cursor, 0 anchored at it
    int16_t i_Mode = 0;    // 0 literal text, otherwise regular expression
    int16_t i_CSens = 1;
    int16_t i_Type = 0;    // language type of the character functions
    const char* pc_MatchStart = nullptr;
    const char* pc_MatchEnd = nullptr;
    char* pc_Text = nullptr;
    ct_RegExpr* po_Expr = nullptr;  // null in literal mode
    ct_SearchElement* po_Next = nullptr;
  };

  // One piece of the substitution: its text, then the text of its register.
  class ct_SubstElement {
   public:
    ct_SubstElement(const char* text, size_t n, int reg, int escapes, int type);
    ct_SubstElement(const ct_SubstElement& other);  // this element only
    ct_SubstElement& operator=(const ct_SubstElement&) = delete;
    ~ct_SubstElement();

    char* pc_Text = nullptr;
    int16_t i_Register = -1;  // -1 for none
    ct_SubstElement* po_Next = nullptr;
  };

  struct ct_Register {
    int16_t i_Kind = -1;  // -1 free, 0 its element's match, 1 the gap behind its element
    ct_SearchElement* po_Element = nullptr;
  };

  ct_SubstExpr() = default;  // empty and invalid
  // mode 0: every element literal, else every element a regular expression;
  // escapes non-zero resolves escapes in the substitution texts too.
  ct_SubstExpr(const char* search, const char* subst, int mode, int csens, int type, int escapes);
  ct_SubstExpr(const ct_SubstExpr& other);
  ct_SubstExpr& operator=(const ct_SubstExpr& other);
  ~ct_SubstExpr();

  // Finds the next match in text from text + pos: pos becomes its offset and
  // len its length (the result), or pos -1 when there is none.
  unsigned Search(const char* text, int& pos, unsigned& len);

  // The substitution for the last match, and the text of one register. The
  // copies write at most cap - 1 bytes and a NUL, and return the full
  // length: a result of cap or more means the copy was cut.
  unsigned GetSubstLen();
  unsigned CopySubstString(char* out, size_t cap);
  unsigned GetSubLen(char reg);
  unsigned CopySubString(char reg, char* out, size_t cap);

  // '0'-'9' give 0-9, 'A'-'Z' and 'a'-'z' give 10-35, anything else -1.
  static int CalcNumber(char c);

  // The matching step of Search from pos, in the text that begins at
  // pc_Start: 1 when every element matched.
  int TestExpr(const char* pos);
  // Replaces this expression by a deep copy of other.
  void Copy(const ct_SubstExpr& other);

  // The beginning of the text of the current Search: one search at a time.
  static const char* pc_Start;

  int16_t i_Valid = 0;
  int16_t i_Found = 0;
  ct_Register ao_Registers[kRegisters] = {};
  ct_SearchElement* po_Search = nullptr;
  ct_SubstElement* po_Subst = nullptr;

 private:
  void Free();
  int ParseSearch(const char* p, int mode, int csens, int type);
  int ParseSubst(const char* p, int escapes, int type);
  void AppendSearch(ct_SearchElement* e, ct_SearchElement*& last);
  int MatchElement(ct_SearchElement* e, const char* cursor);
  // Start and end of a register's text after a match.
  bool RegisterUsed(int n) const;
  bool RegisterBounded(int n) const;
  void RegisterText(int n, const char*& start, const char*& end) const;
};

// Replaces in place every occurrence of the two bytes pair in text by the
// one byte c; the search goes on at the replaced byte. A type other than 0
// searches by the double-byte rules of that language type.
void ct_SubstExpr_Repl(char* text, const char* pair, char c, int type);
