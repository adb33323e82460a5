// The "ListBox" class: single, multiple and extended selection, sorted
// lists, owner-drawn items, the keyboard and mouse, and the LBN_
// notifications (LBN_SELCHANGE and LBN_DBLCLK with LBS_NOTIFY only).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/ctl_common.h"
#include "platform/win/farptr.h"
#include "platform/win/kernel_text.h"

namespace win::ctl {

namespace {

// Indices travel as signed 16-bit words.
constexpr int kMaxItems = 0x7FFF;

// In a list without strings `text` stays empty and the inserted lParam goes into `data`.
struct Item {
  std::string text{};
  DWORD data = 0;
  bool selected = false;
};

// The state of one list window, made at WM_NCCREATE and dropped at WM_NCDESTROY. Caret, anchor and
// top are indices into `items`, so whatever adds or removes items has to consider them too.
struct ListBox {
  std::vector<Item> items{};
  int caret = 0;       // the item with the focus rectangle
  int anchor = 0;      // start of an extended selection
  int top = 0;         // first item shown
  int itemHeight = 16;
  int horizontalExtent = 0;
  HFONT font = 0;
  bool focused = false;
  bool tracking = false;
  bool scrollBar = false;  // made with WS_VSCROLL (an empty range hides the bar and clears the style)
  HWND notifyTarget = 0;   // where notifications go instead of the parent (a combo box's list)
};

StateTable<ListBox>& Lists() {
  static StateTable<ListBox> table;
  return table;
}

// Both routes end in a synchronous message, so the receiver's code runs before this returns and
// may query, change or destroy the list. The low word of lParam is the list's handle, the high
// word the code.
void ListNotify(HWND hwnd, WORD code) {
  ListBox* b = Lists().Find(hwnd);
  if (b != nullptr && b->notifyTarget != 0) {
    SendMessage(b->notifyTarget, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELONG(hwnd, code));
    return;
  }
  Notify(hwnd, code);
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Multiple(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDraw(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Owner-drawn lists without LBS_HASSTRINGS keep only the 32-bit item data.
bool HasStrings(HWND hwnd) { return !OwnerDraw(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS); }
int Count(const ListBox& b) { return static_cast<int>(b.items.size()); }
bool Valid(const ListBox& b, int i) { return i >= 0 && i < Count(b); }

// Counts whole rows only: a client height of 100 with 16-pixel items gives 6. The result is at
// least 1 even for a tiny window, so paging and scrolling always have a row to work with.
int VisibleRows(HWND hwnd, const ListBox& b) {
  RECT c;
  GetClientRect(hwnd, &c);
  return std::max(1, static_cast<int>(c.bottom) / std::max(1, b.itemHeight));
}

void UpdateScrollBar(HWND hwnd, const ListBox& b) {
  if (!b.scrollBar) return;
  // The range ends at the largest useful top item, not at the item count: 20 items with 6 visible
  // rows give 0 to 14. The range is set without a redraw because SetScrollPos redraws the bar
  // right after.
  int max = std::max(0, Count(b) - VisibleRows(hwnd, b));
  SetScrollRange(hwnd, SB_VERT, 0, max, FALSE);
  SetScrollPos(hwnd, SB_VERT, b.top, TRUE);
}

// Brings any requested top into range, so callers may pass values past either end. An unchanged
// top returns early, without repainting or touching the scroll bar.
void SetTop(HWND hwnd, ListBox& b, int top) {
  top = std::clamp(top, 0, std::max(0, Count(b) - VisibleRows(hwnd, b)));
  if (top == b.top) return;
  b.top = top;
  UpdateScrollBar(hwnd, b);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls by the least amount that shows the item. With top 0 and 6 rows, item 8 gives top 3,
// which puts it in the last whole row.
void ShowItem(HWND hwnd, ListBox& b, int i) {
  if (!Valid(b, i)) return;
  if (i < b.top) SetTop(hwnd, b, i);
  else if (i >= b.top + VisibleRows(hwnd, b)) SetTop(hwnd, b, i - VisibleRows(hwnd, b) + 1);
}

// LBS_NOREDRAW holds back only the repaint; the scroll bar follows the item count regardless.
void Changed(HWND hwnd, const ListBox& b) {
  UpdateScrollBar(hwnd, b);
  if (!(StyleOf(hwnd) & LBS_NOREDRAW)) InvalidateRect(hwnd, nullptr, FALSE);
}

// Where a sorted list takes `text`: after every item that is not greater.
int SortedPosition(const ListBox& b, const std::string& text) {
  // The scan stops at the first greater item, so equal texts stay in the order they were added. It
  // relies on the items already being in order.
  int i = 0;
  while (i < Count(b) && lstrcmpi(b.items[static_cast<size_t>(i)].text.c_str(), text.c_str()) <= 0) ++i;
  return i;
}

LRESULT Insert(HWND hwnd, ListBox& b, int at, LPARAM lParam) {
  // A list at the limit is left untouched: the notification target hears LBN_ERRSPACE and the
  // sender gets LB_ERRSPACE.
  if (Count(b) >= kMaxItems) {
    ListNotify(hwnd, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  Item item;
  if (HasStrings(hwnd)) {
    const char* text = win::FarPointer<const char>(lParam);
    item.text = text != nullptr ? text : "";
  } else {
    item.data = static_cast<DWORD>(lParam);
  }
  // An index of -1, or one past the end, means append.
  if (at < 0 || at > Count(b)) at = Count(b);
  b.items.insert(b.items.begin() + at, std::move(item));
  // An insertion at or before the caret pushes its item down, so the caret follows it. The first
  // item of an empty list leaves the caret at 0.
  if (b.caret >= at && Count(b) > 1) ++b.caret;
  Changed(hwnd, b);
  return at;
}

// The lowest selected index; the -1 for no selection equals LB_ERR, so LB_GETCURSEL can return it
// directly.
int Selected(const ListBox& b) {
  for (int i = 0; i < Count(b); ++i)
    if (b.items[static_cast<size_t>(i)].selected) return i;
  return -1;
}

// An invalid index clears the selection but leaves caret and anchor where they were. LB_SETCURSEL
// with -1 relies on this to deselect.
void SelectOnly(HWND hwnd, ListBox& b, int i) {
  for (Item& item : b.items) item.selected = false;
  if (Valid(b, i)) b.items[static_cast<size_t>(i)].selected = true;
  if (Valid(b, i)) b.caret = b.anchor = i;
  Changed(hwnd, b);
}

// Takes the ends in either order and clips them to the list. Items outside the range keep their
// state, so a caller that wants only the range selected must clear the others first.
void SelectRange(HWND hwnd, ListBox& b, int from, int to, bool on) {
  if (from > to) std::swap(from, to);
  for (int i = std::max(0, from); i <= to && i < Count(b); ++i) b.items[static_cast<size_t>(i)].selected = on;
  Changed(hwnd, b);
}

// LB_FINDSTRING: the first item after `start` (wrapping) that begins with
// `text`, without regard to case; LB_FINDSTRINGEXACT: equal to it.
LRESULT Find(const ListBox& b, int start, const char* text, bool exact) {
  if (text == nullptr || b.items.empty()) return LB_ERR;
  size_t n = std::strlen(text);
  std::string wanted(text);
  for (int k = 1; k <= Count(b); ++k) {
    // Starts one past `start` and comes to `start` itself last. With 5 items and start 3 the order
    // is 4, 0, 1, 2, 3; an invalid start such as -1 counts as the place before item 0.
    int i = ((start < 0 || start >= Count(b) ? -1 : start) + k) % Count(b);
    const std::string& s = b.items[static_cast<size_t>(i)].text;
    if (exact ? lstrcmpi(s.c_str(), text) == 0
              : s.size() >= n && lstrcmpi(s.substr(0, n).c_str(), wanted.c_str()) == 0)
      return i;
  }
  return LB_ERR;
}

// What the user's pick of item `i` does: single lists select it alone;
// multiple lists toggle it; extended ones select it alone, a range with
// Shift, or toggle it with Ctrl.
void UserPick(HWND hwnd, ListBox& b, int i, bool shift, bool ctrl, bool toggleKey) {
  if (!Valid(b, i)) return;
  DWORD style = StyleOf(hwnd);
  // The selection before the pick, compared at the end so that picking an item that is already the
  // only one selected sends no LBN_SELCHANGE.
  std::vector<bool> before;
  for (const Item& item : b.items) before.push_back(item.selected);
  if (style & LBS_EXTENDEDSEL) {
    if (shift) {
      for (Item& item : b.items) item.selected = false;
      // The anchor stays put, so further Shift picks stretch or shrink the range from the same
      // item. With anchor 5, picking 8 selects 5 to 8, and picking 3 next selects 3 to 5.
      SelectRange(hwnd, b, b.anchor, i, true);
    } else if (ctrl) {
      b.items[static_cast<size_t>(i)].selected = !b.items[static_cast<size_t>(i)].selected;
      b.anchor = i;
    } else {
      SelectOnly(hwnd, b, i);
    }
  } else if (style & LBS_MULTIPLESEL) {
    // Without toggleKey, as for a typed letter or an index returned by the parent, only the caret
    // moves in a multiple-selection list.
    if (toggleKey) b.items[static_cast<size_t>(i)].selected = !b.items[static_cast<size_t>(i)].selected;
  } else {
    SelectOnly(hwnd, b, i);
  }
  b.caret = i;
  ShowItem(hwnd, b, i);
  InvalidateRect(hwnd, nullptr, FALSE);
  bool changed = false;
  for (size_t k = 0; k < b.items.size(); ++k) changed |= before[k] != b.items[k].selected;
  // Sent last, so a handler that queries the list finds selection, caret and scroll position
  // already updated. Nothing uses `b` after it, since the handler may destroy the list.
  if (changed && (style & LBS_NOTIFY)) ListNotify(hwnd, LBN_SELCHANGE);
}

void KeyDown(HWND hwnd, ListBox& b, WPARAM vk) {
  int target = b.caret;
  if (StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT) {
    // The parent may take over the key: -2 means it did everything, an index of 0 or more names
    // the item to pick, and -1 asks for the usual handling below.
    LRESULT r = SendMessage(GetParent(hwnd), WM_VKEYTOITEM, vk, MAKELONG(hwnd, static_cast<WORD>(b.caret)));
    // The parent's handler may have destroyed the list, and its state goes with the window, so
    // this check comes before any further use of `b`.
    if (!IsWindow(hwnd) || r == -2) return;
    if (r >= 0) {
      UserPick(hwnd, b, static_cast<int>(r), false, false, false);
      return;
    }
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (vk) {
    case VK_UP: target = b.caret - 1; break;
    case VK_DOWN: target = b.caret + 1; break;
    // Paging moves one row less than a screenful, so one row of context remains. With 6 visible
    // rows, Page Up from item 10 goes to item 5.
    case VK_PRIOR: target = b.caret - VisibleRows(hwnd, b) + 1; break;
    case VK_NEXT: target = b.caret + VisibleRows(hwnd, b) - 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count(b) - 1; break;
    case VK_SPACE:
      // Passing ctrl makes an extended list toggle the caret item and not select it alone;
      // toggleKey does the same for a multiple list. A single-selection list ignores the space
      // bar.
      if (Multiple(hwnd)) UserPick(hwnd, b, b.caret, false, true, true);
      return;
    default: return;
  }
  if (b.items.empty()) return;
  // Up on the first item and Down on the last stay there. The empty list has returned above, since
  // clamp needs an upper bound that is not below the lower one.
  target = std::clamp(target, 0, Count(b) - 1);
  if (StyleOf(hwnd) & LBS_MULTIPLESEL) {
    b.caret = target;  // the caret moves; the space bar selects
    ShowItem(hwnd, b, target);
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  UserPick(hwnd, b, target, shift, false, false);
}

void Paint(HWND hwnd, ListBox& b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SelectObject(dc, b.font != 0 ? b.font : GetStockObject(SYSTEM_FONT));
  RECT c;
  GetClientRect(hwnd, &c);
  PrepareColours(hwnd, dc, CTLCOLOR_LISTBOX, c, true);
  // Read once before the loop, because the loop changes the DC's text colour for selected items. A
  // disabled list uses gray for its unselected items.
  COLORREF ink = IsWindowEnabled(hwnd) ? GetTextColor(dc) : kGrayText;
  for (int i = b.top; i < Count(b); ++i) {
    int y = (i - b.top) * b.itemHeight;
    // Only rows that start below the client area are skipped, so a partly visible last row is
    // still painted although VisibleRows does not count it.
    if (y >= c.bottom) break;
    const Item& item = b.items[static_cast<size_t>(i)];
    RECT r{0, y, c.right, y + b.itemHeight};
    if (OwnerDraw(hwnd)) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_LISTBOX;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      dis.itemID = static_cast<UINT>(i);
      dis.itemAction = ODA_DRAWENTIRE;
      // The parent draws selection and focus itself from these flags; the `continue` below skips
      // the built-in highlight, text and focus frame.
      dis.itemState = (item.selected ? ODS_SELECTED : 0) | (b.focused && i == b.caret ? ODS_FOCUS : 0);
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = item.data;
      // The parent receives the loan's token in lParam. SendMessage returns only after the parent
      // has drawn, so both `dis` and the loan outlive its use.
      win::PointerLoan loan(&dis);
      SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, loan.Token());
      continue;
    }
    if (item.selected) FillSolid(dc, r, kHighlight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, item.selected ? kHighlightText : ink);
    TextOut(dc, 2, y, item.text.c_str(), static_cast<int>(item.text.size()));
    if (b.focused && i == b.caret) FocusFrame(dc, r);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CopyText(const ListBox& b, WPARAM index, LPARAM lParam, bool strings) {
  // The index is a signed 16-bit word, so 0xFFFF becomes -1 and is refused.
  int i = static_cast<int16_t>(index);
  if (!Valid(b, i)) return LB_ERR;
  const Item& item = b.items[static_cast<size_t>(i)];
  if (!strings) {  // the item data, as the interface gives it
    if (DWORD* out = win::FarPointer<DWORD>(lParam)) *out = item.data;
    return 4;
  }
  char* buffer = win::FarPointer<char>(lParam);
  if (buffer == nullptr) return LB_ERR;
  // The message carries no buffer size: the caller must have room for the text and its terminator,
  // which is the LB_GETTEXTLEN result plus 1. The returned length leaves the terminator out.
  std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

}  // namespace

// A nonzero target changes more than the address of notifications: clicks no longer activate the
// list's window, and they put the focus on the target. Zero brings back the ordinary behaviour; a
// window without list state is ignored.
void SetListNotifyTarget(HWND list, HWND target) {
  if (ListBox* b = Lists().Find(list)) b->notifyTarget = target;
}

// Looks up the window's state once and hands it to the helpers. Messages before WM_NCCREATE or
// after WM_NCDESTROY find no state and go to DefWindowProc. Where a case sends a message and still
// needs the state, it must look it up again.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ListBox& made = Lists().Make(hwnd);
    ControlDC dc(hwnd, 0);
    made.itemHeight = LineHeight(dc.Get());
    made.scrollBar = (StyleOf(hwnd) & WS_VSCROLL) != 0;
  }
  ListBox* b = Lists().Find(hwnd);
  if (b == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // Sign extension turns 0xFFFF into -1, which Valid refuses, Insert reads as append and Find
  // reads as a search from the top.
  const int index = static_cast<int16_t>(wParam);
  switch (message) {
    case WM_NCDESTROY:
      Lists().Drop(hwnd);
      break;
    case WM_CREATE:
      if (OwnerDraw(hwnd)) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        mis.itemHeight = static_cast<UINT>(b->itemHeight);
        win::PointerLoan loan(&mis);
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, loan.Token());
        // The parent's code ran during the message and may have destroyed the list, hence the
        // second lookup. A height of 0 keeps the one taken from the font.
        if ((b = Lists().Find(hwnd)) != nullptr && mis.itemHeight > 0) b->itemHeight = mis.itemHeight;
      }
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // A combo box's dropped list takes clicks without taking the activation.
      if (b->notifyTarget != 0) return MA_NOACTIVATE;
      break;
    case WM_SETFONT: {
      b->font = wParam;
      // An owner-drawn list keeps the height its parent chose; only lists that draw their own text
      // follow the font.
      if (!OwnerDraw(hwnd)) {
        ControlDC dc(hwnd, b->font);
        b->itemHeight = LineHeight(dc.Get());
      }
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_GETFONT:
      return b->font;
    case WM_SIZE:
      UpdateScrollBar(hwnd, *b);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      b->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      ListNotify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      if (b->tracking) {
        b->tracking = false;
        ReleaseCapture();
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      ListNotify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A combo box's list leaves the focus to the combo box.
      HWND takes = b->notifyTarget != 0 ? b->notifyTarget : hwnd;
      // The focus stays where it is if the target or one of its children, such as a combo box's
      // edit field, already has it.
      if (GetFocus() != takes && !IsChild(takes, GetFocus())) SetFocus(takes);
      // Moving the focus runs other windows' code, so the list may be gone and `b` must be fetched
      // anew.
      if (!IsWindow(hwnd) || (b = Lists().Find(hwnd)) == nullptr) return 0;
      // With top 3 and 16-pixel rows, a click at y 40 falls in the third row shown, item 5. A
      // click below the last item yields an invalid index and does nothing.
      int i = b->top + MAKEPOINT(lParam).y / std::max(1, b->itemHeight);
      if (!Valid(*b, i)) return 0;
      // The first press of a double click has already picked the item, so the second only
      // notifies.
      if (message == WM_LBUTTONDOWN)
        UserPick(hwnd, *b, i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, true);
      else if (StyleOf(hwnd) & LBS_NOTIFY)
        ListNotify(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(hwnd, *b, wParam);
      return 0;
    case WM_CHAR: {
      // The space bar is dealt with in WM_KEYDOWN, and control characters find nothing.
      if (!HasStrings(hwnd) || wParam <= ' ') return 0;
      char prefix[2] = {static_cast<char>(wParam), 0};
      // The search begins after the caret, so typing the same letter again steps through the items
      // that start with it and then wraps.
      LRESULT i = Find(*b, b->caret, prefix, false);
      if (i >= 0) UserPick(hwnd, *b, static_cast<int>(i), false, false, false);
      return 0;
    }
    case WM_VSCROLL: {
      int rows = VisibleRows(hwnd, *b);
      switch (wParam) {
        case SB_LINEUP: SetTop(hwnd, *b, b->top - 1); break;
        case SB_LINEDOWN: SetTop(hwnd, *b, b->top + 1); break;
        case SB_PAGEUP: SetTop(hwnd, *b, b->top - rows); break;
        case SB_PAGEDOWN: SetTop(hwnd, *b, b->top + rows); break;
        case SB_TOP: SetTop(hwnd, *b, 0); break;
        // Count lies past the last valid top; SetTop clamps it to the last full page.
        case SB_BOTTOM: SetTop(hwnd, *b, Count(*b)); break;
        case SB_THUMBPOSITION:
        // The thumb position comes in the low word of lParam, because wParam holds the scroll
        // code.
        case SB_THUMBTRACK: SetTop(hwnd, *b, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)))); break;
        default: break;
      }
      return 0;
    }
    case LB_ADDSTRING: {
      int at = Count(*b);
      // Sorting needs texts to compare, so a list without strings appends even with LBS_SORT.
      if ((StyleOf(hwnd) & LBS_SORT) && HasStrings(hwnd)) {
        const char* text = win::FarPointer<const char>(lParam);
        at = SortedPosition(*b, text != nullptr ? text : "");
      }
      return Insert(hwnd, *b, at, lParam);
    }
    case LB_INSERTSTRING:
      // The given place is used as it is, even in a sorted list.
      return Insert(hwnd, *b, index, lParam);
    case LB_DELETESTRING:
      if (!Valid(*b, index)) return LB_ERR;
      b->items.erase(b->items.begin() + index);
      // Deleting an item above the caret pulls the caret up with its item: caret 3, item 1
      // deleted, gives 2. Deleting the last item while the caret is on it moves the caret to the
      // new last item, or to 0 in an empty list.
      if (b->caret > index || b->caret >= Count(*b)) b->caret = std::max(0, b->caret - 1);
      // A shorter list may have a lower largest top, so the current one is clamped again.
      SetTop(hwnd, *b, b->top);
      Changed(hwnd, *b);
      return Count(*b);
    case LB_RESETCONTENT:
      b->items.clear();
      b->caret = b->anchor = b->top = 0;
      Changed(hwnd, *b);
      return 0;
    case LB_GETCOUNT:
      return Count(*b);
    case LB_GETTEXT:
      return CopyText(*b, wParam, lParam, HasStrings(hwnd));
    case LB_GETTEXTLEN:
      if (!Valid(*b, index)) return LB_ERR;
      return HasStrings(hwnd) ? static_cast<LRESULT>(b->items[static_cast<size_t>(index)].text.size()) : 4;
    case LB_GETITEMDATA:
      if (!Valid(*b, index)) return LB_ERR;
      return static_cast<LRESULT>(b->items[static_cast<size_t>(index)].data);
    case LB_SETITEMDATA:
      if (!Valid(*b, index)) return LB_ERR;
      b->items[static_cast<size_t>(index)].data = static_cast<DWORD>(lParam);
      return 0;
    case LB_SETCURSEL:
      if (Multiple(hwnd)) return LB_ERR;
      // An index of -1 clears the selection here and then returns LB_ERR, so that result does not
      // mean nothing happened.
      SelectOnly(hwnd, *b, index);
      if (Valid(*b, index)) ShowItem(hwnd, *b, index);
      return Valid(*b, index) ? index : LB_ERR;
    case LB_GETCURSEL:
      // With multiple selection there is no single selected item, so the caret item is returned
      // whether it is selected or not.
      if (Multiple(hwnd)) return b->items.empty() ? LB_ERR : b->caret;
      return Selected(*b);
    case LB_SETSEL: {
      // wParam on or off; LOWORD(lParam) the item, -1 for every item.
      if (!Multiple(hwnd)) return LB_ERR;
      int i = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      if (i == -1) {
        SelectRange(hwnd, *b, 0, Count(*b) - 1, wParam != 0);
        return 0;
      }
      if (!Valid(*b, i)) return LB_ERR;
      // Only the selection flag changes; caret, anchor and scroll position stay, and no
      // notification goes out.
      b->items[static_cast<size_t>(i)].selected = wParam != 0;
      Changed(hwnd, *b);
      return 0;
    }
    case LB_SELITEMRANGE:
      if (!Multiple(hwnd)) return LB_ERR;
      // The low word is the first item and the high word the last; SelectRange swaps them if they
      // are reversed.
      SelectRange(hwnd, *b, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)), wParam != 0);
      return 0;
    case LB_GETSEL:
      if (!Valid(*b, index)) return LB_ERR;
      return b->items[static_cast<size_t>(index)].selected ? 1 : 0;
    case LB_GETSELCOUNT: {
      if (!Multiple(hwnd)) return LB_ERR;
      return static_cast<LRESULT>(std::count_if(b->items.begin(), b->items.end(), [](const Item& i) { return i.selected; }));
    }
    case LB_GETSELITEMS: {
      // wParam the room in the array of 16-bit indices at lParam.
      if (!Multiple(hwnd)) return LB_ERR;
      int16_t* out = win::FarPointer<int16_t>(lParam);
      if (out == nullptr) return LB_ERR;
      int n = 0;
      // Stops when the array is full, so the result is the number of indices written, lowest
      // first, and can be less than LB_GETSELCOUNT gives.
      for (int i = 0; i < Count(*b) && n < wParam; ++i)
        if (b->items[static_cast<size_t>(i)].selected) out[n++] = static_cast<int16_t>(i);
      return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      if (!HasStrings(hwnd)) return LB_ERR;
      return Find(*b, index, win::FarPointer<const char>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (!HasStrings(hwnd) || Multiple(hwnd)) return LB_ERR;
      // Matches by prefix as LB_FINDSTRING does; if nothing matches, the selection stays as it
      // was.
      LRESULT i = Find(*b, index, win::FarPointer<const char>(lParam), false);
      if (i < 0) return LB_ERR;
      SelectOnly(hwnd, *b, static_cast<int>(i));
      ShowItem(hwnd, *b, static_cast<int>(i));
      return i;
    }
    case LB_GETTOPINDEX:
      return b->top;
    case LB_SETTOPINDEX:
      if (!Valid(*b, index)) return LB_ERR;
      SetTop(hwnd, *b, index);
      return 0;
    case LB_GETCARETINDEX:
      return b->caret;
    case LB_SETCARETINDEX:
      if (!Valid(*b, index)) return LB_ERR;
      b->caret = index;
      ShowItem(hwnd, *b, index);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case LB_GETITEMRECT: {
      RECT* r = win::FarPointer<RECT>(lParam);
      // The rectangle follows the layout Paint uses and may lie outside the client area: with top
      // 3 and 16-pixel rows, item 1 runs from -32 to -16.
      if (r == nullptr || !Valid(*b, index)) return LB_ERR;
      RECT c;
      GetClientRect(hwnd, &c);
      *r = RECT{0, (index - b->top) * b->itemHeight, c.right, (index - b->top + 1) * b->itemHeight};
      return 1;
    }
    case LB_GETITEMHEIGHT:
      return b->itemHeight;
    case LB_SETITEMHEIGHT:
      // One height serves the whole list, so the index in wParam is not looked at. Zero is refused
      // because rows would then have no extent.
      if (LOWORD(static_cast<DWORD>(lParam)) == 0) return LB_ERR;
      b->itemHeight = LOWORD(static_cast<DWORD>(lParam));
      Changed(hwnd, *b);
      return 0;
    case LB_SETHORIZONTALEXTENT:
      b->horizontalExtent = wParam;
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return b->horizontalExtent;
    case LB_SETTABSTOPS:
    case LB_SETCOLUMNWIDTH:
      return TRUE;
    case LB_DIR:
      return AddDirectoryNames(hwnd, LB_ADDSTRING, static_cast<UINT>(wParam), win::FarPointer<const char>(lParam),
                               LB_ERR);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
