// What decides whether a character of a text is shown and whether it may be
// edited: the two display filters over marker and tag-pattern characters, the
// mask of protecting attribute bits and the read-only switch. Also the inline
// row accessors through which the engine and the windows reach one segment;
// their checks report this header's lines.
#pragma once

#include <cstdint>

#include "engine/txtbase.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

class ct_TxtCtrl : public ct_TxtBase {
 public:
  explicit ct_TxtCtrl(uint16_t segmented) : ct_TxtBase(segmented) {}

  // 1 when a character with this attribute is shown under the filters.
  int16_t IsVisibleAttr(uint8_t attr) const;
  // 1 when the character may not be edited; the first character of a
  // marker or match is free, so inserting there goes in front of it.
  int16_t IsProtected(ct_TextPos pos) const;
  // 1 when a visible character of [from, to) carries a protecting bit, or
  // the text is read-only.
  int16_t HasProtected(ct_TextPos from, ct_TextPos to);
  void ShowAllSegs();

  // Around an operation on whole characters of a kind: a partly showing
  // filter opens to its whole kind, a hiding filter stays.
  void PushFilters();
  void PopFilters();

  // Row accessors: each checks its segment against 0, then the count.
  char GetChar(ct_TextPos pos) const {
    KB_REQUIRE(pos.u_Seg != 0, kb::mod::TxtCtrlH, 97);
    KB_REQUIRE(pos.u_Seg <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 98);
    return o_Rows[pos.u_Seg].GetText()[pos.i_Col];
  }
  // After a segment's last character this is the row's terminating NUL.
  char GetNextChar(ct_TextPos pos) const {
    KB_REQUIRE(pos.u_Seg != 0, kb::mod::TxtCtrlH, 102);
    KB_REQUIRE(pos.u_Seg <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 103);
    return o_Rows[pos.u_Seg].GetText()[pos.i_Col + 1];
  }
  char GetMarkChar(ct_MarkList::Handle mark) const {
    const ct_TextPos pos = o_Marks[mark];
    KB_REQUIRE(pos.u_Seg != 0, kb::mod::TxtCtrlH, 107);
    KB_REQUIRE(pos.u_Seg <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 108);
    return o_Rows[pos.u_Seg].GetText()[pos.i_Col];
  }
  uint8_t GetAttr(ct_TextPos pos) const {
    KB_REQUIRE(pos.u_Seg != 0, kb::mod::TxtCtrlH, 112);
    KB_REQUIRE(pos.u_Seg <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 113);
    return o_Rows[pos.u_Seg].GetAttr(static_cast<uint16_t>(pos.i_Col));
  }
  // Callers test for column 0 first.
  char GetPrevChar(ct_TextPos pos) const {
    KB_REQUIRE(pos.u_Seg != 0, kb::mod::TxtCtrlH, 117);
    KB_REQUIRE(pos.u_Seg <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 118);
    return o_Rows[pos.u_Seg].GetText()[pos.i_Col - 1];
  }
  char* GetSegText(uint16_t s) {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 124);
    KB_REQUIRE(s <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 125);
    return o_Rows[s].GetText();
  }
  uint8_t* GetSegAttrs(uint16_t s) {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 129);
    KB_REQUIRE(s <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 130);
    return o_Rows[s].GetAttrs();
  }
  ct_Row& GetRow(uint16_t s) {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 135);
    KB_REQUIRE(s <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 136);
    return o_Rows[s];
  }
  const ct_Row& GetRow(uint16_t s) const {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 135);
    KB_REQUIRE(s <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 136);
    return o_Rows[s];
  }
  int16_t IsSegHidden(uint16_t s) const {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 140);
    KB_REQUIRE(s <= o_Rows.GetLen(), kb::mod::TxtCtrlH, 141);
    return (o_Rows[s].GetFlags() & engine::kRowHidden) != 0;
  }
  // The last segment is never hidden, so a walk over the shown segments
  // always ends on it.
  void HideSeg(uint16_t s) {
    KB_REQUIRE(s != 0, kb::mod::TxtCtrlH, 145);
    if (s >= o_Rows.GetLen()) return;
    u_SomeHidden = 1;
    o_Rows[s].u_Flags |= engine::kRowHidden;
  }

  int16_t i_FilterNesting = 0;
  uint8_t u_SavedMarkerFilter = 0;
  uint8_t u_SavedTagFilter = 0;
  uint8_t u_MarkerFilter = engine::kAttrMarker;
  uint8_t u_TagFilter = engine::kAttrTag;
  uint8_t u_ProtectedMask = engine::kAttrMarker | engine::kAttrTag;
  uint16_t u_ReadOnly = 0;
  uint16_t u_SomeHidden = 0;
};
