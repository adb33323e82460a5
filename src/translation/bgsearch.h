// The background search of a source window: one segment after the other of
// its view goes to the terminology program, which marks the terms it knows
// (hit marks, row flag 0x4000) and the segment as searched (0x8000). The
// search is driven by the link's messages, one segment per exchange, so it
// never holds up typing: the window says it is ready, the program asks for
// the segment, the answer comes back as a message of its own.
//
// A result is taken only while its segment is pending and the window is the
// link's client; an edit of the segment, a restart or the loss of the client
// drops it, and the search asks for the segment again.
#pragma once

#include <cstdint>

#include "engine/viewpos.h"
#include "platform/win/types.h"

class ct_TermLink;
struct ct_Row;

// What the search needs of its window.
class ct_SearchHost {
 public:
  virtual ~ct_SearchHost() = default;
  // The window the link serves (its client handle).
  virtual HWND SearchWindow() const = 0;
  // The target window's answer to UM_ISSEGMENTTRANSLATED.
  virtual bool IsTranslatedInTarget(uint16_t segment, uint16_t part) = 0;
  // Whether the window's cursor stands in that segment.
  virtual bool IsCursorSegment(uint16_t segment, uint16_t part) = 0;
  virtual void ShowSegmentTerms(const ct_ViewSeg& pos, int toTarget) = 0;
  // A result marked the segment: repaint it, the cursor stays.
  virtual void SegmentMarked(uint16_t segment, uint16_t part) = 0;
};

class ct_BackgroundSearch {
 public:
  ct_BackgroundSearch(ct_Views& view, ct_SearchHost& host, ct_TermLink& link);

  // One step: hands the next unsearched segment over (through the ready
  // message) unless the search is off or complete.
  void ContinueSearch();
  void NextSearchSegment();
  // TLM_SEARCHNEXT: the program asks for the segment.
  void OnSearchReady();
  // TLM_SEGRESULT.
  void OnSearchResult(LPARAM lParam);
  // TLM_CLIENTLOST.
  void OnClientLost();
  // UM_SEARCHCONTINUE: this window takes the link.
  void BecomeActiveClient();
  // The search starts again, at the segment given.
  void StartSearchAt(uint16_t segment, uint16_t part);
  // Segments first..last of the text of part were edited: they lose their
  // searched flags and hit marks, a result on its way is dropped, and they
  // are searched again.
  void Edited(uint16_t part, uint16_t first, uint16_t last);

  ct_Row& RowAt(const ct_ViewSeg& pos) const;

  // The fields of the search, as the source window keeps them.
  uint16_t u_SearchOn = 1;
  uint16_t u_Complete = 0;
  uint16_t u_Wrapped = 1;
  uint16_t u_TermsToTarget = 1;
  uint16_t u_Moved = 1;
  uint16_t u_LiveDisplay = 1;
  ct_ViewSeg o_SearchPos;
  uint16_t u_RestartPending = 0;
  ct_ViewSeg o_RestartPos;
  uint16_t u_Pending = 0;
  uint16_t u_Active = 0;

  // Ours: segments handed over whose result has not come back (pending is
  // cleared by an edit while one is on its way), and whether a ready
  // message waits for its answer; with neither, a dropped result restarts
  // the search, so an edit never stalls it.
  uint16_t u_InFlight = 0;
  bool b_ReadyOut = false;
  // Results taken and segments handed over since construction (progress).
  uint32_t u_Handed = 0;

 private:
  ct_Views& r_View;
  ct_SearchHost& r_Host;
  ct_TermLink& r_Link;
};
