// The "ComboBox" class: a list box with an edit field (CBS_SIMPLE, list
// always shown; CBS_DROPDOWN, list dropped on demand) or with a selection
// field (CBS_DROPDOWNLIST). The dropped list is a popup of ours that takes
// clicks without taking the activation; the combo box keeps the keyboard.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/farptr.h"

namespace win::ctl {

namespace {

constexpr WORD kListId = 1000;
constexpr WORD kEditId = 1001;

// State of one combo box. The items and the selection live in the list box; this holds the child
// windows, the measured sizes and what is needed to draw the field. edit stays 0 for a drop-down
// list combo. The others pass the focus on to the edit field, so focused remains false for them.
struct Combo {
  HWND edit = 0;
  HWND list = 0;
  bool dropped = false;
  bool focused = false;      // a drop-down list combo with the focus itself
  bool quietEdit = false;    // the edit's text is being set by the combo box
  int fieldHeight = 0;
  int listHeight = 0;
  HFONT font = 0;
};

StateTable<Combo>& Combos() {
  static StateTable<Combo> table;
  return table;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The low two bits hold the kind; a style that names none is treated as CBS_DROPDOWN.
DWORD Kind(HWND hwnd) {
  DWORD k = StyleOf(hwnd) & 3;
  return k == 0 ? CBS_DROPDOWN : k;
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

std::string ListText(const Combo& c, int i) {
  LRESULT n = SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  // An index the list refuses, such as -1 for no selection, gives an empty string, so callers need
  // not test for it.
  if (n < 0) return {};
  // LB_GETTEXT also writes a terminating zero. The extra byte makes room for it and is cut off
  // afterwards.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  win::PointerLoan loan(s.data());
  SendMessage(c.list, LB_GETTEXT, static_cast<WPARAM>(i), loan.Token());
  s.resize(static_cast<size_t>(n));
  return s;
}

int Selection(const Combo& c) { return static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0)); }

// The field shows the list's selection.
void ShowSelection(HWND hwnd, Combo& c) {
  std::string text = ListText(c, Selection(c));
  if (c.edit != 0) {
    // Setting the text makes the edit field report a change. The flag keeps WM_COMMAND from
    // passing that on to the parent as if the user had typed.
    c.quietEdit = true;
    SetWindowText(c.edit, text.c_str());
    // Selects the whole text, so that typing replaces it.
    if (GetFocus() == c.edit) SendMessage(c.edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    c.quietEdit = false;
  }
  win::PointerLoan loan(text.c_str());
  // Goes straight to DefWindowProc because our own WM_SETTEXT would write to the edit field again
  // or, without one, search the list and come back here.
  DefWindowProc(hwnd, WM_SETTEXT, 0, loan.Token());  // what a user reads off the window
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Drop(HWND hwnd, Combo& c, bool show) {
  // Nothing happens for a list that is always shown or is already as wanted, so callers can ask
  // without checking first.
  if (Kind(hwnd) == CBS_SIMPLE || c.dropped == show) return;
  if (show) {
    // The parent hears this before the list is placed and can still fill it; the selection is read
    // further down for the same reason.
    Notify(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    c.dropped = true;
    // The list is a popup, so it takes screen coordinates: directly below the field, equally wide
    // and at least one field high. SWP_NOACTIVATE leaves the activation where it is.
    SetWindowPos(c.list, HWND_TOP, r.left, r.bottom, r.right - r.left, std::max(c.listHeight, c.fieldHeight),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int sel = Selection(c);
    if (sel >= 0) SendMessage(c.list, LB_SETTOPINDEX, static_cast<WPARAM>(sel), 0);
  } else {
    // Cleared before the parent is told, so CB_GETDROPPEDSTATE answers correctly from within
    // CBN_CLOSEUP and a second request to close ends at the test above.
    c.dropped = false;
    ShowWindow(c.list, SW_HIDE);
    Notify(hwnd, CBN_CLOSEUP);
  }
}

// A step of the user through the list (arrow keys, typed prefix, a click).
void UserSelect(HWND hwnd, Combo& c, int index) {
  int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
  // With no items the upper bound below would be -1, less than the lower one, which std::clamp
  // does not allow.
  if (count == 0) return;
  // With 5 items, index 5 becomes 4 and -1 becomes 0. An arrow key at either end thus lands on the
  // current item and the parent is not told.
  index = std::clamp(index, 0, count - 1);
  if (index == Selection(c)) return;
  SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // The field is brought up to date before the notification, so a parent that reads the text in
  // its handler gets the new one.
  ShowSelection(hwnd, c);
  Notify(hwnd, CBN_SELCHANGE);
}

void Layout(HWND hwnd, Combo& c, int width, int totalHeight) {
  ControlDC dc(hwnd, c.font);
  // totalHeight counts field and list together. With a line height of 16 the field is 22 high, and
  // a total of 100 leaves 78 for the list.
  c.fieldHeight = LineHeight(dc.Get()) + 6;
  if (Kind(hwnd) == CBS_SIMPLE) {
    MoveWindow(c.edit, 0, 0, width, c.fieldHeight, TRUE);
    MoveWindow(c.list, 0, c.fieldHeight, width, std::max(0, totalHeight - c.fieldHeight), TRUE);
    return;
  }
  // The list's height can grow but not shrink, so a larger font does not eat into it.
  c.listHeight = std::max(c.listHeight, totalHeight - c.fieldHeight);
  if (c.edit != 0) MoveWindow(c.edit, 0, 0, std::max(0, width - ButtonWidth()), c.fieldHeight, TRUE);
  // The window itself is cut down to the field; the rest of the height it was created with lives
  // on in listHeight.
  SetWindowPos(hwnd, 0, 0, 0, width, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Handles a key from the combo box itself or from its edit field. The answer is true if the key is
// used up; Enter and Esc with the list closed give false and go on to the normal handling.
bool KeyDown(HWND hwnd, Combo& c, WPARAM vk, bool alt) {
  const bool simple = Kind(hwnd) == CBS_SIMPLE;
  switch (vk) {
    case VK_F4:
      Drop(hwnd, c, !c.dropped);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (alt && !simple) {
        Drop(hwnd, c, !c.dropped);
        return true;
      }
      // Without a selection either arrow picks the first item. From item 2, up asks for 1 and down
      // for 3; UserSelect keeps the result in range.
      UserSelect(hwnd, c, Selection(c) < 0 ? 0 : Selection(c) + (vk == VK_UP ? -1 : 1));
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      if (!c.dropped) return false;
      Drop(hwnd, c, false);
      return true;
    default:
      return false;
  }
}

// The edit field hands the combo box the keys that move through the list.
void SubclassEdit(HWND combo, HWND edit) {
  // The procedure below holds a share of the old one, which therefore lives as long as the edit
  // field can still call it.
  auto old = std::make_shared<WNDPROC>(GetWindowProc(edit));
  SetWindowProc(edit, [combo, old](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Looked up for each message instead of capturing a pointer: once the combo box's state is
    // dropped, c is null and the edit field behaves as a plain one.
    Combo* c = Combos().Find(combo);
    if (c != nullptr && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) &&
        (w == VK_UP || w == VK_DOWN || w == VK_F4 || w == VK_RETURN || w == VK_ESCAPE)) {
      if (KeyDown(combo, *c, w, m == WM_SYSKEYDOWN)) return 0;
    }
    // The old procedure answers first, so DLGC_WANTMESSAGE is added to its flags and does not
    // replace them.
    LRESULT r = CallWindowProc(*old, h, m, w, l);
    if (m == WM_GETDLGCODE && c != nullptr && c->dropped) {
      // While the list is dropped, Enter and Esc close it instead of the dialog.
      const MSG* msg = win::FarPointer<const MSG>(l);
      if (msg != nullptr && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        r |= DLGC_WANTMESSAGE;
    }
    return r;
  });
}

void Paint(HWND hwnd, Combo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SelectObject(dc, c.font != 0 ? c.font : GetStockObject(SYSTEM_FONT));
  RECT r;
  GetClientRect(hwnd, &r);
  if (Kind(hwnd) == CBS_SIMPLE) {
    // The child edit field and list draw themselves, so there is no button or field to paint here.
    PrepareColours(hwnd, dc, CTLCOLOR_BTN, r, true);
    EndPaint(hwnd, &ps);
    return;
  }
  RECT button{r.right - ButtonWidth(), 0, r.right, c.fieldHeight};
  FillSolid(dc, button, kFace);
  Bevel(dc, button, kLight, kShadow);
  int cx = (button.left + button.right) / 2, cy = c.fieldHeight / 2 - 1;
  // The arrow is four rows, 7, 5, 3 and 1 pixels wide: row 0 runs from cx - 3 to cx + 4, row 3
  // from cx to cx + 1.
  for (int i = 0; i < 4; ++i) FillSolid(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, kText);
  // In a CBS_DROPDOWN the edit field covers this area; Layout gives it the width left of the
  // button.
  if (Kind(hwnd) == CBS_DROPDOWNLIST) {
    RECT field{0, 0, button.left, c.fieldHeight};
    PrepareColours(hwnd, dc, CTLCOLOR_EDIT, field, true);
    Bevel(dc, field, kShadow, kLight);
    std::string text = ListText(c, Selection(c));
    RECT inner{2, 2, field.right - 2, field.bottom - 2};
    if (c.focused) FillSolid(dc, inner, kHighlight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c.focused ? kHighlightText : IsWindowEnabled(hwnd) ? kText : kGrayText);
    TextOut(dc, 4, (c.fieldHeight - LineHeight(dc)) / 2, text.c_str(), static_cast<int>(text.size()));
    if (c.focused) FocusFrame(dc, inner);
  }
  EndPaint(hwnd, &ps);
}

LRESULT ToList(const Combo& c, UINT m, WPARAM w, LPARAM l) { return SendMessage(c.list, m, w, l); }

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Combos().Make(hwnd);
  Combo* c = Combos().Find(hwnd);
  if (c == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  const DWORD kind = Kind(hwnd);
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCT* cs = win::FarPointer<const CREATESTRUCT>(lParam);
      // The height given at creation includes the list, and Layout divides it later.
      int width = cs != nullptr ? cs->cx : 100, height = cs != nullptr ? cs->cy : 100;
      DWORD sort = (StyleOf(hwnd) & CBS_SORT) ? LBS_SORT : 0;
      HINSTANCE instance = cs != nullptr ? cs->hInstance : 0;
      if (kind != CBS_DROPDOWNLIST) {
        c->edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, width, 20, hwnd,
                               kEditId, instance, nullptr);
        // Creating a child sends messages that may reach the parent's handlers and end this
        // window, so the state is looked up again before use. Returning -1 makes the creation
        // fail.
        if ((c = Combos().Find(hwnd)) == nullptr || c->edit == 0) return -1;
        SubclassEdit(hwnd, c->edit);
      }
      DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | sort;
      // For CBS_SIMPLE the list is a visible child. Otherwise it is a popup without WS_VISIBLE,
      // which stays hidden until Drop shows it.
      c->list = kind == CBS_SIMPLE
                    ? CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 20, width, height - 20, hwnd,
                                   kListId, instance, nullptr)
                    : CreateWindow("ListBox", "", WS_POPUP | listStyle, 0, 0, width, height, hwnd, 0, instance, nullptr);
      if ((c = Combos().Find(hwnd)) == nullptr || c->list == 0) return -1;
      SetListNotifyTarget(c->list, hwnd);
      // Comes last because it moves both windows.
      Layout(hwnd, *c, width, height);
      return 0;
    }
    case WM_DESTROY:
      // A child list goes with the combo box's other children. The popup is destroyed here, while
      // c still holds its handle; WM_NCDESTROY drops the state.
      if (kind != CBS_SIMPLE && IsWindow(c->list)) DestroyWindow(c->list);
      break;
    case WM_NCDESTROY:
      Combos().Drop(hwnd);
      break;
    case WM_SETFONT: {
      c->font = wParam;
      if (c->edit != 0) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
      SendMessage(c->list, WM_SETFONT, wParam, lParam);
      RECT r;
      GetWindowRect(hwnd, &r);
      // The total is built from the old field height before Layout measures the new font. With
      // field 22 and list 78 it is 100; if the new field is 26, 74 would remain and the list keeps
      // its 78.
      Layout(hwnd, *c, r.right - r.left, kind == CBS_SIMPLE ? r.bottom - r.top : c->fieldHeight + c->listHeight);
      return 0;
    }
    case WM_GETFONT:
      return c->font;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
      if (c->edit != 0) EnableWindow(c->edit, static_cast<BOOL>(wParam));
      EnableWindow(c->list, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      if (c->edit != 0) {
        // The edit field's EN_SETFOCUS comes back through WM_COMMAND, and the parent is told from
        // there.
        SetFocus(c->edit);
        return 0;
      }
      c->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      win::dlg::FocusMoved(hwnd);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // With an edit field this is the focus passing on to it, not leaving the combo box, so the
      // parent hears nothing.
      if (c->edit != 0) return 0;
      c->focused = false;
      Drop(hwnd, *c, false);
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND: {
      HWND from = LOWORD(static_cast<DWORD>(lParam));
      WORD code = HIWORD(static_cast<DWORD>(lParam));
      // lParam carries the sender in its low word and the code in its high word. The test for 0
      // keeps a combo box without an edit field from taking a sender of 0 for one.
      if (from == c->edit && c->edit != 0) {
        if (code == EN_SETFOCUS) {
          win::dlg::FocusMoved(hwnd);
          Notify(hwnd, CBN_SETFOCUS);
        } else if (code == EN_KILLFOCUS) {
          Drop(hwnd, *c, false);
          Notify(hwnd, CBN_KILLFOCUS);
        } else if (!c->quietEdit && code == EN_CHANGE) {
          Notify(hwnd, CBN_EDITCHANGE);
        } else if (!c->quietEdit && code == EN_UPDATE) {
          Notify(hwnd, CBN_EDITUPDATE);
        }
      } else if (from == c->list) {
        if (code == LBN_SELCHANGE) {
          // Field first, then the notification, then the closing, so the parent hears
          // CBN_SELCHANGE before CBN_CLOSEUP.
          ShowSelection(hwnd, *c);
          Notify(hwnd, CBN_SELCHANGE);
          if (c->dropped) Drop(hwnd, *c, false);  // a click in the dropped list chooses
        } else if (code == LBN_DBLCLK) {
          Notify(hwnd, CBN_DBLCLK);
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (KeyDown(hwnd, *c, wParam, message == WM_SYSKEYDOWN)) return 0;
      break;
    case WM_CHAR:
      if (kind == CBS_DROPDOWNLIST && wParam > ' ') {
        char prefix[2] = {static_cast<char>(wParam), 0};
        win::PointerLoan loan(prefix);
        // The search starts after the current selection and wraps round, so repeating a letter
        // walks through its items: with Apple, Avocado and Banana, A picks 0, then 1, then 0
        // again. Each key is a search of its own; letters do not add up to a longer prefix.
        LRESULT i = ToList(*c, LB_FINDSTRING, static_cast<WPARAM>(Selection(*c)), loan.Token());
        if (i >= 0) UserSelect(hwnd, *c, static_cast<int>(i));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kind == CBS_SIMPLE) return 0;
      SetFocus(c->edit != 0 ? c->edit : hwnd);
      // The focus change may have run handlers that destroyed the combo box, so the state is
      // looked up again. A click on an open combo box closes it.
      if ((c = Combos().Find(hwnd)) != nullptr) Drop(hwnd, *c, !c->dropped);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *c);
      return 0;
    case WM_SETTEXT: {
      if (c->edit != 0) {
        c->quietEdit = true;
        SendMessage(c->edit, WM_SETTEXT, wParam, lParam);
        c->quietEdit = false;
        // The text is kept in the edit field and also as the window's own.
        return DefWindowProc(hwnd, message, wParam, lParam);
      }
      // Without an edit field just a text found in the list is accepted; it is selected there, and
      // any other gives CB_ERR. The -1 starts the search at the top.
      LRESULT i = ToList(*c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
      if (i < 0) return CB_ERR;
      ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      ShowSelection(hwnd, *c);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // What the user types changes the edit field alone, so its text is the current one.
      if (c->edit != 0) return SendMessage(c->edit, message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    // The list box messages take the same parameters as their combo box counterparts, so these
    // pass through and the list's answer goes back unchanged.
    case CB_ADDSTRING: return ToList(*c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(*c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ToList(*c, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT: return ToList(*c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Selection(*c);
    case CB_GETLBTEXT: return ToList(*c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(*c, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(*c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(*c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(*c, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(*c, LB_SETITEMDATA, wParam, lParam);
    case CB_RESETCONTENT:
      ToList(*c, LB_RESETCONTENT, 0, 0);
      // No selection is left, so this empties the field.
      ShowSelection(hwnd, *c);
      return CB_OKAY;
    case CB_SETCURSEL: {
      LRESULT r = ToList(*c, LB_SETCURSEL, wParam, 0);
      // An index of -1 removes the selection and so clears the field. The parent gets no
      // CBN_SELCHANGE here, unlike for a step made through UserSelect.
      ShowSelection(hwnd, *c);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = ToList(*c, LB_SELECTSTRING, wParam, lParam);
      // If nothing matches, the field stays as it was.
      if (r >= 0) ShowSelection(hwnd, *c);
      return r;
    }
    case CB_SHOWDROPDOWN:
      Drop(hwnd, *c, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* r = win::FarPointer<RECT>(lParam);
      if (r == nullptr) return CB_ERR;
      GetWindowRect(kind == CBS_SIMPLE ? hwnd : c->list, r);
      return CB_OKAY;
    }
    case CB_LIMITTEXT:
      // A drop-down list combo has no edit field, so this and the two edit selection messages give
      // CB_ERR.
      if (c->edit == 0) return CB_ERR;
      SendMessage(c->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return c->edit != 0 ? SendMessage(c->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
      if (c->edit == 0) return CB_ERR;
      // lParam already packs start and end the way EM_SETSEL takes them here.
      SendMessage(c->edit, EM_SETSEL, 0, lParam);
      return TRUE;
    case CB_DIR:
      return AddDirectoryNames(hwnd, CB_ADDSTRING, static_cast<UINT>(wParam), win::FarPointer<const char>(lParam),
                               CB_ERR);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
