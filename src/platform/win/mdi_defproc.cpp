// The default processing of MDI frames and children, and the MDI system keys.
#include <string>

#include "platform/win/farptr.h"
#include "platform/win/mdi_internal.h"
#include "platform/win/menu_user.h"

using win::mdi::Client;
using win::mdi::ClientOf;
using win::mdi::ClientOfChild;

namespace {

// Gives MDI frames and children their default behaviour by translating ordinary window messages
// into WM_MDI messages for the client window, which does the work on its record. Keys take the
// longest path: TranslateMDISysAccel sends the active child a WM_SYSCOMMAND, and DefMDIChildProc
// passes next, previous, maximise and restore on to the client. Size, title and menu changes are
// handled here through the shared record. DefWindowProc and SendMessage can change or remove that
// record, so handles are copied out first and DefMDIChildProc looks the record up again before
// using it afterwards.
LRESULT FrameCommand(HWND hwnd, Client& c, WPARAM wParam, LPARAM lParam) {
  UINT id = wParam;
  // The id minus firstChildId is the index: with firstChildId 100 and three children, 102 is the
  // third. The bound is the number of children, not the number of items shown in the menu.
  if (id >= c.firstChildId && id < c.firstChildId + c.children.size()) {
    HWND child = c.children[id - c.firstChildId];
    HWND client = c.self;
    SendMessage(client, WM_MDIACTIVATE, child, 0);
    // Choosing a minimised child from the list also opens it, since activation leaves it an icon.
    if (IsWindow(child) && IsIconic(child)) SendMessage(client, WM_MDIRESTORE, child, 0);
    return 0;
  }
  // Items of the maximised child's system menu in the frame's bar.
  if (id >= 0xF000 && c.active != 0) return SendMessage(c.active, WM_SYSCOMMAND, wParam, lParam);
  return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
}

}  // namespace

LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Client* c = ClientOf(hwndMDIClient);
  // Without a live MDI client the frame behaves like a plain window.
  if (c == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND: return FrameCommand(hwnd, *c, wParam, lParam);
    case WM_SIZE:
      // A minimised frame leaves the client at its old size. Otherwise the client's own WM_SIZE
      // goes on to refit a maximised child.
      if (wParam != SIZE_MINIMIZED)
        MoveWindow(hwndMDIClient, 0, 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)), TRUE);
      return 0;
    case WM_SETFOCUS:
      // First link of a chain: the client's WM_SETFOCUS hands the focus on to the active child.
      if (IsWindowVisible(hwndMDIClient) && !IsIconic(hwnd)) SetFocus(hwndMDIClient);
      return 0;
    case WM_SETTEXT: {
      // The frame's own title; a merged child's caption stays behind it.
      const char* text = win::FarPointer<const char>(lParam);
      // With nothing merged the window text is the frame's own title, and Merge reads it from
      // there later.
      if (c->merged == 0) return DefWindowProc(hwnd, message, wParam, lParam);
      // While a child is merged the new title is kept apart and shown as, say, "Editor - [a.txt]";
      // a null text counts as empty.
      c->frameTitle = text != nullptr ? text : "";
      win::mdi::ShowFrameTitle(*c);
      return TRUE;
    }
    case WM_NCACTIVATE:
      // The active child's caption follows the frame's.
      if (c->active != 0 && IsWindow(c->active)) SendMessage(c->active, WM_NCACTIVATE, wParam, 0);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MENUCHAR:
      // Alt+- in the frame's menus opens the active child's system menu.
      if (wParam == '-' && c->active != 0) {
        if (c->merged != 0) return MAKELONG(0, MNC_EXECUTE);  // the box at the bar's left end
        // Posted rather than sent, so the child's menu opens after MNC_CLOSE has ended the current
        // one.
        PostMessage(c->active, WM_SYSCOMMAND, SC_KEYMENU, '-');
        return MAKELONG(0, MNC_CLOSE);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Client* c = ClientOfChild(hwnd);
  if (c == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // Copied because c may no longer be valid once a message has been processed.
  HWND client = c->self;
  switch (message) {
    case WM_SETTEXT: {
      // Default processing stores the new text first; the list and the title below read it back
      // from the window.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      if ((c = ClientOfChild(hwnd)) != nullptr) {
        win::mdi::RefreshList(*c);
        if (c->merged == hwnd) win::mdi::ShowFrameTitle(*c);
      }
      return r;
    }
    case WM_CHILDACTIVATE:
      SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
      return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // The answer about the mouse click is settled before activation, which may run other
      // handlers.
      SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
      return r;
    }
    case WM_SETFOCUS:
      // Activate records the child before it sets the focus, so the message this causes does not
      // start another activation.
      if (c->active != hwnd) SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // Maximising and restoring both arrive as a size change, whatever caused them, so the
      // frame's bar is matched here.
      if ((c = ClientOfChild(hwnd)) != nullptr) win::mdi::SyncMaximized(*c);
      if (wParam == SIZE_MINIMIZED && (c = ClientOfChild(hwnd)) != nullptr) win::mdi::PlaceIcon(*c, hwnd);
      return r;
    }
    case WM_WINDOWPOSCHANGED: {
      // Placed without SWP_NOACTIVATE (BringWindowToTop, say): the child becomes the active one.
      const WINDOWPOS* wp = win::FarPointer<const WINDOWPOS>(lParam);
      // The flags are copied before default processing; a null pointer counts as no activation.
      UINT flags = wp != nullptr ? wp->flags : SWP_NOACTIVATE;
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      if (!(flags & SWP_NOACTIVATE) && IsWindow(hwnd) && IsWindowVisible(hwnd))
        SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
      return r;
    }
    case WM_CLOSE:
      // The client destroys the child, so the next one is activated before this one goes.
      SendMessage(client, WM_MDIDESTROY, hwnd, 0);
      return 0;
    case WM_DESTROY: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // Also catches a child destroyed directly with DestroyWindow, without WM_MDIDESTROY.
      if ((c = ClientOfChild(hwnd)) != nullptr) win::mdi::ChildGone(*c, hwnd);
      return r;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits for itself, so they are masked off before comparing.
      // SC_CLOSE is not listed: default processing turns it into WM_CLOSE, handled above.
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, hwnd, 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, hwnd, 0); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 1); return 0;
        case SC_KEYMENU:
          if (lParam == '-') {
            // A maximised child's system menu is the box in the frame's bar
            // (found through the frame's WM_MENUCHAR).
            if (c->merged == hwnd) {
              win::TrackMenuByKey(c->frame, '-');
              return 0;
            }
            // A space is the key by which default processing opens a window's own system menu.
            return DefWindowProc(hwnd, message, wParam, ' ');  // the child's own system menu
          }
          return SendMessage(c->frame, message, wParam, lParam);  // the frame's menu bar
        default: return DefWindowProc(hwnd, message, wParam, lParam);
      }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

BOOL TranslateMDISysAccel(HWND hwndClient, const MSG* msg) noexcept {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  Client* c = ClientOf(hwndClient);
  // A disabled active child, as under a modal dialog, gets no MDI keys.
  if (c == nullptr || c->active == 0 || !IsWindowEnabled(c->active)) return FALSE;
  // Only keys meant for the frame and its documents, not for another window.
  HWND target = msg->hwnd;
  if (target != c->frame && target != hwndClient && !IsChild(hwndClient, target)) return FALSE;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  // Bit 29 of a key message's lParam is set while Alt is held down.
  bool alt = (msg->lParam & (1 << 29)) != 0;
  WPARAM command = 0;
  LPARAM param = 0;
  // The other modifier must be up: Ctrl+Alt+F4 is not taken and goes on to the caller's normal
  // handling.
  if (ctrl && !alt && msg->wParam == VK_F4) {
    command = SC_CLOSE;
  } else if (ctrl && !alt && (msg->wParam == VK_F6 || msg->wParam == VK_TAB)) {
    command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
  } else if (alt && !ctrl && (msg->wParam == VK_SUBTRACT || msg->wParam == VK_OEM_MINUS)) {
    command = SC_KEYMENU;
    param = '-';
  } else {
    return FALSE;
  }
  SendMessage(c->active, WM_SYSCOMMAND, command, param);
  // The key counts as used whatever the child made of the command, so the caller should not
  // dispatch it too.
  return TRUE;
}
