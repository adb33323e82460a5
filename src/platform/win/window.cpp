// Window classes, creation, destruction and the window tree.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/mdi.h"
#include "platform/win/menu_user.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Walks the registered classes in order and compares names without regard to case. It never
// registers anything, which is why RegisterClass can use it for its duplicate check.
std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (auto& c : S().classes)
    if (strcasecmp(c->name.c_str(), name) == 0) return c;
  return nullptr;
}

// The dialog, control and MDI client classes are there for every program,
// as on the platform: asking for a class not registered yet registers them
// (each registration skips a class that already exists, asking for it here).
std::shared_ptr<WindowClass> FindClassOrStandard(LPCSTR name) {
  // Set while the standard classes are being registered. Their registration asks for each class
  // through this function, and without the flag that question would start the registration again
  // without end. With it, the inner call answers "not there" and the registration goes on.
  static bool registering = false;
  if (auto c = FindClass(name)) return c;
  if (registering) return nullptr;
  registering = true;
  win::RegisterDialogClasses();
  win::RegisterMDIClientClass();
  registering = false;
  // Searches again, as the registration may just have added the name. An unknown name still gives
  // null.
  return FindClass(name);
}

// Creates the root of the window tree on first use. The desktop has no class, so code that reads
// cls has to check it or stay with the desktop's children.
void EnsureDesktop() {
  State& s = S();
  if (s.desktop != 0 && Find(s.desktop) != nullptr) return;
  auto w = std::make_unique<Window>();
  w->style = WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, s.screenWidth, s.screenHeight};
  // Taken before the move, because the handle is known only after Add and has to be written back
  // into the record.
  Window* raw = w.get();
  s.desktop = s.windows.Add(std::move(w));
  raw->handle = s.desktop;
}

// Takes the window out of its parent's child list but leaves w.parent as it was. SetParent must
// therefore set the new parent itself.
void Unlink(Window& w) {
  if (Window* p = Find(w.parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.handle), c.end());
  }
}

// Sends WM_DESTROY top-down, then WM_NCDESTROY bottom-up, as the interface does.
void SendDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // Set before the message goes out, so a DestroyWindow call from inside the WM_DESTROY handler
  // returns FALSE instead of starting a second teardown.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // The handler may have done anything, so the pointer is looked up afresh. The same is done after
  // the other messages sent during teardown.
  w = Find(hwnd);
  if (w == nullptr) return;
  // A copy, because handlers can add, move or destroy children while the loop runs.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) SendDestroy(c);
}

// Goes down to the children before sending its own message: for a window P with child C, C gets
// WM_NCDESTROY first and P last. A window already marked dead is skipped.
void FinishDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FinishDestroy(c);
  w = Find(hwnd);
  if (w == nullptr) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (w == nullptr) return;
  State& s = S();
  // Comes after the last message, so whatever the WM_NCDESTROY handler still posted or started is
  // cleared as well. From here to the end, each shared state field naming this window is reset.
  RemoveMessagesFor(hwnd);
  KillTimersOf(hwnd);
  CaretWindowGone(hwnd);
  if (s.capture == hwnd) s.capture = 0;
  if (s.focus == hwnd) s.focus = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.lastClick.hwnd == hwnd) s.lastClick = {};
  // A top-level window takes its menu and its system-menu copy with it; a
  // child's menu field holds its control id.
  if (!(w->style & WS_CHILD)) win::MenusOfWindowGone(hwnd, w->menu);
  Unlink(*w);
  w->dead = true;
  // The dead mark has to be set before this call. The record may be gone afterwards, so w must not
  // be touched again.
  FreeIfDone(*w);
}

}  // namespace

namespace win::detail {
// Destroys the top-level windows, and with them their children, then forgets the classes. The
// desktop itself stays, since DestroyWindow refuses it.
void ResetWindows() {
  State& s = S();
  if (Window* d = Find(s.desktop)) {
    // Copied because each destroyed window removes itself from this list. An owned window may
    // already have gone with its owner, hence the lookup in the loop.
    std::vector<HWND> tops = d->children;
    for (HWND h : tops) {
      if (Window* w = Find(h)) {
        w->onStack = 0;
        DestroyWindow(h);
      }
    }
  }
  // The standard classes go too; the next lookup that misses one registers them again.
  s.classes.clear();
}
}  // namespace win::detail

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || !wc->lpfnWndProc) return 0;
  // A name already taken, in whatever case, is refused and the first registration stays in force.
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // Null is stored as an empty string, and GetClassInfo turns an empty string back into null.
  c->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
  c->wndExtra = std::max(0, wc->cbWndExtra);
  c->atom = S().nextClassAtom++;
  S().classes.push_back(c);
  return c->atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto c = FindClass(className);
  // CreateWindowEx raises this count for each window it makes, so a class cannot disappear from
  // the list under its windows.
  if (!c || c->windows > 0) return FALSE;
  auto& v = S().classes;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  auto c = FindClassOrStandard(className);
  if (!c || wc == nullptr) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbWndExtra = c->wndExtra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int max) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->cls || buffer == nullptr || max <= 0) return 0;
  // Leaves room for the zero: "Button" with max 4 copies min(6, 3) = 3 characters, giving "But"
  // and a result of 3.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), max - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->cls) return 0;
  switch (index) {
    case GCW_HCURSOR: return w->cls->cursor;
    case GCW_HICON: return w->cls->icon;
    case GCW_STYLE: return w->cls->style;
    default: return 0;
  }
}

// Writes to the shared class record, so the change holds for existing windows of the class as well
// as later ones.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr || !w->cls) return 0;
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HCURSOR: w->cls->cursor = value; break;
    case GCW_HICON: w->cls->icon = value; break;
    case GCW_STYLE: w->cls->style = value; break;
    default: return 0;
  }
  return old;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  EnsureDesktop();
  State& s = S();
  auto cls = FindClassOrStandard(className);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = Find(parent);
  // A child needs a living parent. A top-level window may pass 0, but a handle that is not 0 must
  // exist because its top-level window becomes the owner.
  if (child && (parentWindow == nullptr || parentWindow->dead)) return 0;
  if (!child && parent != 0 && parentWindow == nullptr) return 0;

  // The default in x decides for both coordinates; the y passed in is then ignored. Width does the
  // same for height below.
  if (x == CW_USEDEFAULT) {
    x = 40;
    y = 30;
  }
  if (width == CW_USEDEFAULT) {
    // Three quarters of the screen: 640 by 480 gives a window of 480 by 360.
    width = s.screenWidth * 3 / 4;
    height = s.screenHeight * 3 / 4;
  }

  auto record = std::make_unique<Window>();
  Window* w = record.get();
  w->cls = cls;
  // Each window gets its own copy, so subclassing one window leaves the class and its other
  // windows alone.
  w->proc = std::make_shared<WNDPROC>(cls->proc);
  // The window starts hidden and in its normal state whatever was asked for. The ShowWindow call
  // at the end applies the requested state once creation has succeeded.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->frameStyle = w->style;
  w->exStyle = exStyle;
  w->text = windowName ? windowName : "";
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  if (child) {
    w->parent = parent;
    // The same argument is a control id for a child and a menu handle for a top-level window.
    w->id = menuOrId;
  } else {
    w->parent = s.desktop;
    // The owner is the top-level window above the given one, so passing a control as parent makes
    // its main window the owner.
    w->owner = TopLevelOf(parent);
    w->menu = menuOrId;
  }
  w->rect = RECT{x, y, x + width, y + height};
  w->normalRect = w->rect;
  HWND hwnd = s.windows.Add(std::move(record));
  // Checked before the class count and the parent's list are touched, so there is nothing to undo.
  if (hwnd == 0) return 0;
  w->handle = hwnd;
  ++cls->windows;
  Window* p = Find(w->parent);
  // The front of the list is the top of the stacking order, so a new window starts above its
  // siblings.
  p->children.insert(p->children.begin(), hwnd);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // Declared after cs, so the loan ends before the record it refers to is destroyed. The token
  // stands for cs in both creation messages.
  win::PointerLoan loan(&cs);

  bool ok = SendMessage(hwnd, WM_NCCREATE, 0, loan.Token()) != 0;
  // The two messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by returning
  // -1. A handler may also destroy the window, hence the lookup between them.
  if (ok && Find(hwnd) != nullptr) ok = SendMessage(hwnd, WM_CREATE, 0, loan.Token()) != -1;
  if (!ok || Find(hwnd) == nullptr) {
    DestroyWindow(hwnd);
    return 0;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  // The client size travels with the width in the low word and the height in the high word.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  POINT origin{0, 0};
  if (Window* cw = Find(hwnd)) {
    RECT c = ClientRectInWindow(*cw);
    // WM_MOVE reports the corner of the client area, not of the frame: a window at left 40 whose
    // client area starts 4 pixels in reports 44.
    origin = POINT{cw->rect.left + c.left, cw->rect.top + c.top};
  }
  SendMessage(hwnd, WM_MOVE, 0, PointToLParam(origin));
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && Find(hwnd) != nullptr)
    SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELONG(hwnd, w->id));
  if (Find(hwnd) == nullptr) return 0;
  // Minimize wins when both state bits are given. Only a minimized window that also has WS_VISIBLE
  // uses the command that shows it.
  if (style & WS_MINIMIZE)
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE)
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  else if (style & WS_VISIBLE)
    ShowWindow(hwnd, SW_SHOW);
  // Showing the window runs handlers too, so the handle is checked one last time.
  return Find(hwnd) != nullptr ? hwnd : 0;
}

// The order matters: the parent is told, owned windows go, the window is hidden, focus and
// activation move away, and only then do the destroy messages run. The handlers of the earlier
// steps thus still find a complete window.
BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  Window* w = Find(hwnd);
  if (w == nullptr || hwnd == s.desktop || w->destroying) return FALSE;
  bool child = (w->style & WS_CHILD) != 0;
  HWND parent = w->parent;
  WORD id = w->id;
  if (child && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELONG(hwnd, id));
  // The parent's handler may have destroyed the window or begun to, in which case the work is
  // already taken care of.
  w = Find(hwnd);
  if (w == nullptr || w->destroying) return FALSE;
  // Owned windows go first.
  std::vector<HWND> owned;
  // Handles are collected first, because destroying windows inside ForEach would change the table
  // being walked.
  s.windows.ForEach([&](HWND h, const Window& o) {
    if (o.owner == hwnd && !o.destroying) owned.push_back(h);
  });
  for (HWND o : owned) DestroyWindow(o);
  if (IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_HIDE);
  // Focus and activation leave the dying tree.
  if (s.focus != 0 && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
    // Focus in a child's tree passes to its parent. For a top-level window there is no such heir,
    // so focus is cleared.
    HWND to = child ? parent : 0;
    if (to == 0 || !IsWindow(to)) {
      HWND old = s.focus;
      // Cleared before the message, so the WM_KILLFOCUS handler already finds the shared focus
      // empty.
      s.focus = 0;
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    } else {
      SetFocus(to);
    }
  }
  if (s.active == hwnd) {
    // Picks the first visible, enabled top-level window from the top of the stacking order. With
    // none left, the window is told that it is inactive.
    HWND next = 0;
    if (Window* d = Find(s.desktop))
      for (HWND t : d->children)
        if (t != hwnd && IsWindowVisible(t) && IsWindowEnabled(t)) {
          next = t;
          break;
        }
    if (next != 0) {
      SetActiveWindow(next);
    } else {
      s.active = 0;
      SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
      SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    }
  }
  // Two separate passes, so the tree goes through WM_DESTROY before WM_NCDESTROY begins and a
  // parent can still use its children in the first.
  SendDestroy(hwnd);
  FinishDestroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && hwnd != S().desktop;
}

// Climbs through child windows only. The walk ends at the first window without WS_CHILD, so a
// top-level window is not a child of the desktop here.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  while (w != nullptr && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (w->style & WS_CHILD) return w->parent;
  // A top-level window has the desktop as its stored parent, but that is not reported: a popup
  // gives its owner and other top-level windows give 0.
  return (w->style & WS_POPUP) ? w->owner : 0;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  if (w == nullptr) return 0;
  if (newParent == 0) newParent = S().desktop;
  Window* p = Find(newParent);
  // Rejects the window itself and its own descendants, which would close the tree into a loop.
  if (p == nullptr || newParent == child || IsChild(child, newParent)) return 0;
  HWND old = w->parent;
  Unlink(*w);
  w->parent = newParent;
  p->children.insert(p->children.begin(), child);
  return old == S().desktop ? 0 : old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  // The remaining relations are about siblings and are read from the parent's list. For siblings
  // A, B, C from the top, next of A is B, and next of C is 0.
  Window* p = Find(w->parent);
  if (p == nullptr) return 0;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  if (it == sib.end()) return 0;
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 == sib.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? 0 : *(it - 1);
    default: return 0;
  }
}

// 0 stands for the desktop, so the result is then the topmost top-level window.
HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd == 0 ? GetDesktopWindow() : hwnd, GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetDesktopWindow() {
  EnsureDesktop();
  return S().desktop;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Find(parent);
  if (p == nullptr) return 0;
  for (HWND c : p->children)
    if (Window* w = Find(c); w != nullptr && w->id == static_cast<WORD>(id)) return c;
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && (w->style & WS_CHILD) ? w->id : 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  // GetDesktopWindow creates the desktop if needed, so the result is used without a null check.
  Window* d = Find(GetDesktopWindow());
  for (HWND h : d->children) {
    Window* w = Find(h);
    if (w == nullptr || w->dead) continue;
    if (className != nullptr && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    // Unlike the class name, the title must match exactly, case included.
    if (windowName != nullptr && w->text != windowName) continue;
    return h;
  }
  return 0;
}

BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM lParam) {
  // Works on a copy, so the callback may destroy windows; handles that have gone by their turn are
  // skipped.
  std::vector<HWND> tops = Find(GetDesktopWindow())->children;
  for (HWND h : tops)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam) {
  Window* p = Find(parent);
  if (p == nullptr) return FALSE;
  std::vector<HWND> kids = p->children;
  for (HWND h : kids) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
    // Goes depth first: a child, then its descendants, then the next sibling. A FALSE from a
    // deeper level ends the outer loops too.
    if (!EnumChildWindows(h, proc, lParam)) return FALSE;
  }
  return TRUE;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(w->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(w->exStyle);
  if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
    LONG v = 0;
    // Copied bytewise because an offset need not be aligned for a LONG.
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
  }
  return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  LONG old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    // Visibility and placement state change through ShowWindow only.
    DWORD keep = w->style & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE)) | keep;
  } else if (index == GWL_EXSTYLE) {
    w->exStyle = static_cast<DWORD>(value);
  } else if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, 4);
  } else {
    return 0;
  }
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    // Goes through GetParent, so a popup reports its owner here and not the desktop.
    case GWW_HWNDPARENT: return GetParent(hwnd);
    default: break;
  }
  if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extra.size()) {
    WORD v = 0;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
  }
  return 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  WORD old = GetWindowWord(hwnd, index);
  // The id is the only named field that can be set. Other negative indexes fail the range test and
  // return 0 with nothing changed.
  if (index == GWW_ID) {
    w->id = value;
  } else if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, 2);
  } else {
    return 0;
  }
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && w->proc ? *w->proc : WNDPROC{};
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = Find(hwnd);
  if (w == nullptr || !proc) return WNDPROC{};
  WNDPROC old = *w->proc;
  // The old procedure may be the one running right now, and destroying a callable during its own
  // call is undefined. The extra reference keeps it alive.
  if (w->onStack > 0) w->retiredProcs.push_back(w->proc);
  w->proc = std::make_shared<WNDPROC>(std::move(proc));
  return old;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  // Null text is sent as an empty string. Going through WM_SETTEXT lets the window's procedure,
  // subclassed or not, handle the change.
  win::PointerLoan loan(text ? text : "");
  SendMessage(hwnd, WM_SETTEXT, 0, loan.Token());
}

int GetWindowText(HWND hwnd, LPSTR buffer, int max) {
  if (buffer == nullptr || max <= 0) return 0;
  // Leaves a valid empty string in case the window does not exist or its procedure writes nothing.
  buffer[0] = '\0';
  win::PointerLoan loan(buffer);
  // The size travels in wParam and is capped at 65535. Simply cutting 70000 to 16 bits would give
  // 4464.
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(max, 0xFFFF)), loan.Token()));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

namespace win {

void SetWindowObject(HWND hwnd, void* object) {
  if (detail::Window* w = detail::Find(hwnd)) w->object = object;
}

// Null can mean that the window is gone or that its object pointer is null.
void* GetWindowObject(HWND hwnd) {
  detail::Window* w = detail::Find(hwnd);
  return w != nullptr ? w->object : nullptr;
}

}  // namespace win
