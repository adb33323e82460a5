// Regular expressions from outside: "pattern NUL text" (a missing NUL: the
// pattern searches itself). The pattern is compiled in both case modes and
// language types 0, 1 and -1; each valid expression searches the text
// forward from every position and anchored at every position.
//
// Checks: every match lies inside the text and, anchored, where it was asked
// for; a forward match is a match anchored at its start, at least as long;
// keeping the candidate caches between searches changes no result; a copy
// finds what the original finds; and for patterns without negation in a
// single-byte type, no forward search passes over a position where a
// non-empty match starts. For a term the scan supports, the compiled term
// finds the scan's first match from every position.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/regexpr_scan.h"
#include "kelbrin/regexpr_term.h"

namespace {

struct Match {
  int pos = -1;
  unsigned len = 0;
  bool operator==(const Match&) const = default;
};

Match Find(ct_RegExpr& e, const std::string& text, int from, int forward) {
  Match m{from, 0};
  e.Search(text.c_str(), m.pos, m.len, forward);
  if (m.pos < 0) m = Match{};
  return m;
}

// The matches a caller stepping through the text finds: each search goes on
// behind the last match, one byte on after an empty one.
std::vector<Match> Walk(ct_RegExpr& e, const std::string& text) {
  std::vector<Match> out;
  int from = 0;
  while (from <= static_cast<int>(text.size())) {
    const Match m = Find(e, text, from, 1);
    if (m.pos < 0) break;
    out.push_back(m);
    from = m.pos + static_cast<int>(m.len > 0 ? m.len : 1);
  }
  return out;
}

void Check(const std::string& pattern, const std::string& text, int csens, int type) {
  ct_RegExpr e(pattern.c_str(), csens, type);
  if (!e.i_Valid) return;
  const int size = static_cast<int>(text.size());

  std::vector<Match> anchored(static_cast<size_t>(size) + 1);
  for (int p = 0; p <= size; ++p) {
    const Match m = Find(e, text, p, 0);
    FUZZ_CHECK(m.pos == -1 || m.pos == p);
    FUZZ_CHECK(m.pos == -1 || m.len <= static_cast<unsigned>(size - p));
    anchored[static_cast<size_t>(p)] = m;
  }

  const bool plain = pattern.find_first_of("!&") == std::string::npos && type != 1;
  for (int p = 0; p <= size; ++p) {
    const Match m = Find(e, text, p, 1);
    if (m.pos < 0) continue;
    FUZZ_CHECK(m.pos >= p && m.pos <= size);
    FUZZ_CHECK(m.len <= static_cast<unsigned>(size - m.pos));
    const Match at = anchored[static_cast<size_t>(m.pos)];
    FUZZ_CHECK(at.pos == m.pos && at.len >= m.len);
    if (plain) {
      for (int q = p; q < m.pos; ++q) FUZZ_CHECK(anchored[static_cast<size_t>(q)].len == 0);
    }
  }

  const std::vector<Match> fresh = Walk(e, text);
  ct_RegExpr copy(e);
  FUZZ_CHECK(Walk(copy, text) == fresh);
  e.UseOldPosis(1);
  FUZZ_CHECK(Walk(e, text) == fresh);
  e.UseOldPosis(0);

  ct_RegExprTerm term;
  FUZZ_CHECK(term.Compile(e) == ct_RegExprScan::Supports(e));
  if (term.IsCompiled()) {
    for (int p = 0; p <= size; ++p) {
      Match want, got;
      ct_RegExprScan::First(e, text.c_str() + p, want.pos, want.len);
      term.First(text.c_str() + p, got.pos, got.len);
      FUZZ_CHECK(got == want);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The checks try every position: keep the texts short enough to be quick.
  if (size > 2048) return 0;
  fuzz::Input in(data, size);
  const std::string pattern = in.Until('\0');
  std::string text = in.Empty() ? pattern : in.Until('\0');
  for (int type : {0, 1, -1})
    for (int csens : {1, 0}) Check(pattern, text, csens, type);
  return 0;
}
