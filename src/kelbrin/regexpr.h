// The system's own pattern language. A pattern is compiled once into a chain
// of terms (ct_RegExpr), each a chain of elements (ct_SimpleExpr).
//
// It is not a standard dialect: repetition is possessive (an element takes
// all it can and never gives any back), `a&b` means a followed anywhere later
// by b, `a|b` picks the leftmost and then the longest alternative, and a
// leading `!` makes a term a zero-width test that the term does not match.
//
// Cost is bounded for hostile patterns: element and term chains are built,
// copied and destroyed by loops, groups nest at most kMaxGroupDepth deep
// (deeper is an invalid pattern), and every candidate start of a forward
// search lies at or after the position it was searched from.
#pragma once

#include <cstdint>

#include "kelbrin/charstr.h"

class ct_RegExpr;

// One element of a term: an anchor, a character class, a literal or a group,
// with its repetition. It owns its table, string, group and the rest of the
// chain behind it.
class ct_SimpleExpr {
 public:
  enum Kind : int16_t {
    kInvalid = 0,
    kLineStart = 1,  // ^
    kLineEnd = 2,    // $
    kAnyChar = 3,    // .
    kSet = 4,        // [...]
    kChar = 5,       // one literal character
    kString = 6,     // a literal run of two or more bytes
    kGroup = 7,      // (...)
  };
  enum Repeat : int16_t {
    kOnce = 0,
    kOptional = 1,   // ?
    kAnyCount = 2,   // *
    kOneOrMore = 3,  // +
  };
  static constexpr unsigned kMaxCount = 65535;

  // Parses the element at `pattern` and the rest of its term; `pattern` is
  // left where the term stopped. An invalid element leaves kind 0 on every
  // element of the chain. `pattern` must point to a non-empty string.
  ct_SimpleExpr(const char*& pattern, int csens, int type, int depth = 0);
  ct_SimpleExpr(const ct_SimpleExpr& other);  // deep copy of the whole chain
  ct_SimpleExpr& operator=(const ct_SimpleExpr&) = delete;
  ~ct_SimpleExpr();

  // Compiling steps. Each returns 1 when the pattern was well formed.
  static int ScanChar(const char*& p, char& c);  // one byte, escapes resolved
  int ScanSet(const char*& p);                   // p behind '['
  int ScanString(const char*& p);                // a literal run
  int ScanExpr(const char*& p, int depth);       // p behind '('

  // Candidate starts at or after p for a term beginning with this element,
  // or null: for a plain term, and for a negated one.
  const char* StartNormal(const char* p) const;
  const char* StartNeg(const char* p) const;

  // Matches this element with its repetition at p; on success `end` is
  // where the match ends.
  int TestMatchExpr(const char* p, const char*& end) const;

  // Bytes of the character at p in this element's language type: 2 for a
  // lead byte with its trail byte; a lead byte directly before the NUL counts
  // as one byte. Only the double-byte types 1-4 have lead bytes.
  int CharLen(const char* p) const {
    if (i_Type < 1 || i_Type > 4) return 1;
    return IsDBCSLeadByte(*p, i_Type) && p[1] != '\0' ? 2 : 1;
  }

  int16_t i_Kind = kInvalid;
  int16_t i_Repeat = kOnce;
  int16_t i_CSens = 1;  // 1 exact bytes, 0 through the base case tables
  int16_t i_Type = 0;   // language type of the character functions
  unsigned char c_Char = 0;       // kChar
  char* pc_Text = nullptr;        // kSet: 256-byte membership table; kString: the bytes
  ct_RegExpr* po_Group = nullptr;  // kGroup
  ct_SimpleExpr* po_Next = nullptr;

 private:
  ct_SimpleExpr() = default;  // an empty link, filled by ParseOne or CopyOne
  void ParseOne(const char*& p, int csens, int type, int depth);
  void CopyOne(const ct_SimpleExpr& other);
  const char* OwnStart(const char* p) const;
  bool KnownRepeat() const;
  unsigned MinCount() const;
  unsigned MaxCount() const;
  bool SetHas(char c) const { return pc_Text[static_cast<unsigned char>(c)] != 0; }
  // With a language type, bytes from 0x80 on have no case, as in the
  // type's string compare and candidate search: a match never lies where
  // the candidate search would not look.
  bool CharIs(char c) const {
    const auto b = static_cast<unsigned char>(c);
    if (i_CSens || (i_Type != 0 && c_Char >= 0x80)) return b == c_Char;
    return kb::kBaseUpper[b] == kb::kBaseUpper[c_Char];
  }
  bool StringAt(const char* p) const;
};

// One term of an expression, with the connector to the term after it.
class ct_RegExpr {
 public:
  enum Connector : int16_t { kNone = 0, kFollowedBy = 1, kOr = 2 };
  static constexpr int kMaxGroupDepth = 64;

  ct_RegExpr() = default;  // empty and invalid
  ct_RegExpr(const char* pattern, int csens, int type);
  ct_RegExpr(const ct_RegExpr& other);
  ct_RegExpr& operator=(const ct_RegExpr& other);
  ct_RegExpr& operator=(const char* pattern);  // case mode 1, language type 0
  ~ct_RegExpr();

  // Searches text from text + pos: forward 1 tries every candidate start from
  // there on, forward 0 only that position. On success pos is the match's
  // offset and len its length; otherwise pos is -1. Returns len (0 also for
  // an empty match, so callers test pos).
  unsigned Search(const char* text, int& pos, unsigned& len, int forward);

  // Keeps the candidate caches from one Search to the next on the same text,
  // for callers that search one unchanged text forward repeatedly; they call
  // ClearOldPosis whenever the text changes.
  void UseOldPosis(int on);
  void ClearOldPosis();

  int StartsNeg() const;
  int IsCSens() const;
  ct_RegExpr* GetOrExpr() const;  // the next alternative, or null

  // Compiling, matching and copying steps.
  void Scan(const char* pattern, int csens, int type, int depth = 0);
  const char* StartMatchSeq(const char* p);
  int TestMatchSeq(const char* p, const char*& end);
  int TestExprSeq(const char* p, int forward, const char*& start, const char*& end);
  int TestSelection(const char* p, int forward, const char*& start, const char*& end);
  void Copy(const ct_RegExpr& other);

  // The beginning of the text the current Search examines. One Search at a
  // time: searches never nest.
  static const char* pc_Start;

  int16_t i_Valid = 0;  // 1 when the expression from this term on is well formed
  const char* pc_ScanPos = nullptr;  // where parsing stopped
  int16_t i_Negated = 0;
  ct_SimpleExpr* po_Elements = nullptr;
  int16_t i_Connector = kNone;
  ct_RegExpr* po_NextTerm = nullptr;
  int16_t i_UseOldPosis = 0;
  const char* pc_CacheText = nullptr;  // null: cache empty
  const char* pc_CacheFrom = nullptr;
  const char* pc_CacheStart = nullptr;

  // Shortcuts that save work and never change a result (set when compiled,
  // see MarkFailMemo). A forward scan of a plain term, whose matching at a
  // position depends on that position alone, remembers the starts of its
  // first `*` or `+` element from which the term failed, and the positions
  // that repeat onto the same end, and fails there at once (i_Plain). A
  // failed forward search of a term whose candidates are plain byte
  // predicates, and whose `&` followers' are too, is remembered for the rest
  // of one Search: a later search from at or after pc_FailFrom fails as well
  // (i_FailMemo).
  int16_t i_Plain = 0;
  int16_t i_FailMemo = 0;
  // The cached candidate start answers a later question only for a term
  // whose candidates depend on the position alone (no negated term decides
  // them, no double-byte scan finds them); others are searched afresh every
  // time.
  int16_t i_CacheStarts = 0;
  uint64_t u_FailSearch = 0;
  const char* pc_FailFrom = nullptr;

 private:
  void Free();
  void MarkFailMemo();
  int FindInTerm(const char*& p, int forward, int resume, const char*& end);
  int StepLen(const char* p) const;
  static uint64_t s_SearchCount;
};

// An expression owns its terms through plain pointers and nothing points
// into it, so the collections may move it as raw bytes.
#include "coll/rules.h"
KB_DECLARE_RELOCATABLE(ct_RegExpr);
