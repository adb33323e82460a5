// The frame's side of MDI: a maximised child's caption in the frame's title,
// its system menu and restore button in the frame's bar, and the window list
// at the end of the window menu.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/farptr.h"
#include "platform/win/frame_look.h"
#include "platform/win/mdi_internal.h"
#include "platform/win/menu_user.h"

namespace win::mdi {

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(std::strlen(s.c_str()));
  return s;
}

void RemoveList(Client& c) {
  if (!IsMenu(c.windowMenu)) {
    c.listed = 0;
    c.listSeparator = false;
    return;
  }
  for (; c.listed > 0; --c.listed) {
    int n = GetMenuItemCount(c.windowMenu);
    if (n <= 0) break;
    UINT id = GetMenuItemID(c.windowMenu, n - 1);
    if (id < c.firstChildId || id >= c.firstChildId + kMaxListedWindows) break;  // changed by its owner
    DeleteMenu(c.windowMenu, static_cast<UINT>(n - 1), MF_BYPOSITION);
  }
  int n = GetMenuItemCount(c.windowMenu);
  if (c.listSeparator && n > 0 && (GetMenuState(c.windowMenu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(c.windowMenu, static_cast<UINT>(n - 1), MF_BYPOSITION);
  c.listed = 0;
  c.listSeparator = false;
}

// The items that open the system menu of a maximised child and restore it,
// drawn in the frame's bar as the child's caption buttons: its system box at
// the bar's left end and its restore button at the right. The texts are only
// read back (the system box is known by its text once the child is gone).
constexpr const char kSystemBoxText[] = "-";
constexpr const char kRestoreText[] = "\xAB\xBB";

void Unmerge(Client& c) {
  if (c.merged == 0) return;
  HMENU bar = c.mergedMenu;
  if (IsMenu(bar)) {
    int n = GetMenuItemCount(bar);
    if (n > 0 && GetMenuItemID(bar, n - 1) == SC_RESTORE) RemoveMenu(bar, static_cast<UINT>(n - 1), MF_BYPOSITION);
    HMENU sys = IsWindow(c.merged) ? GetSystemMenu(c.merged, FALSE) : 0;
    if (GetMenuItemCount(bar) > 0 && sys != 0 && GetSubMenu(bar, 0) == sys) RemoveMenu(bar, 0, MF_BYPOSITION);
    else if (GetMenuItemCount(bar) > 0 && GetMenuItemID(bar, 0) == 0xFFFF) {
      char text[8] = {};
      GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
      if (std::strcmp(text, kSystemBoxText) == 0) RemoveMenu(bar, 0, MF_BYPOSITION);  // the child is gone
    }
  }
  c.merged = 0;
  c.mergedMenu = 0;
  if (IsWindow(c.frame)) {
    ShowFrameTitle(c);
    DrawMenuBar(c.frame);
  }
}

void Merge(Client& c, HWND child) {
  c.merged = child;
  c.frameTitle = TextOf(c.frame);
  HMENU bar = GetMenu(c.frame);
  if (IsMenu(bar)) {
    c.mergedMenu = bar;
    HMENU sys = GetSystemMenu(child, FALSE);
    if (sys != 0) {
      // Opened from the frame's bar, the menu does not follow the child's
      // state by itself: a maximised child can be restored, not moved.
      DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
      auto set = [sys](UINT id, bool on) { EnableMenuItem(sys, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
      set(SC_RESTORE, true);
      set(SC_MOVE, false);
      set(SC_SIZE, false);
      set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) != 0);
      set(SC_MAXIMIZE, false);
      win::InsertGlyphMenuItem(bar, 0, MF_BYPOSITION | MF_POPUP, sys, kSystemBoxText,
                               win::ctl::CaptionGlyph::SystemMenu);
    }
    win::InsertGlyphMenuItem(bar, 0xFFFF, MF_BYPOSITION | MF_STRING | MF_HELP, SC_RESTORE, kRestoreText,
                             win::ctl::CaptionGlyph::Restore);
  }
  ShowFrameTitle(c);
  DrawMenuBar(c.frame);
}

void SyncMaximized(Client& c) {
  HWND want = c.active != 0 && IsWindow(c.active) && IsZoomed(c.active) ? c.active : 0;
  if (want == c.merged) {
    if (want != 0) ShowFrameTitle(c);
    return;
  }
  Unmerge(c);
  if (want != 0) Merge(c, want);
}

void RefreshList(Client& c) {
  RemoveList(c);
  if (!IsMenu(c.windowMenu) || c.children.empty()) return;
  if (GetMenuItemCount(c.windowMenu) > 0) {
    AppendMenu(c.windowMenu, MF_SEPARATOR, 0, nullptr);
    c.listSeparator = true;
  }
  int n = std::min<int>(static_cast<int>(c.children.size()), kMaxListedWindows);
  for (int i = 0; i < n; ++i) {
    HWND h = c.children[static_cast<size_t>(i)];
    std::string text = "&" + std::to_string(i + 1) + " " + TextOf(h);
    AppendMenu(c.windowMenu, MF_STRING | (h == c.active ? MF_CHECKED : 0), c.firstChildId + static_cast<UINT>(i),
               text.c_str());
    ++c.listed;
  }
}

void ShowFrameTitle(Client& c) {
  if (!IsWindow(c.frame)) return;
  std::string text = c.frameTitle;
  if (c.merged != 0 && IsWindow(c.merged)) text += " - [" + TextOf(c.merged) + "]";
  if (c.merged == 0 && TextOf(c.frame) == text) return;
  win::PointerLoan loan(text.c_str());
  DefWindowProc(c.frame, WM_SETTEXT, 0, loan.Token());  // past DefFrameProc, which keeps the frame's own title
}

}  // namespace win::mdi
