// A compare item: one word, number, tag, run of blanks or marker character
// of a row, with the links to equal or corresponding items of another row.
// The compare items of a row lie in gPAr<ct_CmpItem, Bn_Bl>, which builds
// and destroys them in place.
#pragma once

#include <cstdint>

#include "coll/pgarray.h"
#include "coll/rules.h"
#include "kelbrin/str.h"

class ct_Row;

class ct_CmpItem {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // An empty item: no references, empty normalised tag, every field 0.
  ct_CmpItem() = default;
  // Copies get references of their own (an item deletes its references).
  ct_CmpItem(const ct_CmpItem& other);
  ct_CmpItem& operator=(const ct_CmpItem& other);
  // Deletes the references, then frees the normalised tag.
  ~ct_CmpItem();

  // Filled by the compare.
  const ct_Row* po_Row = nullptr;  // the row the item lies in; not owned
  uint16_t u_Start = 0;            // first character in the row
  uint16_t u_Length = 0;
  int16_t i_Type = 0;
  int16_t i_SpaceFlag = 0;  // one blank follows and belongs to the item

  // Cleared by the constructor, from the references to the tag kind.
  int16_t i_RefCapacity = 0;
  int16_t i_RefCount = 0;
  int16_t* pi_Refs = nullptr;  // owned, from new int16_t[i_RefCapacity]
  int16_t i_RunLength = 0;
  int16_t i_SyncFlag = 0;
  int16_t i_InsertIndex = 0;
  int16_t i_SyncNumber = 0;
  int16_t i_GroupFlag = 0;
  int16_t i_Matched = 0;
  int16_t i_TagKind = 0;

  Text co_NormTag;  // for tags: the text by which tags are compared

 private:
  static int16_t* CopyRefs(const ct_CmpItem& other);
};

KB_DECLARE_RELOCATABLE(ct_CmpItem);

// Its array reports under the backslash path: PGARRAY C101 and so on.
template <>
struct kb::coll::PagedArrayBodyModule<ct_CmpItem> {
  static constexpr const char* path = kb::mod::PgArrayBsC;
};
