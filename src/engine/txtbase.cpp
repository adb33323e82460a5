/*
 * Holds a text as rows that end at their segment markers, and keeps held positions in step when
 * rows are split, joined, inserted or deleted. Parsing searches a row for its marker and cuts what
 * lies behind it off into a new row, or joins following rows until a marker turns up; runs and
 * tags are then marked on the finished row. The row array is edited first and the edit reported
 * through AdjustMarks afterwards. A row does not free itself, so its buffer is freed by hand
 * before its entry is deleted.
 */
#include "engine/txtbase.h"

#include <cstdio>
#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

using engine::kAttrFirst;
using engine::kAttrMarker;
using engine::kAttrRun;
using engine::kAttrTag;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the digits [from, to) spell the number n. Leading zeros count for
// nothing and a run of any length is compared without overflowing.
bool DigitsEqual(const char* from, const char* to, uint16_t n) {
  while (from < to && *from == '0') ++from;
  // A 16-bit number has at most five digits, and 99,999 still fits the sum; "007" equals 7 because
  // the zeros are skipped by now.
  if (to - from > 5) return false;
  uint32_t value = 0;
  for (; from < to; ++from) value = value * 10 + static_cast<uint32_t>(*from - '0');
  return value == n;
}

}  // namespace

ct_TxtBase::ct_TxtBase(uint16_t segmented) : u_Segmented(segmented) {
  ct_Row end;
  end.Init("\n", 1);
  end.u_Flags = engine::kStateNone;
  o_Rows.Ins(1, &end);
}

ct_TxtBase::~ct_TxtBase() {
  for (uint16_t s = 1; s <= o_Rows.GetLen(); ++s) o_Rows[s].Free();
  o_UpdList.Clear();
}

void ct_TxtBase::FlushUpdates() {
  if (o_UpdList.GetLen() == 0) return;
  ProcessUpdates();
  o_UpdList.Clear();
}

// Treats the rows as one run of characters. With rows of 10 and 5, four on from (1, 8) is column
// 12, hence (2, 2); past the end it stops at the last character.
ct_TextPos ct_TxtBase::Advance(ct_TextPos pos, uint32_t n) const {
  uint16_t s = pos.u_Seg;
  int64_t col = int64_t{pos.i_Col} + n;
  const uint16_t last = o_Rows.GetLen();
  while (col >= o_Rows[s].GetLen()) {
    if (s == last) return {last, static_cast<int16_t>(o_Rows[last].GetLen() - 1)};
    col -= o_Rows[s].GetLen();
    ++s;
  }
  return {s, static_cast<int16_t>(col)};
}

ct_TextPos ct_TxtBase::Retreat(ct_TextPos pos, uint32_t n) const {
  uint16_t s = pos.u_Seg;
  int64_t col = int64_t{pos.i_Col} - n;
  while (col < 0) {
    if (s <= 1) return {1, 0};
    --s;
    col += o_Rows[s].GetLen();
  }
  return {s, static_cast<int16_t>(col)};
}

int16_t ct_TxtBase::IsValidPos(ct_TextPos pos) const {
  if (pos.u_Seg < 1 || pos.u_Seg > o_Rows.GetLen()) return 0;
  // A negative column turns into 32,768 or more, which is above the longest row, so one comparison
  // covers both ends.
  return static_cast<uint16_t>(pos.i_Col) < o_Rows[pos.u_Seg].GetLen();
}

void ct_TxtBase::SetBookmark(uint16_t n, ct_TextPos pos) {
  // Bookmark 0 does not exist: the array's own check reports it.
  if (n == 0)
    o_Bookmarks[0] = pos;
  else
    SetTextMark(o_Bookmarks, n, pos);
}

ct_TextPos ct_TxtBase::GetBookmark(uint16_t n) const {
  if (n != 0 && n > o_Bookmarks.GetLen()) return {};
  return o_Bookmarks[n];
}

void ct_TxtBase::AdjustMarks(ct_TextPos pos, uint16_t n, uint16_t kind) {
  AdjustTextMarks(o_LineStarts, pos, n, kind);
  AdjustTextMarks(o_Bookmarks, pos, n, kind);
  AdjustTextMarks(o_Marks, pos, n, kind);
}

void ct_TxtBase::AddTagRegExpr(const ct_RegExpr& expr) { o_TagExprs.AddLast(&expr); }

void ct_TxtBase::ParseTags(uint16_t s) { MarkRuns(o_Rows[s]); }

void ct_TxtBase::MarkRuns(ct_Row& row) const {
  const char open = u_CtrlMode ? engine::kCtrlRunOpen : engine::kRunOpen;
  const char close = u_CtrlMode ? engine::kCtrlRunClose : engine::kRunClose;
  const char* text = row.GetText();
  const uint16_t len = row.GetLen();
  uint16_t from = 0;
  for (;;) {
    if (from >= len) return;
    const void* hit = std::memchr(text + from, open, len - from);
    if (hit == nullptr) return;
    from = static_cast<uint16_t>(static_cast<const char*>(hit) - text);
    const uint16_t opener = from;
    // Counts the open delimiters, so in a run that holds another one the inner closer takes 2 to 1
    // and the outer closer ends the run.
    uint32_t depth = 1;
    uint16_t at = opener + 1;
    for (; at < len; ++at) {
      if (text[at] == open) {
        ++depth;
      } else if (text[at] == close && --depth == 0) {
        break;
      }
    }
    if (at < len) {
      // SetAttr without a skip mask, inside the row: every byte of the run.
      uint8_t* attrs = row.GetAttrs();
      for (std::size_t i = opener; i <= at; ++i) attrs[i] |= kAttrRun;
      from = at;
    } else if (depth == 1) {
      return;  // an unclosed run: the rest of the row stays unmarked
    } else {
      from = opener + 1;  // a closed inner run may still lie behind the opener
    }
  }
}

void ct_TxtBase::SetState(uint16_t s, uint16_t state) {
  ct_Row& row = o_Rows[s];
  row.u_Flags = static_cast<uint16_t>((row.u_Flags & ~engine::kRowStateMask) | state);
}

// Joins the following rows one at a time while the row has no marker, as a
// parse of each joined row would, without nesting a parse per join.
int16_t ct_TxtBase::FindMarker(uint16_t s, bool& joined) {
  joined = false;
  for (;;) {
    int pos = 0;
    unsigned len = 0;
    if (ct_RegExprScan::Supports(*po_MarkerExpr))
      ct_RegExprScan::First(*po_MarkerExpr, o_Rows[s].GetText(), pos, len);
    else
      po_MarkerExpr->Search(o_Rows[s].GetText(), pos, len, 1);
    if (pos >= 0) {
      ct_Row& row = o_Rows[s];
      const auto p = static_cast<uint16_t>(pos);
      const auto k = static_cast<uint16_t>(len);
      row.SetAttr(p, k, kAttrMarker, 0);
      row.SetAttr(p, 1, kAttrFirst, 0);
      // The state character stands before the last one: in a five-character marker at column 0
      // that is column 3, where '+' gives 8. A one-character marker has none, and k - 2 would
      // point in front of it.
      SetState(s, k > 1 ? engine::StateOfMarkChar(row.GetText()[p + k - 2]) : engine::kStateNone);
      if (p + k < row.GetLen()) {
        SplitRow(s, static_cast<uint16_t>(p + k));
        return 1;
      }
      return 0;
    }
    if (s == o_Rows.GetLen() || !JoinNext(s)) {
      SetState(s, engine::kStateNone);
      return 0;
    }
    joined = true;
    // These marks were set on the separate rows; the joined text may match differently, so the
    // next round starts without them. Hit marks stay.
    o_Rows[s].ClearAttrBits(kAttrMarker | kAttrTag | kAttrRun);
  }
}

void ct_TxtBase::MarkTags(uint16_t s) {
  if (!u_Segmented) return;
  ParseTags(s);
  MarkTagExprs(s);
  ct_Row& row = o_Rows[s];
  // The last row ends in the newline that closes the text, which must not show as a tag even if a
  // pattern takes it in.
  if (s == o_Rows.GetLen() && row.GetLen() != 0)
    row.ClearAttr(static_cast<uint16_t>(row.GetLen() - 1), 1, kAttrFirst | kAttrTag);
}

void ct_TxtBase::MarkTagExprs(uint16_t s) {
  ct_Row& row = o_Rows[s];
  std::size_t n = 0;
  for (auto h = o_TagExprs.First(); h != decltype(h){}; h = o_TagExprs.Next(h), ++n) {
    ct_RegExpr& expr = o_TagExprs[h];
    if (!ct_RegExprScan::Supports(expr)) {
      row.MarkRegExpr(expr);
      continue;
    }
    if (a_TagScans.size() <= n) a_TagScans.resize(n + 1);
    for (const ct_RegExprScan::Match& m : a_TagScans[n].Scan(expr, row.GetText(), row.GetLen()))
      row.MarkTagMatch(static_cast<uint16_t>(m.i_Pos), static_cast<uint16_t>(m.i_Len));
  }
}

std::vector<ct_RegExprTerm> ct_TxtBase::CompileTagTerms() const {
  std::vector<ct_RegExprTerm> terms;
  // Keeps one term per expression, compiled or not, because MarkNewRowTags pairs the two by
  // position; the expression list must not change in between.
  for (auto h = o_TagExprs.First(); h != decltype(h){}; h = o_TagExprs.Next(h)) terms.emplace_back().Compile(o_TagExprs[h]);
  return terms;
}

void ct_TxtBase::MarkNewRowTags(ct_Row& row, bool mayHoldRuns, uint64_t cannotMatch,
                                const std::vector<ct_RegExprTerm>& terms) {
  if (mayHoldRuns) MarkRuns(row);
  unsigned n = 0;
  for (auto h = o_TagExprs.First(); h != decltype(h){}; h = o_TagExprs.Next(h), ++n) {
    // Bit n set means expression n is skipped: 5 leaves out 0 and 2. The mask covers the first 64;
    // later ones are not filtered, since a larger shift would be undefined.
    if (n < 64 && (cannotMatch >> n & 1u)) continue;
    const ct_RegExprTerm& term = terms[n];
    if (!term.IsCompiled()) {
      row.MarkRegExpr(o_TagExprs[h]);
      continue;
    }
    // The successive matches as a scan finds them; such a term reads only
    // forward, so a search from an offset is the search of the rest. The
    // first search fails at once in a row without a candidate start.
    const char* text = row.GetText();
    for (int from = 0; from <= row.GetLen();) {
      int pos = -1;
      unsigned len = 0;
      term.First(text + from, pos, len);
      // An empty match would leave from where it is and loop forever.
      if (pos < 0 || len == 0) break;
      row.MarkTagMatch(static_cast<uint16_t>(from + pos), static_cast<uint16_t>(len));
      from += pos + static_cast<int>(len);
    }
  }
}

int16_t ct_TxtBase::ParseMarker(uint16_t s) {
  bool joined = false;
  const int16_t split = FindMarker(s, joined);
  // Without a join the tags of row s are not marked here, and a 1 tells the caller that row s + 1
  // is still unparsed. After a join both are done below, hence the 0 even if a split took place.
  if (!joined) return split;
  // The joined row is parsed as a whole: its tags, and what split off it.
  MarkTags(s);
  if (split) Reparse(static_cast<uint16_t>(s + 1));
  return 0;
}

// Goes on as long as a marker splits something off: with the notebook expression, "a[1]b[2]"
// becomes "a[1]" and "b[2]", and the second row ends the loop.
void ct_TxtBase::Reparse(uint16_t s) {
  for (;;) {
    o_Rows[s].ClearAttrBits(kAttrMarker | kAttrTag | kAttrRun);
    bool joined = false;
    const int16_t split = FindMarker(s, joined);
    MarkTags(s);
    if (!split) return;
    ++s;
  }
}

void ct_TxtBase::SplitRow(uint16_t s, uint16_t col) {
  ct_Row& row = o_Rows[s];
  ct_Row rest;
  // Copies the characters before Truncate cuts them off the old row. Attributes are not handed
  // over, so the caller has to parse the new row.
  rest.Init(row.GetText() + col, static_cast<uint16_t>(row.GetLen() - col));
  o_Rows.Ins(static_cast<uint16_t>(s + 1), &rest);
  // Looked up again because the insertion may have moved the rows.
  o_Rows[s].Truncate(col);
  AdjustMarks({s, static_cast<int16_t>(col)}, 0, engine::kMarkSplit);
}

int16_t ct_TxtBase::JoinNext(uint16_t s) {
  KB_REQUIRE(s < o_Rows.GetLen(), kb::mod::TxtBase, 383);
  const uint16_t oldLen = o_Rows[s].GetLen();
  ct_Row& next = o_Rows[static_cast<uint16_t>(s + 1)];
  if (uint32_t{oldLen} + next.GetLen() > engine::kRowMaxLen) return 0;
  o_Rows[s].Insert(oldLen, next.GetText(), next.GetLen());
  o_Rows[static_cast<uint16_t>(s + 1)].Free();
  o_Rows.Delete(static_cast<uint16_t>(s + 1));
  AdjustMarks({s, static_cast<int16_t>(oldLen)}, 0, engine::kMarkJoin);
  return 1;
}

void ct_TxtBase::DeleteRow(uint16_t s) {
  KB_REQUIRE(s != o_Rows.GetLen(), kb::mod::TxtBase, 404);
  const uint16_t len = o_Rows[s].GetLen();
  o_Rows[s].Free();
  o_Rows.Delete(s);
  // Reported as a join at column 0: (s, 7) becomes (s, 0) in the row that moved up, and (s + 1, 7)
  // becomes (s, 7).
  AdjustMarks({s, 0}, len, engine::kMarkJoin);
}

void ct_TxtBase::InsertRow(uint16_t s, const char* text, uint16_t length) {
  ct_Row row;
  row.Init(text, length);
  o_Rows.Ins(static_cast<uint16_t>(s + 1), &row);
  // In front of the first row the split point is (0, 32767): marks in row 1 and later move down,
  // while unset bookmarks at (0, 0) lie before it and stay unset.
  const ct_TextPos at = s == 0 ? ct_TextPos{0, 32767} : ct_TextPos{s, static_cast<int16_t>(o_Rows[s].GetLen())};
  AdjustMarks(at, 0, engine::kMarkSplit);
  Reparse(static_cast<uint16_t>(s + 1));
}

void ct_TxtBase::Renumber(uint16_t first) {
  KB_REQUIRE(first != 0, kb::mod::TxtBase, 441);
  // After 65,535 s wraps to 0, which ends the loop in a full array.
  for (uint16_t s = first; s != 0 && s <= o_Rows.GetLen(); ++s) {
    int pos = 0;
    unsigned len = 0;
    po_MarkerExpr->Search(o_Rows[s].GetText(), pos, len, 1);
    if (pos < 0) continue;
    ct_Row& row = o_Rows[s];
    const char* text = row.GetText();
    const auto d = static_cast<uint16_t>(pos + 1);
    uint16_t e = d;
    while (e < row.GetLen() && IsDigit(text[e])) ++e;
    // A marker without digits (a dictionary marker) has no number to set.
    if (e == d || DigitsEqual(text + d, text + e, s)) continue;
    char digits[8];
    const int count = std::snprintf(digits, sizeof digits, "%u", unsigned{s});
    const auto newLen = static_cast<uint16_t>(count);
    const auto oldLen = static_cast<uint16_t>(e - d);
    row.Delete(d, oldLen);
    row.Insert(d, digits, newLen);
    row.SetAttr(d, newLen, kAttrMarker, 0);
    // The new digits lie in the runs and tags the old ones lay in: the row's
    // runs and tags are marked again, as a fresh parse marks them.
    row.ClearAttrBits(kAttrTag | kAttrRun);
    MarkTags(s);
    // Positions move by the difference in length: 9 becoming 10 shifts the rest of the row by one,
    // while a number of equal length moves nothing.
    if (newLen < oldLen)
      AdjustMarks({s, static_cast<int16_t>(d)}, static_cast<uint16_t>(oldLen - newLen), engine::kMarkDelete);
    else if (newLen > oldLen)
      AdjustMarks({s, static_cast<int16_t>(d)}, static_cast<uint16_t>(newLen - oldLen), engine::kMarkInsert);
    u_Modified = 1;
    u_ModifiedSinceAutosave = 1;
  }
}

void ct_TxtBase::ClearHitMarks() {
  for (uint16_t s = 1; s <= o_Rows.GetLen(); ++s) {
    ct_Row& row = o_Rows[s];
    row.u_Flags &= static_cast<uint16_t>(~engine::kRowSearched);
    // Attributes are cleared just in rows that carry the hit flag, so code that sets a hit bit
    // must set the flag too, or the bit outlives this call.
    if (row.u_Flags & engine::kRowHasHits) {
      row.u_Flags &= static_cast<uint16_t>(~engine::kRowHasHits);
      row.ClearAttrBits(engine::kAttrHit);
    }
  }
}

void ct_TxtBase::ClearSearchedFlags() {
  for (uint16_t s = 1; s <= o_Rows.GetLen(); ++s)
    o_Rows[s].u_Flags &= static_cast<uint16_t>(~engine::kRowSearched);
}
