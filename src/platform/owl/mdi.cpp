/*
 * Runs a multiple-document frame whose client area holds an MDI client window. The frame's set-up
 * makes the client object if there is none, creates and sizes its window, and only then runs the
 * base set-up, because document windows are created inside the client. The client object puts the
 * common window procedure in front of the control's own. Arrange, tile and cascade commands reach
 * the client through the frame's response table, and the frame's default processing is
 * DefFrameProc.
 */
#include "platform/owl/mdi.h"

#include "platform/owl/application.h"
#include "platform/win/menu_user.h"

// ---- client ---------------------------------------------------------------------

TMDIClient::TMDIClient(TWindowsObject* parent, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  ClientAttr.idFirstChild = IDW_FIRSTMDICHILD;
  // Only the address is handed over, so ClientAttr can still be completed until the client's
  // window is created.
  Attr.Param = &ClientAttr;
  DisableAutoCreate();  // the frame makes it first, in its set-up
}

BOOL TMDIClient::Create() {
  // Keeps the procedure swap below to one time; a second swap would record our own procedure as
  // the default one.
  if (HWindow) return TRUE;
  if (!TWindow::Create()) return FALSE;
  // The client's own procedure runs behind ours.
  DefaultProc = SetWindowProc(HWindow, &TWindowsObject::StdWndProc);
  return TRUE;
}

void TMDIClient::TileChildren(WPARAM how) {
  if (HWindow) SendMessage(HWindow, WM_MDITILE, how, 0);
}
void TMDIClient::CascadeChildren() {
  if (HWindow) SendMessage(HWindow, WM_MDICASCADE, 0, 0);
}
void TMDIClient::ArrangeIcons() {
  if (HWindow) SendMessage(HWindow, WM_MDIICONARRANGE, 0, 0);
}
TWindowsObject* TMDIClient::GetActiveChild() {
  if (!HWindow) return nullptr;
  // The low word of the reply is the window handle; the high word tells whether it is maximised.
  return GetObjectPtr(LOWORD(static_cast<DWORD>(SendMessage(HWindow, WM_MDIGETACTIVE, 0, 0))));
}

// ---- frame ----------------------------------------------------------------------

TMDIFrame::TMDIFrame(LPCSTR title, ResourceId menu, TModule* module) : TWindow(nullptr, title, module) {
  Attr.Style |= WS_CLIPCHILDREN;
  TMDIFrame::AssignMenu(menu);
  SetFlags(WB_MDIFRAME, TRUE);
}

BOOL TMDIFrame::AssignMenu(ResourceId menu) {
  // Until the client window exists there is no window list to move, so the base handling is
  // enough. The constructor's call takes this path.
  if (!HWindow || !ClientWnd || !ClientWnd->HWindow) return TWindow::AssignMenu(menu);
  HMENU loaded = LoadMenu(GetModule() ? GetModule()->hInstance : 0, menu);
  // The old menu is still in place when loading fails.
  if (!loaded) return FALSE;
  HMENU old = Attr.Menu;
  Attr.Menu = loaded;
  HMENU windowMenu = ChildMenuPos >= 0 ? GetSubMenu(loaded, ChildMenuPos) : 0;
  // Before the old menu goes: the client takes its window list out of it.
  SendMessage(ClientWnd->HWindow, WM_MDISETMENU, 0, MAKELONG(loaded, windowMenu));
  if (old && old != loaded) DestroyMenu(old);
  return TRUE;
}

void TMDIFrame::InitClientWindow() {
  // Made while the frame is no MDI frame yet: the client is a plain child.
  SetFlags(WB_MDIFRAME, FALSE);
  // The frame owns the client as its child; ClientWnd is a second pointer to it and deletes
  // nothing.
  ClientWnd = new TMDIClient(this);
  SetFlags(WB_MDIFRAME, TRUE);
}

void TMDIFrame::SetupWindow() {
  if (!ClientWnd) InitClientWindow();
  HMENU bar = GetMenu(HWindow);
  // Must be set before Create, when the client reads its creation data.
  ClientWnd->ClientAttr.hWindowMenu = bar ? GetSubMenu(bar, ChildMenuPos) : 0;
  if (!ClientWnd->Create()) {
    // Returning here skips the base set-up, so no auto-create child is attempted without a client.
    Status = EM_INVALIDCLIENT;
    return;
  }
  RECT r;
  GetClientRect(HWindow, &r);
  MoveWindow(ClientWnd->HWindow, 0, 0, r.right, r.bottom, TRUE);
  TWindow::SetupWindow();
}

TWindowsObject* TMDIFrame::CreateChild() {
  TApplication* app = GetApplication();
  auto* child = new TWindow(this, "");
  // MakeWindow deletes the child on failure; the branch without an application does the same by
  // hand.
  return app ? app->MakeWindow(child) : (child->Create() ? child : (delete child, nullptr));
}

int TMDIFrame::CloseChildren() {
  std::vector<TWindowsObject*> documents;
  ForEach([&documents](TWindowsObject* kid, void*) {
    if (kid->IsFlagSet(WB_MDICHILD) && kid->HWindow) documents.push_back(kid);
  });
  // All are asked before the first is closed, so one refusal leaves every document open. The
  // separate list is needed because ShutDownWindow deletes the object and so changes the frame's
  // children.
  for (TWindowsObject* d : documents) {
    if (!d->CanClose()) return 0;
  }
  for (TWindowsObject* d : documents) d->ShutDownWindow();
  return 1;
}

void TMDIFrame::DefWndProc(TMessage& msg) {
  if (!HWindow) {
    msg.Result = 0;
    return;
  }
  msg.Result = DefFrameProc(HWindow, ClientWnd ? ClientWnd->HWindow : 0, msg.Message, msg.WParam, msg.LParam);
}

BOOL TMDIFrame::TranslateSystemKeys(MSG& msg) {
  return ClientWnd && ClientWnd->HWindow ? TranslateMDISysAccel(ClientWnd->HWindow, &msg) : FALSE;
}

const TResponseTable& TMDIFrame::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(CM_FIRST + CM_ARRANGEICONS, &TMDIFrame::CMArrangeIcons),
      Response(CM_FIRST + CM_TILECHILDREN, &TMDIFrame::CMTileChildren),
      Response(CM_FIRST + CM_CASCADECHILDREN, &TMDIFrame::CMCascadeChildren),
  });
  return table;
}

void TMDIFrame::CMArrangeIcons(TMessage&) {
  if (ClientWnd) ClientWnd->ArrangeIcons();
}
void TMDIFrame::CMTileChildren(TMessage&) {
  if (ClientWnd) ClientWnd->TileChildren();
}
void TMDIFrame::CMCascadeChildren(TMessage&) {
  if (ClientWnd) ClientWnd->CascadeChildren();
}
