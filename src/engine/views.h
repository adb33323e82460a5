// A view: the texts one window shows one after another as if they were one
// text, each text a part named by the handle of its node. A view text
// position is a place in a view: a part and a registered mark in that
// part's text, so it keeps pointing at the same character while the text
// is edited.
#pragma once

#include <cstdint>

#include "coll/blkstore.h"
#include "coll/dlist.h"
#include "engine/textpos.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/modules.h"

class ct_ViewTP;

// Nodes hold native text pointers; the list sizes its slots for them.
using ct_ViewList = gDLi<void*, gBlS<8, BnsBl, uint16_t>, uint16_t>;

// The view does not own its texts; its owner removes a part before that
// text is destroyed. Every part argument and result is a node handle.
class ct_Views : public ct_ViewList {
 public:
  // A view is never empty when made.
  explicit ct_Views(ct_TxtRows* text);
  // Positions still over the view lose their marks and their view.
  ~ct_Views();

  uint16_t Add(ct_TxtRows* text);
  // The positions in the removed part lose their marks and go back to the
  // head unset. Returns the part that followed, 0 after the last.
  uint16_t Remove(ct_TxtRows* text);
  uint16_t Find(const ct_TxtRows* text) const;

  ct_TxtRows* GetText(uint16_t part) const { return static_cast<ct_TxtRows*>((*this)[part]); }
  // Display lines laid out so far in the part; never lays out.
  uint16_t GetLaidOutLines(uint16_t part) const;

  uint32_t GetEstimatedLineCount() const;
  uint32_t GetSegmentCount() const;
  // The part that holds laid-out line n of the view (the last part beyond
  // the end), and the line's number inside it.
  uint16_t FindLine(uint32_t n) const;
  uint16_t LineInText(uint32_t n) const;

 private:
  friend class ct_ViewTP;
  // Every view text position made over this view, so a removed part or a
  // dropped view never leaves a position holding a mark in a gone text.
  ct_ViewTP* p_Positions = nullptr;
};

// Copying registers a mark of its own; dropping releases it.
class ct_ViewTP {
 public:
  // Unset, on the view's head.
  explicit ct_ViewTP(ct_Views& view);
  ct_ViewTP(const ct_ViewTP& other);
  // Assign keeps the view and the own mark; a plain copy of the fields
  // would share a mark.
  ct_ViewTP& operator=(const ct_ViewTP&) = delete;
  ~ct_ViewTP();

  ct_TxtRows* GetText() const {
    KB_REQUIRE(po_View != nullptr, kb::mod::DListH, 95);
    return po_View->GetText(u_Part);
  }
  ct_TextPos GetTextPos() const {
    KB_REQUIRE(u_Mark != 0, kb::mod::ViewTPH, 36);
    return GetText()->o_Marks[u_Mark];
  }

  void ReleaseMark();
  // Another part releases the mark first; the same part keeps it.
  void SetPart(uint16_t part);
  // Stores p (registering the mark when unset), then checks it.
  void SetPos(const ct_TextPos& p);
  ct_ViewTP& Assign(const ct_ViewTP& other);
  void GoViewStart();
  void GoSegStart();
  // To where the text's character stream stands.
  void GoStreamPos();
  // Column 0 of the next segment, across parts, hidden ones included;
  // 0 at the end of the view.
  uint16_t NextSeg();
  // Counted over the whole view, from 1.
  uint32_t GetAbsSeg() const;
  // The same as a 16-bit count for counters kept in 16 bits (progress):
  // 65535 for a segment beyond.
  uint16_t GetAbsSeg16() const;
  ct_Row* GetRow() const;

  // Parts by their place in this position's view, then text positions.
  uint16_t operator==(const ct_ViewTP& other) const;
  uint16_t operator!=(const ct_ViewTP& other) const;
  uint16_t operator>(const ct_ViewTP& other) const;
  uint16_t operator>=(const ct_ViewTP& other) const;
  uint16_t operator<(const ct_ViewTP& other) const;
  uint16_t operator<=(const ct_ViewTP& other) const;

  uint16_t u_Mark = 0;  // entry in the part's list of marks; 0: not set
  uint16_t u_Part = 0;  // node handle of the part; 0: none
  ct_Views* po_View = nullptr;

 private:
  friend class ct_Views;
  // -1, 0 or 1 as this position lies before, at or after other.
  int Compare(const ct_ViewTP& other) const;
  void Register();
  void Unregister();

  ct_ViewTP* p_PrevInView = nullptr;
  ct_ViewTP* p_NextInView = nullptr;
};
