// The source window of a language pair: a synchronised window that drives
// the background search of its text while it is the link's client, shows
// the known terms of the cursor's segment in the dictionary window (and in
// the target window while the segment is not translated), and runs the
// terminology check and transfer over its text.
#pragma once

#include <cstdint>

#include "translation/bgsearch.h"
#include "translation/termruns.h"
#include "windows/winsync.h"

class ct_WinSrc : public ct_WinSync, public ct_SearchHost, public ct_TermRunHost {
  OWL_RESPONSE_TABLE
 public:
  ct_WinSrc(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  // Gives up the link when this window holds it.
  ~ct_WinSrc() override;

  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override;
  void SetupWindow() override;
  void ShutDownWindow() override;
  void UpdateAfterCommand(int16_t mode) override;
  void GetCommandState(uint8_t* flags) override;

  void ShowSegmentTerms(const ct_ViewSeg& pos, int toTarget) override;
  void ShowCurrentSegment();
  void ContinueSearch() { o_Search.ContinueSearch(); }
  void StartSearchAtCursor();
  void RestartSearch(bool repaint);
  void CMDictionaryView();

  // ct_SearchHost.
  HWND SearchWindow() const override { return HWindow; }
  bool IsTranslatedInTarget(uint16_t segment, uint16_t part) override;
  bool IsCursorSegment(uint16_t segment, uint16_t part) override;
  void SegmentMarked(uint16_t segment, uint16_t part) override;

  // ct_TermRunHost.
  int32_t SendTarget(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Pump(bool busy) override;
  void StartProgress(uint16_t* counter, uint32_t total, bool transfer) override;
  void StopProgress() override;
  void BeginRunBusy() override;
  void EndRunBusy() override;
  void ShowEnd(bool transfer, bool linkLost) override;
  void ToggleSearch() override { CMDictionaryView(); }
  const ct_ViewTP& Cursor() const override { return o_Cursor; }
  void SelectTerm(uint16_t part, ct_TextPos start, ct_TextPos end) override;

  // Responses.
  void OnSearchReady(TMessage& msg);
  void OnSearchResult(TMessage& msg);
  void UMClientReleased(TMessage& msg);
  void UMSearchContinue(TMessage& msg);
  void UMChosenTerm(TMessage& msg);
  void UMSearchRestart(TMessage& msg);
  void UMSearchRestartAtCursor(TMessage& msg);
  void UMTransferTerm(TMessage& msg);
  void UMCheckTerm(TMessage& msg);
  void UMCreateTerminology(TMessage& msg);
  // The words of the view that are no known terms, into the Create
  // Terminology dialog.
  void CreateTerminology();
  void CMDictionaryViewCommand(TMessage& msg);
  void CMWriteProtect(TMessage& msg);
  void CMMarksToDictionary(TMessage& msg);
  void UMAlignStart(TMessage& msg);
  void UMAlignNext(TMessage& msg);
  void UMAlignStarted(TMessage& msg);
  void UMAlignStopped(TMessage& msg);
  void UMSyncPartnerSrc(TMessage& msg);
  void UMSyncSource(TMessage& msg);
  void UMCursorMovedSrc(TMessage& msg);

  // Fields besides the search's and the runs'.
  uint16_t u_DisplayOn = 1;
  uint16_t u_LastSegment = 0;
  uint16_t u_LastPart = 0;
  ct_BackgroundSearch o_Search;
  ct_TermRuns o_Runs;

 private:
  void ReleaseLink();
  HWND h_Own = 0;  // the window's handle from set-up until it goes
};
