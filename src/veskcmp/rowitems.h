// The compare items of one row: the tokenizer that cuts a row into words,
// numbers, tags and runs of blanks (ct_RowItems), and the list operations
// of the compare passes (ct_CmpItems). Indexes are 1-based, 0 is none.
#pragma once

#include <cstdint>

#include "coll/pgarray.h"
#include "kelbrin/regexpr.h"
#include "veskcmp/cmpitem.h"

struct ct_Row;

class ct_RowItems : public gPAr<ct_CmpItem, Bn_Bl> {
 public:
  // Tokenizes the whole row. Language type: 0 and below single-byte, -1 the
  // break script, above 0 a double-byte code page. fieldCodes 1: a tag that
  // starts with '|' runs to its closing '#'.
  ct_RowItems(ct_Row* row, int16_t langType, int16_t fieldCodes);

  // The item starting at p: its type (0: none, tokenizing stops), its last
  // character and whether one blank follows that belongs to it.
  int16_t NextItem(uint16_t p, uint16_t& end, int16_t& spaceFlag, int16_t langType);

  ct_Row* po_Row = nullptr;
  int16_t ai_TypeCounts[9] = {};
  int16_t i_FieldCodes = 0;
  ct_RegExpr o_NumberPattern{};

 private:
  uint16_t TagEnd(uint16_t p) const;
  int16_t BlankFollows(uint32_t q) const;
  uint16_t WordEnd(uint16_t p, int16_t langType) const;
  // The last byte of a number in double-byte digits at p, or -1.
  int32_t DbcsNumberEnd(uint16_t p, int16_t langType) const;
  bool Free(uint32_t q) const;  // inside the row, no marker or tag bit
};

class ct_CmpItems : public ct_RowItems {
 public:
  using ct_RowItems::ct_RowItems;

  void AllotRefs(int16_t n);
  uint16_t FirstUnmatched() const { return NextUnmatched(0); }
  uint16_t NextUnmatched(uint16_t i) const;
  uint16_t FirstOfType(int16_t mask) const { return NextOfType(0, mask); }
  uint16_t NextOfType(uint16_t i, int16_t mask) const;
  uint16_t FirstUnmatchedOfType(int16_t mask) const { return NextUnmatchedOfType(0, mask); }
  uint16_t NextUnmatchedOfType(uint16_t i, int16_t mask) const;

  void RunLengths();
  uint16_t FindRun(int16_t n, uint16_t& position) const;
  int16_t RunsMatch(int16_t n, uint16_t a, ct_CmpItems& other, uint16_t b) const;
  void LinkRuns(int16_t n, uint16_t a, ct_CmpItems& other, uint16_t b);
  void CountUnmatched(int16_t mark);

  void DeleteItemText(uint16_t i, int16_t marker);
  void DropReferences(uint16_t i);
  void ShiftPositions(uint16_t i, int16_t delta);
  void InsertItem(const char* text, uint16_t length, int16_t type, int16_t blank, uint16_t index, int16_t flags);
  void ReplaceItemText(uint16_t index, const char* text, uint16_t length, int16_t type, int16_t flags,
                       int16_t blank);

  // Groups of moved items (GroupFlag): the position of group g in reading
  // order (0 when absent), the one of g and r with fewer items (g on a tie),
  // exchanging two group numbers, and marking a group's span moved.
  int16_t GroupRank(int16_t g) const;
  int16_t SmallerGroup(int16_t g, int16_t r) const;
  void SwapGroups(int16_t g, int16_t r);
  void MarkMovedGroup(int16_t g);

  int16_t ai_Unmatched[9] = {};
};
