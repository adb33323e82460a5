// The dictionary and notebook windows of a language pair. The dictionary
// window lists, for the source cursor's segment, every term the terminology
// program found there with its translations, one line per translation
// headed by its hit letter; the target window takes translations from it.
// The notebook holds the translator's notes, whose reference lines name the
// target window's bookmarks.
#pragma once

#include <cstdint>

#include "translation/dicthits.h"
#include "windows/winsync.h"

class ct_WinDic : public ct_WinSet {
  OWL_RESPONSE_TABLE
 public:
  ct_WinDic(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);

  BOOL CanClose() override { return TRUE; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override;
  // A dictionary saves nothing; the target window writes its bookmarks.
  int16_t SaveTexts(int16_t flag) override;

  bool ShortEntries() const;

  void UMRedraw(TMessage& msg);
  void UMResetView(TMessage& msg);
  void UMMarkTerm(TMessage& msg);
  void UMDictTranslation(TMessage& msg);
  void UMDictLookup(TMessage& msg);
  void WMLButtonDblClk(TMessage& msg);

  // The hit letter and the pending lines.
  dicthits::ct_DictList o_List{};
};

class ct_WinRem : public ct_WinSync {
  OWL_RESPONSE_TABLE
 public:
  ct_WinRem(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);

  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override;

  void FollowReference();
  void UMCursorMovedRem(TMessage& msg);
  void WMSetFocusRem(TMessage& msg);
  void UMNotebookReference(TMessage& msg);

  uint16_t u_LastSegment = 0;
  uint16_t u_LastPart = 0;
};
