// The global views: one window per kind of text over every open text of
// that kind (all targets, all sources, all notebooks, all single texts),
// and one dictionary window shared by all pairs. The views of open texts
// observe their registry list: a text opened later becomes a new part, a
// closing text leaves the view before it is deleted. The texts are shared
// objects, so hit marks and searched flags are the same here as in the
// pair's own windows.
#pragma once

#include <cstdint>

#include "platform/dusmora/observer.h"
#include "translation/windic.h"
#include "translation/windst.h"
#include "translation/winsrc.h"
#include "windows/winset.h"

class ct_TextList;

class ct_WinAllDst : public ct_WinDst, public ct_Observer {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllDst(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  ~ct_WinAllDst() override;
  const char* nameOf() const override { return "WinAllDst"; }
  BOOL CanClose() override { return TRUE; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllDst"; }
  void SetupWindow() override;
  void Notify(uint16_t event, uint16_t wParam, void* item) override;

  void UMCursorMovedAll(TMessage& msg);
  void UMSearchRestartAll(TMessage& msg);

  uint16_t u_TitlePart = 0;  // node of the part whose file the title names; 0 none
};

class ct_WinAllSrc : public ct_WinSrc, public ct_Observer {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllSrc(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  ~ct_WinAllSrc() override;
  const char* nameOf() const override { return "WinAllSrc"; }
  BOOL CanClose() override { return TRUE; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllSrc"; }
  void SetupWindow() override;
  void Notify(uint16_t event, uint16_t wParam, void* item) override;

  void UMCursorMovedAll(TMessage& msg);
  void UMSearchRestartAll(TMessage& msg);
  void UMSearchRestartAtCursorAll(TMessage& msg);

  uint16_t u_TitlePart = 0;
};

class ct_WinAllRem : public ct_WinRem, public ct_Observer {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllRem(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  ~ct_WinAllRem() override;
  const char* nameOf() const override { return "WinAllRem"; }
  BOOL CanClose() override { return TRUE; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllRem"; }
  void SetupWindow() override;
  void Notify(uint16_t event, uint16_t wParam, void* item) override;

  void UMCursorMovedAll(TMessage& msg);

  uint16_t u_TitlePart = 0;
};

class ct_WinAllTxt : public ct_WinSet, public ct_Observer {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllTxt(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  ~ct_WinAllTxt() override;
  const char* nameOf() const override { return "WinAllTxt"; }
  BOOL CanClose() override { return TRUE; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllTxt"; }
  void SetupWindow() override;
  void Notify(uint16_t event, uint16_t wParam, void* item) override;

  void UMCursorMovedAll(TMessage& msg);

  uint16_t u_TitlePart = 0;
};

// The dictionary window of the global view: it shows the terms of whichever
// pair's source segment is shown, in that pair's fonts and scripts.
class ct_WinAllDic : public ct_WinDic {
  OWL_RESPONSE_TABLE
 public:
  ct_WinAllDic(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document);
  const char* nameOf() const override { return "WinAllDic"; }
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override { return "AllDic"; }

  // lParam: the source text whose segment is shown.
  void UMResetViewAll(TMessage& msg);
};

namespace transwin {
// Puts the global views into the text windows' factory.
void InstallGlobalViews();
}  // namespace transwin
