// The successive matches of one expression over one text, as a forward scan
// finds them that searches again behind each match and stops at the first
// failed or empty search. The scan remembers the last text it was given and
// the searches it made; on a text that differs from that one in a single
// stretch (a keystroke, a deletion) it searches again only where the change
// can have reached, and takes the other results over.
//
// This is sound for the expressions Supports accepts: one term, not negated,
// of characters, sets, strings and '.' without double-byte characters. A
// search of such a term reads forward from where it starts and nothing else,
// and the scan records how far each search read. Other expressions are left
// to ct_RegExpr::Search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kelbrin/regexpr.h"

class ct_RegExprScan {
 public:
  struct Match {
    int32_t i_Pos = 0;
    int32_t i_Len = 0;
  };

  static bool Supports(const ct_RegExpr& expr);

  // The first match in text, as expr.Search(text, pos = 0, len, 1) finds it
  // for an expression Supports accepts: pos -1 when there is none.
  static void First(const ct_RegExpr& expr, const char* text, int& pos, unsigned& len);

  // The non-empty matches of expr (which Supports accepts) in the text of
  // length len (below 2^31 - 64: offsets are 32-bit), which must be followed
  // by a NUL; a NUL inside it ends the text as it ends every search.
  const std::vector<Match>& Scan(const ct_RegExpr& expr, const char* text, std::size_t len);

  // Searches made by the last scan, the ones taken over included.
  std::size_t SearchCount() const { return a_Steps.size(); }
  std::size_t ReusedCount() const { return u_Reused; }

 private:
  // One search of the scan: from where it started, the match it found
  // (start -1: none; an empty match also ends the scan) and the end of the
  // bytes it read, exclusive.
  struct Step {
    int32_t i_From = 0;
    int32_t i_Start = -1;
    int32_t i_End = 0;
    int32_t i_Reach = 0;
  };

  // text holds size bytes, its NUL the last; width is i_Width.
  static Step SearchFrom(const ct_SimpleExpr* first, const char* text, int32_t from, int32_t size, int32_t width);
  // Writes into out everything the matching of a supported term depends on.
  static void Signature(const ct_RegExpr& expr, std::string& out);
  // Appends the searches of the new scan from `from` on to a_Work, until one
  // ends the scan or the old steps from oldFirst on can be taken over: those
  // that began at or after suffixFrom, in the common tail, shifted by delta.
  void AppendFrom(const ct_SimpleExpr* first, const char* text, int32_t size, int32_t from, std::size_t oldFirst,
                  int32_t delta, int32_t suffixFrom);

  std::string s_Signature{};  // the expression the steps belong to
  std::string s_Probe{};      // the signature of the expression asked about
  int32_t i_Width = 1;        // bytes one repetition of an element may read: the longest string's
  std::string s_Text{};       // the last text with its NUL
  std::vector<Step> a_Steps{};
  std::vector<Step> a_Work{};
  std::vector<Match> a_Matches{};
  std::size_t u_Reused = 0;
};
