// The walk of the find, replace and fold commands over the texts of a view:
// where a search starts, how it steps on, the match loop over the rows and
// the backward search in one row. It works on any cursor of the view and
// the window's block, so the text window, the fold run and the tests share
// it without a window.
//
// A long walk (the largest texts have tens of thousands of segments) tells
// its progress hook about every kProgressStride segments it enters; the hook
// shows the progress and answers whether to go on. A walk told to stop ends
// as if nothing more were found, with b_Stopped set.
#pragma once

#include <cstdint>

#include "engine/cursor.h"
#include "engine/selection.h"
#include "windows/srchrepl.h"

class ct_SearchProgress {
 public:
  virtual ~ct_SearchProgress() = default;
  // segments: how many the walk has entered so far; false asks it to stop.
  virtual bool Walked(uint32_t segments) = 0;
};

class ct_SearchWalk {
 public:
  static constexpr uint32_t kProgressStride = 256;

  explicit ct_SearchWalk(const ct_Selection& block, ct_SearchProgress* progress = nullptr)
      : r_Block(block), po_Progress(progress) {}

  // Places the cursor at the start of a search: 0 when there is no scope
  // (marked text without a block).
  uint16_t SearchOrigin(ct_MatchParams& params, ct_Cursor& cursor);
  // One character on in the search's direction; 0 when it cannot move.
  uint16_t StepSearchStart(ct_MatchParams& params, ct_Cursor& cursor, uint16_t afterMark);
  // The next match from the cursor in the parameters' direction: the
  // cursor on its first shown character and the number of characters from
  // there to the match end, or -1 when there is none (or the walk was
  // stopped). A protected match is found like any other: the replace run
  // counts and skips it. A hit of length 0 is no match.
  int32_t MatchAtCursor(ct_MatchParams& params, ct_Cursor& cursor);
  // The last hit of the row that starts at or before pos; pos -1 and len 0
  // when there is none.
  static void FindLastMatch(ct_MatchParams& params, const char* row, int16_t& pos, uint16_t& len);

  // The earlier and later block end, as the block commands take them.
  const ct_ViewTP& EarlierEnd() const;
  const ct_ViewTP& LaterEnd() const;
  bool HasRange() const { return r_Block.u_State == engine::kSelRange; }
  bool InBlock(const ct_Cursor& cursor) const;

  uint32_t u_Walked = 0;   // segments entered by the match loop
  uint16_t b_Stopped = 0;  // the progress hook asked to stop

 private:
  bool Down(const ct_MatchParams& params) const { return params.i_Direction != 2; }
  // Counts one more segment entered; false when the walk must stop.
  bool Enter();
  // The whole-words test of a hit at [pos, pos + len) with the cursor on
  // pos; the cursor stands behind the hit when the end test failed.
  bool WordsAccepted(ct_Cursor& cursor, int16_t pos, uint16_t len);

  const ct_Selection& r_Block;
  ct_SearchProgress* po_Progress = nullptr;
};
