// The target window of a language pair: the text the translator writes,
// segment by segment, beside the source window. It takes translations from
// the dictionary window and terms chosen in the terminology program,
// answers the source window's per-term requests of the term check and
// transfer, sends term pairs, marks segments as done and keeps the
// dictionary window on the term under the caret.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "windows/winsync.h"

class ct_WinDst : public ct_WinSync {
  OWL_RESPONSE_TABLE
 public:
  // A segment of the view named without a mark.
  struct ct_SegRef {
    uint16_t u_Segment = 1;
    uint16_t u_Part = 1;  // the place of the text in the view, from 1
  };

  ct_WinDst(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  ~ct_WinDst() override;

  BOOL CanClose() override;
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override;
  void SetupWindow() override;
  int16_t SetBookmark(uint16_t number) override;
  void GetCommandState(uint8_t* flags) override;

  void LoadBookmarks();
  void SaveBookmarks();

  // The marked term under the caret: its start, the place behind it (its
  // ending included) and, with wantText, the term in ExchangeText.
  bool WordAtCursor(ct_TextPos& start, ct_TextPos& end, bool wantText);
  // 1 done, 0 not possible.
  int TakeDictionaryWord(char letter);
  int InsertDictionaryWord(char letter);
  void InsertChosenTerm();
  // 0 stop, 1 ignored, 2 found, 3 no translation and not ignored.
  int CheckTerm(LPARAM segPos);
  void ApplyTerm(LPARAM segPos, bool mark);
  void AddTermPair();
  void CMSegmentTranslatedRun();
  void FileTranslated();
  bool RemoveUpdateMark();
  void ReferenceLookup();
  void LiveLookup();
  void ReplaceSegment();
  void AcceptProposal(bool fromNetwork);

  // Responses.
  void UMMarkTerm(TMessage& msg);
  void UMTakeDictWord(TMessage& msg);
  void UMTakeDictWordChar(TMessage& msg);
  void UMInsertDictWord(TMessage& msg);
  void CMDeleteUpdateMark(TMessage& msg);
  void CMTranslateTerm(TMessage& msg);
  void CMAlternative(TMessage& msg);
  void CMDictionaryView(TMessage& msg);
  void CMMarkedTermsToDict(TMessage& msg);
  void UMAddTermPair(TMessage& msg);
  void CMAcceptAllTerms(TMessage& msg);
  void CMCreateTerminology(TMessage& msg);
  void CMTerminologyCheck(TMessage& msg);
  void UMTermChosen(TMessage& msg);
  void UMSaveBookmarks(TMessage& msg);
  void UMTransferTerm(TMessage& msg);
  void UMCheckTerm(TMessage& msg);
  void UMScrollSourceUp(TMessage& msg);
  void UMScrollSourceDown(TMessage& msg);
  void UMScrollDictUp(TMessage& msg);
  void UMScrollDictDown(TMessage& msg);
  void UMSearchRestart(TMessage& msg);
  void CMSegmentTranslated(TMessage& msg);
  void CMFileTranslated(TMessage& msg);
  void CMReferenceLookup(TMessage& msg);
  void UMAlignRunning(TMessage& msg);
  void UMSyncSource(TMessage& msg);
  void UMReplaceSegment(TMessage& msg);
  void UMReferenceProposal(TMessage& msg);
  void UMCursorMovedDst(TMessage& msg);

  // Fields, in order.
  int16_t i_DictionaryView = 1;
  ct_Cursor o_LookupCursor;
  void* po_Alignment = nullptr;  // the running alignment, not built here
  int16_t i_CheckShift = 0;
  int16_t i_CheckCtrl = 0;
  ct_SegRef o_CheckPos{};
  ct_SegRef o_ReferencePos{};
  uint8_t b_CheckOptions = 1;
  int8_t i_DecimalChoice = 0;
  int8_t i_ThousandsChoice = 0;

 private:
  // The text of a segment position's part, null when there is none.
  ct_TxtRows* TextOf(LPARAM segPos, uint16_t* segment) const;
  // Inserts at pos with the text's protection; the place behind it, or pos.
  ct_TextPos InsertAt(ct_TxtRows& text, ct_TextPos pos, const std::string& what);

  // ---- alignment driver (windst_align.cpp) ----
 public:
  void CMAlignStart(TMessage& msg);
  void CMAlignContinue(TMessage& msg);
  void UMAlignStart(TMessage& msg);
  void UMAlignNext(TMessage& msg);
  void CMDeleteAlignedSegment(TMessage& msg);
  // Aligns to the end without a question (starting a run when none
  // exists): every step is taken and every join, move and deletion made.
  void CMAlignUnattended(TMessage& msg);
  // A run exists: it ends. unattended: no question from the first step on.
  void StartAlignment(bool unattended = false);
  void AlignStep();
  void StopAlignment(int16_t complete);
  void ShowAlignStatus(int16_t probability);
  // The responses of the driver, between this class's and ct_WinSync's.
  static const TResponseTable& AlignResponseTable();

 private:
  struct ct_AlignDriver;
  struct ct_AlignDriverEnd {
    void operator()(ct_AlignDriver* driver) const;
  };
  // The run with what it works through; po_Alignment names its run.
  std::unique_ptr<ct_AlignDriver, ct_AlignDriverEnd> po_AlignDriver{};
  // ---- end alignment driver ----
  // ---- formatting-code check (windst_check.cpp) ----
 public:
  using CheckCopy = gStr<Bn_Bl, unsigned>;
  void CMFormatCheckOptions(TMessage& msg);
  void CMFormatCheck(TMessage& msg);
  // true: no difference, or corrected in the copy and the text.
  bool CheckSpaces(CheckCopy& source, CheckCopy& target, int before, int autoCorrect, const ct_SegRef& pos);
  // true: go on; false: a finding the translator did not ignore.
  bool CheckTags(CheckCopy& source, CheckCopy& target);
  bool CheckNumbers(CheckCopy& source, CheckCopy& target, int decimal, int thousands);
  // One run from the check position; true when it reached the view's end.
  bool RunFormatCheck();

 private:
  // The white run of the segment's text replaced by the source's, without
  // removing a delimiter or marker character.
  bool CorrectSpaces(const ct_SegRef& pos, const CheckCopy& run, int before);
  // ---- end formatting-code check ----
};
