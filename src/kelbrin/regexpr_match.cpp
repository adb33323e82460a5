// Matching regular expressions: elements at a position, terms, `&` chains,
// alternatives and the search itself. Nothing inside a term is retried: each
// element takes as many repetitions as it can and keeps them.
#include <cstring>
#include <vector>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"

const char* ct_RegExpr::pc_Start = nullptr;
uint64_t ct_RegExpr::s_SearchCount = 0;

// --- ct_SimpleExpr ---------------------------------------------------------

bool ct_SimpleExpr::KnownRepeat() const { return i_Repeat >= kOnce && i_Repeat <= kOneOrMore; }

unsigned ct_SimpleExpr::MinCount() const { return i_Repeat == kOnce || i_Repeat == kOneOrMore ? 1 : 0; }

unsigned ct_SimpleExpr::MaxCount() const { return i_Repeat == kOnce || i_Repeat == kOptional ? 1 : kMaxCount; }

bool ct_SimpleExpr::StringAt(const char* p) const {
  if (i_CSens) return std::strncmp(p, pc_Text, std::strlen(pc_Text)) == 0;
  if (i_Type == 0) return ICompSub(p, pc_Text) == 0;
  return ICompDBCSSub(p, pc_Text, i_Type) == 0;
}

int ct_SimpleExpr::TestMatchExpr(const char* p, const char*& end) const {
  const char* q = p;
  unsigned n = 0;
  unsigned min = 0;
  switch (i_Kind) {
    case kLineStart:
      KB_REQUIRE(i_Repeat == kOnce, kb::mod::RegExpr, 899);
      if (p != ct_RegExpr::pc_Start && p[-1] != '\n') return 0;
      end = p;
      return 1;
    case kLineEnd:
      KB_REQUIRE(i_Repeat == kOnce, kb::mod::RegExpr, 905);
      if (*p != '\0' && *p != '\n') return 0;
      end = p;
      return 1;
    case kAnyChar: {
      KB_REQUIRE(KnownRepeat(), kb::mod::RegExpr, 1036);
      min = MinCount();
      const unsigned max = MaxCount();
      if (i_Repeat == kAnyCount || i_Repeat == kOneOrMore) {
        // The rest of the line, in bytes.
        while (n < max && *q != '\0' && *q != '\n') ++q, ++n;
      } else {
        // One character, two bytes for a double-byte one (also for `?`).
        if (*q != '\0' && *q != '\n') q += CharLen(q), n = 1;
      }
      break;
    }
    case kSet: {
      KB_REQUIRE(KnownRepeat(), kb::mod::RegExpr, 1048);
      min = MinCount();
      const unsigned max = MaxCount();
      while (n < max && SetHas(*q)) q += CharLen(q), ++n;
      break;
    }
    case kChar: {
      KB_REQUIRE(KnownRepeat(), kb::mod::RegExpr, 1075);
      min = MinCount();
      const unsigned max = MaxCount();
      while (n < max && CharIs(*q)) ++q, ++n;
      break;
    }
    case kString: {
      KB_REQUIRE(KnownRepeat(), kb::mod::RegExpr, 1075);
      min = MinCount();
      const unsigned max = MaxCount();
      const size_t len = std::strlen(pc_Text);
      while (n < max && StringAt(q)) q += len, ++n;
      break;
    }
    case kGroup: {
      KB_REQUIRE(KnownRepeat(), kb::mod::RegExpr, 1075);
      min = MinCount();
      const unsigned max = MaxCount();
      while (n < max) {
        const char* start = nullptr;
        const char* stop = nullptr;
        if (!po_Group->TestSelection(q, 0, start, stop)) break;
        ++n;
        if (stop == q) break;  // an empty match would repeat for ever
        q = stop;
      }
      break;
    }
    default:
      KB_REQUIRE(false, kb::mod::RegExpr, 913);
  }
  if (n < min) return 0;
  end = q;
  return 1;
}

// --- ct_RegExpr --------------------------------------------------------------

int ct_RegExpr::StepLen(const char* p) const {
  return po_Elements ? po_Elements->CharLen(p) : 1;
}

int ct_RegExpr::TestMatchSeq(const char* p, const char*& end) {
  KB_REQUIRE(po_Elements != nullptr, kb::mod::RegExpr, 1240);
  const ct_SimpleExpr* e = po_Elements;
  // A leading group that starts negated was settled by the candidate search.
  if (e->i_Kind == ct_SimpleExpr::kGroup && e->po_Group->StartsNeg()) e = e->po_Next;
  const char* q = p;
  bool matched = true;
  for (; e; e = e->po_Next) {
    if (!e->TestMatchExpr(q, q)) {
      matched = false;
      break;
    }
  }
  if (i_Negated) {
    if (matched) return 0;
    end = p;
    return 1;
  }
  if (!matched) return 0;
  end = q;
  return 1;
}

namespace {

// Positions known, during one forward scan of a plain term, to make the term
// fail when its first unbounded element (`*` or `+`) starts there. A plain
// term's matching depends on the position alone, so the same start always
// gives the same failure.
class FailMarks {
 public:
  explicit FailMarks(const char* base) : pc_Base(base) {}
  bool Has(const char* q) const {
    const size_t at = static_cast<size_t>(q - pc_Base);
    return at < a_Marks.size() && a_Marks[at];
  }
  void Set(const char* q) {
    const size_t at = static_cast<size_t>(q - pc_Base);
    if (at >= a_Marks.size()) a_Marks.resize(at + 1, 0);
    a_Marks[at] = 1;
  }
  void SetRange(const char* from, const char* to) {
    for (const char* q = from; q <= to; ++q) Set(q);
  }

 private:
  const char* pc_Base = nullptr;  // the scan's first position; no mark lies before it
  std::vector<unsigned char> a_Marks;
};

bool IsUnbounded(const ct_SimpleExpr* e) {
  return e->i_Repeat == ct_SimpleExpr::kAnyCount || e->i_Repeat == ct_SimpleExpr::kOneOrMore;
}

// A character, set or '.' run of one byte per repetition (a type without
// lead bytes) that stopped before its maximum: from any position inside it,
// it runs onto the same end.
bool IsByteRun(const ct_SimpleExpr* e, const char* from, const char* stop) {
  if (e->i_Kind != ct_SimpleExpr::kChar && e->i_Kind != ct_SimpleExpr::kSet && e->i_Kind != ct_SimpleExpr::kAnyChar)
    return false;
  if (e->i_Type >= 1 && e->i_Type <= 4) return false;
  return static_cast<size_t>(stop - from) < ct_SimpleExpr::kMaxCount;
}

// After a plain term failed with its first unbounded element e started at
// `from` and ending at `stop`: every position where a repetition of e from
// `from` ended repeats onto the same end, so the term fails from there too.
// A repetition that reached its maximum says nothing about later starts.
void MarkRepetition(const ct_SimpleExpr* e, const char* from, const char* stop, FailMarks& marks) {
  marks.Set(from);
  switch (e->i_Kind) {
    case ct_SimpleExpr::kChar:
    case ct_SimpleExpr::kSet:
    case ct_SimpleExpr::kAnyChar:
      if (IsByteRun(e, from, stop)) marks.SetRange(from, stop);
      return;
    case ct_SimpleExpr::kGroup: {
      std::vector<const char*> ends;
      unsigned n = 0;
      for (const char* q = from; n < ct_SimpleExpr::kMaxCount;) {
        const char* start = nullptr;
        const char* end = nullptr;
        if (!e->po_Group->TestSelection(q, 0, start, end)) break;
        ++n;
        ends.push_back(end);
        if (end == q) break;
        q = end;
      }
      if (n < ct_SimpleExpr::kMaxCount)
        for (const char* end : ends) marks.Set(end);
      return;
    }
    default:
      return;
  }
}

// Zero-width anchors before the run match at a later start inside it only
// where the run from there ends at the same place; any other element before
// it may take characters there and so start the run elsewhere.
bool OnlyAnchorsBefore(const ct_RegExpr* term, const ct_SimpleExpr* run) {
  for (const ct_SimpleExpr* e = term->po_Elements; e != run; e = e->po_Next)
    if (e->i_Kind != ct_SimpleExpr::kLineStart && e->i_Kind != ct_SimpleExpr::kLineEnd) return false;
  return true;
}

// TestMatchSeq for a plain term, consulting and extending the marks. When
// the term fails on a run that only anchors precede, runTo is set to the
// run's end: every start up to there fails as well.
int TestPlainSeq(ct_RegExpr* term, const char* p, const char*& end, FailMarks& marks, const char*& runTo) {
  runTo = nullptr;
  const char* q = p;
  const ct_SimpleExpr* e = term->po_Elements;
  for (; e && !IsUnbounded(e); e = e->po_Next)
    if (!e->TestMatchExpr(q, q)) return 0;
  if (!e) {
    end = q;
    return 1;
  }
  if (marks.Has(q)) return 0;
  const ct_SimpleExpr* unbounded = e;
  const char* from = q;
  const char* stop = nullptr;
  if (!unbounded->TestMatchExpr(from, stop)) {
    marks.Set(from);
    return 0;
  }
  q = stop;
  for (e = unbounded->po_Next; e; e = e->po_Next)
    if (!e->TestMatchExpr(q, q)) break;
  if (!e) {
    end = q;
    return 1;
  }
  if (from == p && OnlyAnchorsBefore(term, unbounded) && IsByteRun(unbounded, from, stop))
    runTo = stop;  // no later start of this scan comes back here
  else
    MarkRepetition(unbounded, from, stop, marks);
  return 0;
}

}  // namespace

// Finds the next place from p where this term alone matches: p itself with
// forward 0, else the candidates from p on. With resume, the search goes on
// one character behind p.
int ct_RegExpr::FindInTerm(const char*& p, int forward, int resume, const char*& end) {
  if (resume) {
    if (!forward || *p == '\0') return 0;
    p += StepLen(p);
  }
  const bool plain = forward && i_Plain;
  FailMarks marks(p);
  for (;;) {
    if (forward) {
      const char* candidate = StartMatchSeq(p);
      if (!candidate) return 0;
      p = candidate;
    }
    if (plain) {
      const char* runTo = nullptr;
      if (TestPlainSeq(this, p, end, marks, runTo)) return 1;
      if (runTo) p = runTo;  // every start up to the run's end fails too
    } else if (TestMatchSeq(p, end)) {
      return 1;
    }
    if (!forward || *p == '\0') return 0;
    p += StepLen(p);
  }
}

namespace {

// The terms of one `&` chain being matched: where each was started from and
// where it currently matches. Small chains live on the stack.
struct Frame {
  ct_RegExpr* term = nullptr;
  const char* from = nullptr;
  const char* at = nullptr;
  int forward = 0;
};

class FrameStack {
 public:
  FrameStack() = default;
  FrameStack(const FrameStack&) = delete;
  FrameStack& operator=(const FrameStack&) = delete;
  ~FrameStack() { delete[] po_Heap; }
  bool Empty() const { return u_Size == 0; }
  Frame& Top() { return Data()[u_Size - 1]; }
  Frame& Bottom() { return Data()[0]; }
  void Pop() { --u_Size; }
  void Push(const Frame& f) {
    if (u_Size == Capacity()) Grow();
    Data()[u_Size++] = f;
  }

 private:
  static constexpr size_t kInline = 16;
  Frame* Data() { return po_Heap ? po_Heap : a_Inline; }
  size_t Capacity() const { return po_Heap ? u_HeapCap : kInline; }
  void Grow() {
    const size_t cap = Capacity() * 2;
    Frame* heap = new Frame[cap];
    std::memcpy(static_cast<void*>(heap), Data(), u_Size * sizeof(Frame));
    delete[] po_Heap;
    po_Heap = heap;
    u_HeapCap = cap;
  }
  Frame a_Inline[kInline];
  Frame* po_Heap = nullptr;
  size_t u_HeapCap = 0;
  size_t u_Size = 0;
};

}  // namespace

// One alternative: this term and the terms joined to it by `&`. Each
// follower is searched forward from the end of the match before it; when it
// cannot be found, the term before it moves on to its next candidate.
int ct_RegExpr::TestExprSeq(const char* p, int forward, const char*& start, const char*& end) {
  if (i_Connector != kFollowedBy) {
    if (!FindInTerm(p, forward, 0, end)) return 0;
    start = p;
    return 1;
  }
  FrameStack frames;
  frames.Push(Frame{this, p, p, forward});
  int resume = 0;
  while (!frames.Empty()) {
    Frame& f = frames.Top();
    ct_RegExpr* term = f.term;
    const char* at = resume ? f.at : f.from;
    const char* stop = nullptr;
    if (!term->FindInTerm(at, f.forward, resume, stop)) {
      if (term->i_FailMemo && f.forward) {
        if (term->u_FailSearch != s_SearchCount || f.from < term->pc_FailFrom) term->pc_FailFrom = f.from;
        term->u_FailSearch = s_SearchCount;
      }
      frames.Pop();
      resume = 1;
      continue;
    }
    f.at = at;
    if (term->i_Connector != kFollowedBy) {
      start = frames.Bottom().at;
      end = stop;
      return 1;
    }
    ct_RegExpr* next = term->po_NextTerm;
    if (next->i_FailMemo && next->u_FailSearch == s_SearchCount && stop >= next->pc_FailFrom) {
      resume = 1;  // known to fail from here on
      continue;
    }
    frames.Push(Frame{next, stop, stop, 1});
    resume = 0;
  }
  return 0;
}

// Every alternative from the same start: the one that starts first wins,
// then the one that ends later, then the earlier one.
int ct_RegExpr::TestSelection(const char* p, int forward, const char*& start, const char*& end) {
  int found = 0;
  for (ct_RegExpr* alt = this; alt; alt = alt->GetOrExpr()) {
    const char* s = nullptr;
    const char* e = nullptr;
    if (!alt->TestExprSeq(p, forward, s, e)) continue;
    if (!found || s < start || (s == start && e > end)) {
      start = s;
      end = e;
      found = 1;
    }
  }
  return found;
}

unsigned ct_RegExpr::Search(const char* text, int& pos, unsigned& len, int forward) {
  KB_REQUIRE(i_Valid, kb::mod::RegExpr, 1389);
  KB_REQUIRE(pos >= 0, kb::mod::RegExpr, 1390);
  if (!i_UseOldPosis) ClearOldPosis();
  pc_Start = text;
  ++s_SearchCount;
  const char* start = nullptr;
  const char* end = nullptr;
  if (TestSelection(text + pos, forward, start, end)) {
    pos = static_cast<int>(start - text);
    len = static_cast<unsigned>(end - start);
    return len;
  }
  pos = -1;
  len = 0;
  return 0;
}
