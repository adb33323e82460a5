// The pending changes of a text: for every edit of the current command, the
// stretch that changed and whether it must be laid out again or only
// repainted. Both ends of a stretch are registered marks of the text, so they
// follow the later edits of the same command. The layout walks the entries
// once per command, and the list is then cleared.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "engine/textmark.h"
#include "engine/textpos.h"

namespace engine {

// Update kinds.
enum : uint16_t {
  kUpdLayout = 0,   // characters inserted or the segment structure changed
  kUpdDeleted = 1,  // characters deleted
  kUpdRepaint = 2,  // only attributes or case changed: repaint in place
};

}  // namespace engine

struct ct_UpdEntry {
  uint16_t u_Kind = engine::kUpdLayout;
  uint16_t h_From = 0;  // mark at the start of the stretch
  uint16_t h_To = 0;    // mark at its end
};

class ct_UpdList {
 public:
  // Entries beyond this many pending ones collapse into one.
  static constexpr uint16_t kMaxPending = 100;

  // The marks are the text's list, which outlives the update list.
  explicit ct_UpdList(ct_MarkList* marks) : po_Marks(marks) {}
  // The entries' marks go with the text's list of marks.
  ~ct_UpdList() = default;
  ct_UpdList(const ct_UpdList&) = delete;
  ct_UpdList& operator=(const ct_UpdList&) = delete;

  // Registers both positions as marks and appends the entry. With more than
  // kMaxPending entries pending, every pending entry and the new one first
  // become one kind-0 entry over all their stretches.
  void Add(uint16_t kind, ct_TextPos from, ct_TextPos to);
  // Releases the marks of every entry and removes the entries.
  void Clear();

  uint16_t GetLen() const { return o_Entries.GetLen(); }

  // The walk: First starts at entry 1 (UPDLIST C66 when the list is empty);
  // Next moves on and gives 1, or 0 after the last entry, ending the walk.
  void First();
  int16_t Next();

  // The current entry of a walk: its kind and where its marks are now.
  uint16_t GetKind() const { return o_Entries[u_Iter].u_Kind; }
  ct_TextPos GetFrom() const { return (*po_Marks)[o_Entries[u_Iter].h_From]; }
  ct_TextPos GetTo() const { return (*po_Marks)[o_Entries[u_Iter].h_To]; }

 private:
  gArr<ct_UpdEntry, Bn_Bl> o_Entries{};
  uint16_t u_Iter = 0;  // current entry of a walk; 0 when not walking
  ct_MarkList* po_Marks = nullptr;
};
