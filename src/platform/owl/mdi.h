// Multiple-document windows: the frame with its client window. A window
// object made with the frame as its parent (while the frame carries
// WB_MDIFRAME) is a document window: it is made inside the client through
// WM_MDICREATE and gets DefMDIChildProc as its default processing.
#pragma once

#include "platform/owl/window.h"
#include "platform/win/mdi.h"

// The frame's window commands.
inline constexpr WORD CM_ARRANGEICONS = 24335;
inline constexpr WORD CM_TILECHILDREN = 24336;
inline constexpr WORD CM_CASCADECHILDREN = 24337;
// The command of the first document window's item in the window list.
inline constexpr WORD IDW_FIRSTMDICHILD = 0x7F00;

class TMDIClient : public TWindow {
 public:
  explicit TMDIClient(TWindowsObject* parent, TModule* module = nullptr);
  const char* nameOf() const override { return "TMDIClient"; }
  LPCSTR GetClassName() override { return win::kMdiClientClass; }
  BOOL Create() override;
  void TileChildren(WPARAM how = MDITILE_VERTICAL);
  void CascadeChildren();
  void ArrangeIcons();
  // The active document window's object; null when there is none.
  TWindowsObject* GetActiveChild();

  CLIENTCREATESTRUCT ClientAttr{};
};

class TMDIFrame : public TWindow {
  OWL_RESPONSE_TABLE
 public:
  TMDIFrame(LPCSTR title, ResourceId menu, TModule* module = nullptr);
  const char* nameOf() const override { return "TMDIFrame"; }

  TMDIClient* ClientWnd = nullptr;
  int ChildMenuPos = 0;  // the popup of the menu bar that takes the window list

  TWindowsObject* GetClient() override { return ClientWnd; }
  // Once the client exists the new menu goes up through the client
  // (WM_MDISETMENU), so that the window list moves to the new bar's popup at
  // ChildMenuPos (none when the bar has fewer popups) and a maximised
  // document's buttons join the new bar; then the old menu is destroyed.
  BOOL AssignMenu(ResourceId menu) override;
  // Makes the client object (the frame's set-up then makes its window).
  virtual void InitClientWindow();
  // Makes the client, then the auto-create children.
  void SetupWindow() override;
  // A new document window through the application; null on failure.
  virtual TWindowsObject* CreateChild();
  // Closes every document window when all of them agree; 0 at a refusal.
  virtual int CloseChildren();
  void DefWndProc(TMessage& msg) override;
  BOOL TranslateSystemKeys(MSG& msg) override;

  virtual void CMArrangeIcons(TMessage& msg);
  virtual void CMTileChildren(TMessage& msg);
  virtual void CMCascadeChildren(TMessage& msg);
};
