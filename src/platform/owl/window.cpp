/*
 * Makes, places and ends the windows of TWindow objects. Create registers the window class if
 * needed, then goes through CreateWindowEx or, for a document window, through the MDI client. Both
 * ways name this object in Creating() first, because WM_CREATE arrives before the handle is
 * returned; WMCreate then runs SetupWindow, which may create children and so nest the same steps.
 * Destroy takes the matching way back, and WMMove keeps the position in Attr up to date.
 */
#include "platform/owl/window.h"

#include "platform/owl/application.h"
#include "platform/win/farptr.h"
#include "platform/win/mdi.h"
#include "platform/win/menu_user.h"

TWindow::TWindow(TWindowsObject* parent, LPCSTR title, TModule* module) : TWindowsObject(parent, title, module) {
  if (parent && parent->IsFlagSet(WB_MDIFRAME)) {
    SetFlags(WB_MDICHILD, TRUE);
    Attr.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                 WS_MAXIMIZEBOX;
    Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    EnableAutoCreate();
  } else if (parent) {
    // A child made with its parent: the parent's SetupWindow creates it.
    Attr.Style = WS_CHILD | WS_VISIBLE;
    EnableAutoCreate();
  } else {
    Attr.Style = WS_OVERLAPPEDWINDOW;
    Attr.X = CW_USEDEFAULT;
    Attr.Y = 0;
    Attr.W = CW_USEDEFAULT;
    Attr.H = 0;
  }
}

LPCSTR TWindow::GetClassName() { return "CorvaneWindow"; }

void TWindow::GetWindowClass(WNDCLASS& wc) {
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &TWindowsObject::StdWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = GetModule() ? GetModule()->hInstance : 0;
  wc.hIcon = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = GetClassName();
}

BOOL TWindow::Create() {
  if (HWindow) return TRUE;
  if (Parent && !Parent->HWindow) {
    Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  LPCSTR className = GetClassName();
  HINSTANCE instance = GetModule() ? GetModule()->hInstance : 0;
  WNDCLASS existing;
  // A class name is registered once per instance, so GetWindowClass is asked only for the first
  // window of that name. A derived class that changes it needs a GetClassName of its own to have
  // the change take effect.
  if (!GetClassInfo(instance, className, &existing)) {
    WNDCLASS wc;
    GetWindowClass(wc);
    // Set again so that an override of GetWindowClass cannot register a name other than the one
    // the window is created with.
    wc.lpszClassName = className;
    if (!RegisterClass(&wc)) {
      Status = EM_INVALIDWINDOW;
      return FALSE;
    }
  }
  HWND made = IsFlagSet(WB_MDICHILD) ? CreateDocumentWindow(className) : CreateOwnWindow(className);
  if (!made) {
    // A more exact status set during creation, such as EM_INVALIDCHILD, is kept.
    if (Status == 0) Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  return TRUE;
}

HWND TWindow::CreateOwnWindow(LPCSTR className) {
  HWND parent = Parent ? Parent->HWindow : 0;
  // CreateWindowEx takes one argument for both: the control id of a child window or the menu of a
  // top-level one.
  HMENU menuOrId = (Attr.Style & WS_CHILD) ? static_cast<HMENU>(Attr.Id) : Attr.Menu;
  HINSTANCE instance = GetModule() ? GetModule()->hInstance : 0;
  TWindowsObject* outer = Creating();
  Creating() = this;
  HWND hwnd = CreateWindowEx(Attr.ExStyle, className, Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                             parent, menuOrId, instance, Attr.Param);
  // Puts back the object whose creation encloses this one, but only while the mark is still ours.
  if (Creating() == this) Creating() = outer;
  // Binds here when no message did so during creation. A window that already has an object is left
  // to it.
  if (hwnd && !HWindow && GetObjectPtr(hwnd) == nullptr) Attach(hwnd);
  // The object may have been bound by an early message before creation failed; its handle is then
  // stale and must go.
  if (!hwnd && HWindow) Detach();
  return hwnd;
}

HWND TWindow::CreateDocumentWindow(LPCSTR className) {
  TWindowsObject* client = Parent ? Parent->GetClient() : nullptr;
  // Without a live client there is nowhere to put the document window; Create turns the 0 into
  // EM_INVALIDWINDOW.
  if (!client || !client->HWindow) return 0;
  MDICREATESTRUCT mcs;
  mcs.szClass = className;
  mcs.szTitle = Title.c_str();
  mcs.hOwner = GetModule() ? GetModule()->hInstance : 0;
  mcs.x = Attr.X;
  mcs.y = Attr.Y;
  mcs.cx = Attr.W;
  mcs.cy = Attr.H;
  // Only these four style bits are passed on; the caption, border and other bits of Attr.Style do
  // not reach the client.
  mcs.style = static_cast<LONG>(Attr.Style & (WS_MINIMIZE | WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL));
  mcs.lParam = 0;
  // The message parameter carries a token for the structure, so the loan has to stay in scope
  // until SendMessage returns.
  win::PointerLoan loan(&mcs);
  TWindowsObject* outer = Creating();
  Creating() = this;
  HWND hwnd = static_cast<HWND>(SendMessage(client->HWindow, WM_MDICREATE, 0, loan.Token()));
  if (Creating() == this) Creating() = outer;
  if (hwnd && !HWindow && GetObjectPtr(hwnd) == nullptr) Attach(hwnd);
  if (!hwnd && HWindow) Detach();
  return hwnd;
}

void TWindow::Destroy() {
  if (!HWindow) return;
  TWindowsObject* client = Parent ? Parent->GetClient() : nullptr;
  if (IsFlagSet(WB_MDICHILD) && client && client->HWindow) {
    // The client destroys its own document windows, so that its record of the active child stays
    // right.
    SendMessage(client->HWindow, WM_MDIDESTROY, HWindow, 0);
    if (HWindow) Detach();
    return;
  }
  TWindowsObject::Destroy();
}

BOOL TWindow::AssignMenu(ResourceId menu) {
  HMENU loaded = LoadMenu(GetModule() ? GetModule()->hInstance : 0, menu);
  if (!loaded) return FALSE;
  HMENU old = Attr.Menu;
  Attr.Menu = loaded;
  if (HWindow) SetMenu(HWindow, loaded);
  // Destroyed only after SetMenu has put up the new one, so the window never holds a dead menu. If
  // loading fails, the old menu stays in place.
  if (old && old != loaded) DestroyMenu(old);
  return TRUE;
}

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

// ---- responses -------------------------------------------------------------------

const TResponseTable& TWindow::ResponseTable() {
  static const TResponseTable table(&TWindowsObject::ResponseTable(), {
      Response(WM_FIRST + WM_CREATE, &TWindow::WMCreate),
      Response(WM_FIRST + WM_PAINT, &TWindow::WMPaint),
      Response(WM_FIRST + WM_MOVE, &TWindow::WMMove),
      Response(WM_FIRST + WM_SIZE, &TWindow::WMSize),
  });
  return table;
}

void TWindow::WMCreate(TMessage& msg) {
  SetupWindow();
  // The default processing comes before the -1 below, so it cannot replace that answer. On -1 the
  // system destroys the window and CreateWindowEx returns null.
  DefWndProc(msg);
  // A child that could not be made fails the creation of this window.
  if (Status == EM_INVALIDCHILD) msg.Result = -1;
}

void TWindow::WMPaint(TMessage&) {
  PAINTSTRUCT ps;
  // BeginPaint also marks the area as painted; without this pair WM_PAINT would keep coming, even
  // where Paint draws nothing.
  HDC dc = BeginPaint(HWindow, &ps);
  Paint(dc, ps);
  EndPaint(HWindow, &ps);
}

void TWindow::WMMove(TMessage& msg) {
  // Moves while minimized or maximized are ignored, so Attr keeps the normal position.
  if (!IsIconic(HWindow) && !IsZoomed(HWindow)) {
    RECT r;
    GetWindowRect(HWindow, &r);
    POINT topLeft{r.left, r.top};
    // A child's position is kept relative to its parent's client area: with that area starting at
    // (100, 80) on the screen, a child at (130, 120) is stored as (30, 40).
    if ((Attr.Style & WS_CHILD) && GetParent(HWindow)) ScreenToClient(GetParent(HWindow), &topLeft);
    Attr.X = topLeft.x;
    Attr.Y = topLeft.y;
  }
  DefWndProc(msg);
}

// The size stays the caller's to keep (the frame stores its own).
void TWindow::WMSize(TMessage& msg) { DefWndProc(msg); }
