// The bottom layer of every text: the segments as rows, each ending with its
// marker, their states and attributes, and everything that holds positions
// into them (marks, display-line starts, bookmarks, the update list).
#pragma once

#include <cstdint>
#include <vector>

#include "coll/array.h"
#include "coll/dlist.h"
#include "coll/pgarray.h"
#include "coll/rules.h"
#include "engine/linerec.h"
#include "engine/row.h"
#include "engine/segmarker.h"
#include "engine/textmark.h"
#include "engine/textpos.h"
#include "engine/updlist.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/regexpr_scan.h"
#include "kelbrin/regexpr_term.h"

// Segment n is element n.
using ct_SegRows = gPAr<ct_Row, Bn_Bl>;
// The text's own copies of its tag patterns, searched in list order.
using ct_TagExprList = gDLi<ct_RegExpr, Bn_Bl>;

class ct_TxtBase {
 public:
  explicit ct_TxtBase(uint16_t segmented);
  virtual ~ct_TxtBase();
  ct_TxtBase(const ct_TxtBase&) = delete;
  ct_TxtBase& operator=(const ct_TxtBase&) = delete;

  // The layout of the display lines overrides this; here nothing happens.
  virtual void ProcessUpdates() {}
  // Hands pending updates to ProcessUpdates, then clears the list.
  void FlushUpdates();

  uint16_t GetSegCount() const { return o_Rows.GetLen(); }

  // Moves n characters on, across segment ends; stops on the text's last
  // character.
  ct_TextPos Advance(ct_TextPos pos, uint32_t n) const;
  // Moves n characters back, across segment starts; stops at (1, 0).
  ct_TextPos Retreat(ct_TextPos pos, uint32_t n) const;
  int16_t IsValidPos(ct_TextPos pos) const;

  // Bookmark n is entry n; missing entries in between are unset (0, 0).
  void SetBookmark(uint16_t n, ct_TextPos pos);
  ct_TextPos GetBookmark(uint16_t n) const;

  // Moves every held position for one edit (engine::kMarkInsert ... kMarkJoin).
  void AdjustMarks(ct_TextPos pos, uint16_t n, uint16_t kind);

  void AddTagRegExpr(const ct_RegExpr& expr);
  template <class S, class I>
  void SetTagRegExprs(const gDLi<ct_RegExpr, S, I>& list);

  // Marks the delimited runs of segment s with attribute 8.
  void ParseTags(uint16_t s);
  // The runs and tag-pattern matches of a segmented text's row that is not
  // in the text yet and whose marker attributes are set, as a parse of it
  // as a segment in front of the final one marks them. mayHoldRuns false:
  // the row holds no run opener; bit n of cannotMatch: the n-th pattern
  // (of the first 64) has no match to mark in the row. terms: the patterns
  // compiled (CompileTagTerms), in list order.
  void MarkNewRowTags(ct_Row& row, bool mayHoldRuns, uint64_t cannotMatch, const std::vector<ct_RegExprTerm>& terms);
  // Each tag pattern as a compiled term; one the scan does not support stays
  // uncompiled and is searched by its own Search.
  std::vector<ct_RegExprTerm> CompileTagTerms() const;
  // Finds the marker of segment s and sets its attributes and the state;
  // 1 when the characters behind the marker were split off into s + 1.
  int16_t ParseMarker(uint16_t s);
  // Parses s and every segment split off behind it.
  void Reparse(uint16_t s);

  void SplitRow(uint16_t s, uint16_t col);
  // 0 when refused: the joined row would exceed the row limit.
  int16_t JoinNext(uint16_t s);
  void DeleteRow(uint16_t s);
  // s = 0 inserts before the first segment.
  void InsertRow(uint16_t s, const char* text, uint16_t length);

  // Makes every marker's number from segment first on equal its segment.
  void Renumber(uint16_t first);

  void ClearHitMarks();
  void ClearSearchedFlags();

  uint16_t u_Modified = 0;
  uint16_t u_ModifiedSinceAutosave = 0;
  ct_SegRows o_Rows{};
  ct_LineStarts o_LineStarts{};
  uint16_t u_LineStartsPinned = 1;
  ct_MarkList o_Marks{};
  uint16_t u_MarksPinned = 0;
  ct_Bookmarks o_Bookmarks{};
  uint16_t u_BookmarksPinned = 0;
  ct_UpdList o_UpdList{&o_Marks};
  ct_TagExprList o_TagExprs{};
  ct_RegExpr* po_MarkerExpr = nullptr;  // shared with the other texts of its kind
  uint16_t u_CtrlMode = 0;
  uint16_t u_Segmented = 0;
  int16_t i_MainScript = 0;
  int16_t i_AltScript = 0;

 private:
  void MarkRuns(ct_Row& row) const;
  // The marker step of a parse; joined tells whether rows without a marker
  // were joined into s on the way.
  int16_t FindMarker(uint16_t s, bool& joined);
  // The runs and tag-pattern matches of a segmented text's row s.
  void MarkTags(uint16_t s);
  void SetState(uint16_t s, uint16_t state);
  // The tag-pattern matches of row s, each expression's through its scan
  // where the scan supports it.
  void MarkTagExprs(uint16_t s);

  // One scan per tag pattern, in list order: each remembers the last row it
  // was given, so a parse after an edit searches only near the edit.
  std::vector<ct_RegExprScan> a_TagScans{};
};

template <class S, class I>
void ct_TxtBase::SetTagRegExprs(const gDLi<ct_RegExpr, S, I>& list) {
  if (static_cast<const void*>(&list) == static_cast<const void*>(&o_TagExprs)) return;
  o_TagExprs.DelAll();
  for (auto h = list.First(); h != decltype(h){}; h = list.Next(h)) AddTagRegExpr(list[h]);
}
