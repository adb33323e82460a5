// A compare item: one word, number, tag, run of blanks or marker character
// of a row, with the links to equal or corresponding items of another row.
// The compare items of a row lie in gPAr<ct_CmpItem, Bn_Bl>, which builds
// and destroys them in place.
#pragma once

#include <cstdint>

#include "coll/pgarray.h"
#include "coll/rules.h"
#include "kelbrin/str.h"

struct ct_Row;

// Item types; a type mask combines them.
namespace veskcmp {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kWord = 1;
inline constexpr int16_t kNum = 2;
inline constexpr int16_t kTag = 4;
inline constexpr int16_t kSpaces = 8;

// Compare marks in the attribute bytes of a row.
inline constexpr uint8_t kMarkChanged = 0x10;
inline constexpr uint8_t kMarkAdded = 0x20;
inline constexpr uint8_t kMarkRemoved = 0x40;
inline constexpr uint8_t kMarkMoved = 0x70;

// Tag kinds.
inline constexpr int16_t kTagOther = 0;
inline constexpr int16_t kTagFieldCode = 1;
inline constexpr int16_t kTagFootnote = 2;

// Transfer flags of an inserted item: bracketed (any flag), open term.
inline constexpr int16_t kInsertBracketed = 1;
inline constexpr int16_t kInsertOpenTerm = 2;
}  // namespace veskcmp

class ct_CmpItem {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // Set by every mark that records a difference; the compare clears it
  // before each run.
  static int16_t si_DiffFlag;

  // An empty item: no references, empty normalised tag, every field 0.
  ct_CmpItem() = default;
  // Copies get references of their own (an item deletes its references).
  ct_CmpItem(const ct_CmpItem& other);
  ct_CmpItem& operator=(const ct_CmpItem& other);
  // Deletes the references, then frees the normalised tag.
  ~ct_CmpItem();

  void Init(ct_Row* row, int16_t type, uint16_t start, uint16_t length, int16_t spaceFlag);

  // References: 1-based indexes of partner items in the partner list.
  void AllocRefs(int16_t n);  // a fresh array of n; the count stays
  void AddRef(int16_t i);     // nothing once the array is full
  void SetRef(int16_t i);
  int16_t HasRef(int16_t i) const;
  void RemoveRef(int16_t i);  // the first reference equal to i
  void ShiftRefs(int16_t i);  // every reference above i moves down one

  // tags 0: equal length and bytes, sets matched; tags 1: two tags of one
  // kind and one normalised text. With link both items reference each other.
  int16_t LinkIfEqual(int16_t a, ct_CmpItem& other, int16_t b, int16_t link, int16_t tags);
  // translations: pieces separated by 0x1C. 1 when the other item's text
  // answers a piece (see the definition).
  int16_t LinkByTranslation(const char* translations, int16_t a, ct_CmpItem& other, int16_t b, int16_t link);
  // The characters from the start on that carry the term bit.
  Text TermText() const;
  // Replaces the item's characters; returns the change of length.
  int16_t ReplaceText(const char* text, uint16_t n, int16_t type, int16_t bracket, int16_t blank);
  void NormaliseTag();

  void MarkSet(uint8_t bits);
  void MarkClear(uint8_t bits);
  void MarkSetWithBlank(uint8_t bits);
  void MarkChanged();
  void MarkReplaced();
  void MarkGone();
  void MarkAdded();
  void UpgradeMark(int16_t withBlank);

  // Filled by the compare.
  ct_Row* po_Row = nullptr;  // the row the item lies in; not owned
  uint16_t u_Start = 0;            // first character in the row
  uint16_t u_Length = 0;
  int16_t i_Type = 0;
  int16_t i_SpaceFlag = 0;  // one blank follows and belongs to the item

  // Cleared by the constructor, from the references to the tag kind.
  int16_t i_RefCapacity = 0;
  int16_t i_RefCount = 0;
  int16_t* pi_Refs = nullptr;  // owned; grows up to i_RefCapacity entries
  int16_t i_RefRoom = 0;       // entries allocated at pi_Refs
  int16_t i_RunLength = 0;
  int16_t i_SyncFlag = 0;
  int16_t i_InsertIndex = 0;
  int16_t i_SyncNumber = 0;
  int16_t i_GroupFlag = 0;
  int16_t i_Matched = 0;
  int16_t i_TagKind = 0;

  Text co_NormTag;  // for tags: the text by which tags are compared

 private:
  static int16_t RoomOf(const ct_CmpItem& other);
  static int16_t* CopyRefs(const ct_CmpItem& other);
  void SetBits(uint16_t count, uint8_t bits);
};

KB_DECLARE_RELOCATABLE(ct_CmpItem);

// Its array reports under the backslash path: PGARRAY C101 and so on.
template <>
struct kb::coll::PagedArrayBodyModule<ct_CmpItem> {
  static constexpr const char* path = kb::mod::PgArrayBsC;
};
