// The associative-network window: reference proposals for the segment
// being translated, one triple of rows per hit (the stored source "Old",
// the segment looked up "New", the stored translation "Dst" as the compare
// adapted it), and the taking of a Dst row into the target segment.
//
// The window's text is the pair's network text; a lookup empties it and
// writes the triples in front of its last segment. The network and the
// compare are process-wide; the compare's link to the terminology program
// is opened at the first lookup that loads the network.
#pragma once

#include <cstdint>

#include "kelbrin/filename.h"
#include "kelbrin/str.h"
#include "windows/winset.h"

class ct_VeskCompare;

// A margin label of the network windows.
struct ct_VeskLabel {
  char ac_Text[20] = {};
  uint16_t u_Length = 0;
  uint16_t u_Width = 0;
};

class ct_WinVesk : public ct_WinSet {
  OWL_RESPONSE_TABLE
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  using Label = ct_VeskLabel;
  // The margin labels, by segment number mod 3: Dst, Old, New.
  static Label ao_Labels[3];

  ct_WinVesk(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document, int16_t sourceLangType);

  const char* nameOf() const override { return "WinVesk"; }
  BOOL CanClose() override { return TRUE; }  // the network text is never saved from here
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "VESK"; }
  void SetupWindow() override;
  int16_t SaveTexts(int16_t flag) override;
  void PaintRow(uint16_t part, uint16_t line, int16_t offset, uint16_t row) override;

  static void LoadLabels();
  void MeasureLabels();

  // The steps of a lookup.
  bool Lookup();
  bool FetchResults();
  void FormatResults();
  void NothingFound();

  void UMReferenceProposal(TMessage& msg);
  void CMSegmentTranslated(TMessage& msg);
  void CMReferenceLookup(TMessage& msg);
  void WMLButtonDblClk(TMessage& msg);
  void CMNextTriple(TMessage& msg);
  void CMPreviousTriple(TMessage& msg);
  void UMSettingsChangedVesk(TMessage& msg);

  // The one compare of the program.
  static ct_VeskCompare& Compare();

  Text o_OldSource{};
  Text o_NetTarget{};
  Text o_LookupText{};
  Text o_HitTarget{};
  ct_FileName o_HitFile{};
  int16_t i_SourceLangType = 0;
  ct_TxtRows* po_RequestingText = nullptr;  // not owned
  uint16_t u_RequestingSeg = 0;
  int16_t i_Match = 0;

 private:
  uint16_t CursorSeg() const;
  // The cursor to the first segment of a triple with its row on top, then
  // to the Dst row's start.
  void ShowTriple(uint16_t oldSeg, uint16_t dstSeg);
  void ConnectCompare();
};

// The global document's network window, over all pairs: it starts
// minimised and shows its results in the fonts and scripts of the pair
// that asks.
class ct_WinAllVesk : public ct_WinVesk {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllVesk(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document, int16_t sourceLangType);
  const char* nameOf() const override { return "WinAllVesk"; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllVesk"; }
  // lParam: the requesting target text.
  void UMResetView(TMessage& msg);
};

// The network windows in place of plain window-set windows for their kind.
void RegisterVeskWindows();
