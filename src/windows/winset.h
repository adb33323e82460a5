// The window-set window: a text window that belongs to a document's window
// set (its window group), joined with the mask of its kind. Every text
// window the program makes is one of these or derives it; the translation
// windows add their own behaviour on top.
//
// The document is not owned: it outlives its windows, which it tells to go
// with UM_SHUTDOWN before it closes.
//
// As in ct_WinText, each area adds members only inside its own region and
// responses only to its own list.
#pragma once

#include <cstdint>
#include <vector>

#include "windows/wintext.h"

class ct_DocBase;

class ct_WinSet : public ct_WinText {
  OWL_RESPONSE_TABLE
 public:
  ct_WinSet(TWindowsObject* parent, ct_TxtRows* text, int16_t kind, ct_DocBase* document, uint32_t setMask);

  LPCSTR GetClassName() override;
  void GetWindowClass(WNDCLASS& wc) override;
  void SetupWindow() override;
  void ShutDownWindow() override;

  // ---- slot 44 ----
  // What the close box does: the document closes, with every window of it.
  virtual void CloseRequest();

  // ---- fields ----
  ct_DocBase* po_Document = nullptr;  // the owning document; not owned
  uint32_t u_SetMask = 0;             // the mask the window joined the document's group with

  // ---- area: construction/setup (winset.cpp) ----
  static void AddSetupResponses(std::vector<TResponseEntry>& list);
  // ---- end area: construction/setup ----

  // ---- area: window sets & text services (winset_services.cpp) ----
  void WMClose(TMessage& msg) override;
  // The document's group send; a window without a document reaches only
  // itself (when the mask names it). -1 when nobody was sent to.
  int32_t SendToSet(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam);
  void WMSetFocus(TMessage& msg);
  // Arrangement n (1..5 or '1'..'5' in the low word of lParam) becomes the
  // current one and is applied to every window of the set.
  void SelectArrangement(TMessage& msg);
  void CMArrangement(TMessage& msg, uint16_t n);
  void CMArrangement1(TMessage& msg);
  void CMArrangement2(TMessage& msg);
  void CMArrangement3(TMessage& msg);
  void CMArrangement4(TMessage& msg);
  void CMArrangement5(TMessage& msg);
  // wParam 13: applied for another set's choice (no restore, no activation).
  void ApplyArrangement(TMessage& msg);
  void UMSettingsChanged(TMessage& msg);
  void RecountSegments(TMessage& msg);
  void ToggleShortDictionaryEntries(TMessage& msg);
  // The text services: each empties ExchangeText and fills it. lParam is
  // MAKELONG(segment, part of the view) where a place is named.
  ct_TxtRows* ServicePart(uint16_t part) const;
  void UMGetTextAtPos(TMessage& msg);
  void UMGetTextRange(TMessage& msg);
  void UMGetSegmentText(TMessage& msg);
  void UMGetWordAtCursor(TMessage& msg);
  // wParam 1: markers shown, tags hidden; nothing for a block whose ends meet.
  void UMGetBlockText(TMessage& msg);
  void UMPublishWindow(TMessage& msg);
  // The window that last answered UM_PUBLISHWINDOW, while it still exists;
  // Take also empties the slot.
  static ct_WinSet* PublishedWindow();
  static ct_WinSet* TakePublishedWindow();
  static void AddServicesResponses(std::vector<TResponseEntry>& list);
  // ---- end area: window sets & text services ----

  // ---- area: printing (winset_print.cpp) ----
  int16_t Print() override;
  static void AddPrintResponses(std::vector<TResponseEntry>& list);
  // ---- end area: printing ----

  // ---- area: translation hooks (winset_translation.cpp) ----
  static void AddTranslationResponses(std::vector<TResponseEntry>& list);
  // ---- end area: translation hooks ----
};

// The response entries of every area of ct_WinSet, in area order.
std::vector<TResponseEntry> WinSetResponses();
