// The runs of a source window over its text that lean on the background
// search: the terminology check and the term transfer (each term the
// terminology program found goes to the target window, which checks or
// replaces it), and the translations of the known terms of a range of
// segments for the alignment. A run waits, letting messages through, until
// the background search has searched the segment at hand; the wait ends
// when the link goes, so a lost link never holds the program busy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/textpos.h"
#include "engine/views.h"
#include "platform/win/types.h"

class ct_BackgroundSearch;
class ct_TermLink;

// What a run needs of its source window.
class ct_TermRunHost {
 public:
  virtual ~ct_TermRunHost() = default;
  // To the target window of the set (UM_TRANSFERTERM, UM_CHECKTERM,
  // UM_REDRAW, UM_CURSORMOVED); its answer.
  virtual int32_t SendTarget(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Lets pending messages through: the busy pump, or all of them.
  virtual void Pump(bool busy) = 0;
  virtual void StartProgress(uint16_t* counter, uint32_t total, bool transfer) = 0;
  virtual void StopProgress() = 0;
  // The frame's busy state and the process-wide busy flag.
  virtual void BeginRunBusy() = 0;
  virtual void EndRunBusy() = 0;
  // The run's closing status text: complete, or the link lost.
  virtual void ShowEnd(bool transfer, bool linkLost) = 0;
  // The window's own command 455.
  virtual void ToggleSearch() = 0;
  // The window's cursor position.
  virtual const ct_ViewTP& Cursor() const = 0;
  // Selects [start, end) of the part as a block, the key state at its start.
  virtual void SelectTerm(uint16_t part, ct_TextPos start, ct_TextPos end) = 0;
};

class ct_TermRuns {
 public:
  // At most this many translations, and the closing null.
  static constexpr std::size_t kMaxTranslations = 1023;
  // How long a wait may go without an answer of the program (ms).
  static constexpr DWORD kWaitLimitMs = 30000;

  ct_TermRuns(ct_Views& view, ct_BackgroundSearch& search, ct_TermLink& link, ct_TermRunHost& host,
              uint16_t& displayOn);

  // 1 when it had to switch the search on.
  int BeginTermRun();
  // 1 when the run went through, 0 when the target window stopped it (or
  // the link went).
  int RunTerminology(int transfer, int fromCursor, int single);
  // The translations (cleaned, lower case) of the known terms of segments
  // first..end of the view's first text, then a null.
  const char* const* GetTermTranslations(uint16_t first, uint16_t end);

  ct_ViewTP o_RunCursor;
  // Why the last run ended early: the link went.
  bool b_LinkLost = false;

  // Lets messages through until the row is searched; false when the link
  // went (or stayed silent past the limit) first. The runs hold the view's
  // first text read-only meanwhile; with keepWritable it stays as it is.
  bool WaitSearched(ct_TxtRows& text, uint16_t s, bool busy, bool keepWritable = false);

 private:
  // The term's translations into block 1 (an empty answer when the
  // program cannot be asked).
  void LookUp(const std::string& term);

  ct_Views& r_View;
  ct_BackgroundSearch& r_Search;
  ct_TermLink& r_Link;
  ct_TermRunHost& r_Host;
  uint16_t& r_DisplayOn;
  uint16_t u_Progress = 0;
  std::vector<std::string> a_Strings{};
  std::vector<const char*> a_Pointers{};
};
