#include "veskcmp/cmpitem.h"

#include <algorithm>

int16_t* ct_CmpItem::CopyRefs(const ct_CmpItem& other) {
  if (other.pi_Refs == nullptr || other.i_RefCapacity <= 0) return nullptr;
  auto* refs = new int16_t[other.i_RefCapacity];
  std::copy(other.pi_Refs, other.pi_Refs + other.i_RefCapacity, refs);
  return refs;
}

ct_CmpItem::ct_CmpItem(const ct_CmpItem& other)
    : po_Row(other.po_Row),
      u_Start(other.u_Start),
      u_Length(other.u_Length),
      i_Type(other.i_Type),
      i_SpaceFlag(other.i_SpaceFlag),
      i_RefCapacity(other.i_RefCapacity),
      i_RefCount(other.i_RefCount),
      pi_Refs(CopyRefs(other)),
      i_RunLength(other.i_RunLength),
      i_SyncFlag(other.i_SyncFlag),
      i_InsertIndex(other.i_InsertIndex),
      i_SyncNumber(other.i_SyncNumber),
      i_GroupFlag(other.i_GroupFlag),
      i_Matched(other.i_Matched),
      i_TagKind(other.i_TagKind),
      co_NormTag(other.co_NormTag) {}

ct_CmpItem& ct_CmpItem::operator=(const ct_CmpItem& other) {
  if (&other == this) return *this;
  int16_t* refs = CopyRefs(other);
  delete[] pi_Refs;
  pi_Refs = refs;
  po_Row = other.po_Row;
  u_Start = other.u_Start;
  u_Length = other.u_Length;
  i_Type = other.i_Type;
  i_SpaceFlag = other.i_SpaceFlag;
  i_RefCapacity = other.i_RefCapacity;
  i_RefCount = other.i_RefCount;
  i_RunLength = other.i_RunLength;
  i_SyncFlag = other.i_SyncFlag;
  i_InsertIndex = other.i_InsertIndex;
  i_SyncNumber = other.i_SyncNumber;
  i_GroupFlag = other.i_GroupFlag;
  i_Matched = other.i_Matched;
  i_TagKind = other.i_TagKind;
  co_NormTag = other.co_NormTag;
  return *this;
}

ct_CmpItem::~ct_CmpItem() {
  delete[] pi_Refs;
  pi_Refs = nullptr;
}
