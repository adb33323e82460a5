#include "kelbrin/regexpr_scan.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsScannable(const ct_SimpleExpr& e) {
  switch (e.i_Kind) {
    case ct_SimpleExpr::kChar:
    case ct_SimpleExpr::kSet:
    case ct_SimpleExpr::kString:
    case ct_SimpleExpr::kAnyChar:
      break;
    default:
      return false;  // anchors look behind, groups may search ahead
  }
  return e.i_Type == 0 && e.i_Repeat >= ct_SimpleExpr::kOnce && e.i_Repeat <= ct_SimpleExpr::kOneOrMore;
}

// Lengths of the common head and tail of two byte strings; the tail never
// overlaps the head in the shorter one.
std::size_t CommonHead(const char* a, const char* b, std::size_t n) {
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

std::size_t CommonTail(const char* aEnd, const char* bEnd, std::size_t n) {
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, kBlock) == 0) i += kBlock;
  while (i < n && aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

}  // namespace

bool ct_RegExprScan::Supports(const ct_RegExpr& expr) {
  if (!expr.i_Valid || expr.i_Negated || expr.i_Connector != ct_RegExpr::kNone || expr.po_NextTerm) return false;
  if (!expr.po_Elements) return false;
  for (const ct_SimpleExpr* e = expr.po_Elements; e; e = e->po_Next)
    if (!IsScannable(*e)) return false;
  return true;
}

void ct_RegExprScan::Signature(const ct_RegExpr& expr, std::string& sig) {
  sig.clear();
  for (const ct_SimpleExpr* e = expr.po_Elements; e; e = e->po_Next) {
    const int16_t fields[] = {e->i_Kind, e->i_Repeat, e->i_CSens, e->i_Type, e->c_Char};
    sig.append(reinterpret_cast<const char*>(fields), sizeof fields);
    if (e->i_Kind == ct_SimpleExpr::kSet) sig.append(e->pc_Text, 256);
    if (e->i_Kind == ct_SimpleExpr::kString) sig.append(e->pc_Text, std::strlen(e->pc_Text) + 1);
  }
}

// One forward search as ct_RegExpr::Search makes it for such a term: each
// candidate start of the first elements, tested element by element. A test
// reads from its start up to where its last element stopped, and at most one
// repetition's bytes beyond; a candidate scan up to the candidate found.
ct_RegExprScan::Step ct_RegExprScan::SearchFrom(const ct_SimpleExpr* first, const char* text, int32_t from,
                                                int32_t size, int32_t width) {
  Step step;
  step.i_From = from;
  step.i_Reach = from;
  for (const char* p = text + from;;) {
    const char* candidate = first->StartNormal(p);
    if (!candidate) {
      step.i_Reach = size;
      return step;
    }
    const char* q = candidate;
    bool matched = true;
    for (const ct_SimpleExpr* e = first; e; e = e->po_Next) {
      const char* next = nullptr;
      if (!e->TestMatchExpr(q, next)) {
        matched = false;
        break;
      }
      q = next;
    }
    step.i_Reach = std::max(step.i_Reach, static_cast<int32_t>(q - text) + width);
    if (matched) {
      step.i_Start = static_cast<int32_t>(candidate - text);
      step.i_End = static_cast<int32_t>(q - text);
      return step;
    }
    if (*candidate == '\0') return step;
    p = candidate + 1;
  }
}

void ct_RegExprScan::First(const ct_RegExpr& expr, const char* text, int& pos, unsigned& len) {
  const Step step = SearchFrom(expr.po_Elements, text, 0, 0, 1);  // how far it read is not asked for
  pos = step.i_Start;
  len = step.i_Start < 0 ? 0u : static_cast<unsigned>(step.i_End - step.i_Start);
}

void ct_RegExprScan::AppendFrom(const ct_SimpleExpr* first, const char* text, int32_t size, int32_t from,
                                std::size_t oldFirst, int32_t delta, int32_t suffixFrom) {
  std::size_t k = oldFirst;
  for (;;) {
    // The rest of the old scan read nothing but the common tail: it holds,
    // shifted by the difference in length.
    const int32_t oldFrom = from - delta;
    if (oldFrom >= suffixFrom) {
      while (k < a_Steps.size() && a_Steps[k].i_From < oldFrom) ++k;
      if (k < a_Steps.size() && a_Steps[k].i_From == oldFrom) {
        u_Reused += a_Steps.size() - k;
        a_Work.reserve(a_Work.size() + a_Steps.size() - k);
        for (; k < a_Steps.size(); ++k) {
          Step st = a_Steps[k];
          st.i_From += delta;
          if (st.i_Start >= 0) st.i_Start += delta, st.i_End += delta;
          st.i_Reach += delta;
          a_Work.push_back(st);
        }
        return;
      }
    }
    const Step st = SearchFrom(first, text, from, size, i_Width);
    a_Work.push_back(st);
    if (st.i_Start < 0 || st.i_End == st.i_Start) return;
    from = st.i_End;
  }
}

const std::vector<ct_RegExprScan::Match>& ct_RegExprScan::Scan(const ct_RegExpr& expr, const char* text,
                                                               std::size_t len) {
  Signature(expr, s_Probe);
  if (s_Probe != s_Signature) {
    s_Signature.swap(s_Probe);
    s_Text.clear();
    a_Steps.clear();
    i_Width = 1;
    for (const ct_SimpleExpr* e = expr.po_Elements; e; e = e->po_Next)
      if (e->i_Kind == ct_SimpleExpr::kString) i_Width = std::max(i_Width, static_cast<int32_t>(std::strlen(e->pc_Text)));
  }
  const auto size = static_cast<int32_t>(len + 1);
  const auto oldSize = static_cast<int32_t>(s_Text.size());
  const std::size_t shorter = std::min<std::size_t>(s_Text.size(), len + 1);
  const std::size_t head = CommonHead(s_Text.data(), text, shorter);
  const std::size_t tail = CommonTail(s_Text.data() + s_Text.size(), text + len + 1, shorter - head);

  // The searches that read nothing behind the common head hold as they were.
  std::size_t j = 0;
  while (j < a_Steps.size() && a_Steps[j].i_Reach <= static_cast<int32_t>(head)) ++j;
  a_Work.assign(a_Steps.begin(), a_Steps.begin() + static_cast<std::ptrdiff_t>(j));
  u_Reused = j;
  const bool ended = !a_Work.empty() && (a_Work.back().i_Start < 0 || a_Work.back().i_Start == a_Work.back().i_End);
  if (!ended) {
    const int32_t from = a_Work.empty() ? 0 : a_Work.back().i_End;
    const int32_t suffixFrom = a_Steps.empty() ? oldSize + 1 : oldSize - static_cast<int32_t>(tail);
    AppendFrom(expr.po_Elements, text, size, from, j, size - oldSize, suffixFrom);
  }
  a_Steps.swap(a_Work);
  s_Text.assign(text, len + 1);

  a_Matches.clear();
  for (const Step& st : a_Steps)
    if (st.i_Start >= 0 && st.i_End > st.i_Start) a_Matches.push_back({st.i_Start, st.i_End - st.i_Start});
  return a_Matches;
}
