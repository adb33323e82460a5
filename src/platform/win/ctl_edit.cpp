// The "Edit" class: single- and multi-line edit controls with a length
// limit, selection, clipboard, one level of undo and the EN_ notifications.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/ctl_common.h"
#include "platform/win/ctl_edit_text.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/farptr.h"
#include "platform/win/gdi_clipboard.h"
#include "platform/win/kernel_global.h"

namespace win::ctl {

namespace {

// Runs edit controls from their window messages. EditProc looks up the window's Edit record, made
// at WM_NCCREATE and dropped at WM_NCDESTROY, and passes keys, characters and mouse points to
// helpers that work on the EditText inside. Typing, deleting and pasting end in Replace, which
// updates the window record, scrolls to the caret and notifies the parent; caret keys and dragging
// end in MoveCaret. Positions are byte offsets into the whole text. Painting, hit testing and
// caret placement all measure through Shown and LineOrigin, so a change to either moves all three
// together.
constexpr int kMargin = 2;

// The text here is the one edited and painted; the copy in the window record only follows it
// through SyncWindowText.
struct Edit {
  EditText text{};
  HFONT font = 0;
  bool focused = false;
  bool modified = false;
  // Set from a button press until its release or the loss of focus; meanwhile the mouse is
  // captured and each move extends the selection.
  bool tracking = false;
  // 0 shows the real text. Any other value hides it on screen and makes Copy do nothing.
  char passwordChar = 0;
  int xOffset = 0;  // pixels scrolled off at the left
  int topLine = 0;  // first line shown (multi-line)
};

StateTable<Edit>& Edits() {
  static StateTable<Edit> table;
  return table;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool IsMulti(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

// What the line shows: the password character in place of each byte.
std::string Shown(const Edit& e, int line) {
  // A line number the text does not have shows as an empty string.
  size_t start = e.text.LineStart(line);
  if (start == EditText::npos) return {};
  std::string s = e.text.Text().substr(start, e.text.LineLength(line));
  // The length stays that of the real line, so a column in the shown string is also a byte offset
  // within the line.
  if (e.passwordChar != 0) s.assign(s.size(), e.passwordChar);
  return s;
}

int Width(HDC dc, const std::string& s, size_t n) {
  return LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(std::min(n, s.size()))));
}

// The x where the line's text starts, in client coordinates.
int LineOrigin(HWND hwnd, const Edit& e, HDC dc, const std::string& shown) {
  // Centred and right-aligned lines ignore xOffset and so never scroll sideways. In a client area
  // 100 wide, a 40-pixel line starts at 58 when right-aligned and at 30 when centred.
  RECT c;
  GetClientRect(hwnd, &c);
  DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
  int w = Width(dc, shown, shown.size());
  if (align == ES_RIGHT) return c.right - kMargin - w;
  if (align == ES_CENTER) return (c.right - w) / 2;
  return kMargin - e.xOffset;
}

int LineTop(HWND hwnd, const Edit& e, HDC dc, int line) {
  RECT c;
  GetClientRect(hwnd, &c);
  int h = LineHeight(dc);
  // A single line is centred vertically, and a font taller than the control starts at 0 instead of
  // above it.
  if (!IsMulti(hwnd)) return std::max(0, (c.bottom - h) / 2);
  return 1 + (line - e.topLine) * h;
}

POINT CaretPoint(HWND hwnd, const Edit& e, HDC dc) {
  int line = e.text.LineOf(e.text.Caret());
  // Measures the shown string, not the real text, so the caret lands between password characters.
  std::string shown = Shown(e, line);
  size_t column = e.text.Caret() - e.text.LineStart(line);
  return POINT{LineOrigin(hwnd, e, dc, shown) + Width(dc, shown, column), LineTop(hwnd, e, dc, line)};
}

// A multi-line edit without ES_AUTOHSCROLL wraps its lines at its width.
void UpdateWrap(HWND hwnd, Edit& e) {
  if (!IsMulti(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) return;
  RECT c;
  GetClientRect(hwnd, &c);
  // The callback captures the window and font by value, so it does not depend on this call's
  // locals. It holds the font of this moment, which is why WM_SETFONT has to call UpdateWrap
  // again.
  HFONT font = e.font;
  e.text.SetWrap(std::max(1, static_cast<int>(c.right) - 2 * kMargin), [hwnd, font](std::string_view s) {
    ControlDC dc(hwnd, font);
    return static_cast<int>(LOWORD(GetTextExtent(dc.Get(), s.data(), static_cast<int>(s.size()))));
  });
}

// Scrolls so that the caret is inside the client area, and moves the caret there.
void ShowCaretAt(HWND hwnd, Edit& e) {
  ControlDC dc(hwnd, e.font);
  RECT c;
  GetClientRect(hwnd, &c);
  int h = LineHeight(dc.Get());
  if (IsMulti(hwnd)) {
    int line = e.text.LineOf(e.text.Caret());
    // Counts whole lines only, less a pixel at top and bottom: a height of 50 with 16-pixel lines
    // gives 3.
    int visible = std::max(1, (c.bottom - 2) / h);
    if (line < e.topLine) e.topLine = line;
    if (line >= e.topLine + visible) e.topLine = line - visible + 1;
  }
  if ((StyleOf(hwnd) & (ES_CENTER | ES_RIGHT)) == 0) {
    int line = e.text.LineOf(e.text.Caret());
    std::string shown = Shown(e, line);
    int x = Width(dc.Get(), shown, e.text.Caret() - e.text.LineStart(line));
    int room = std::max(1, static_cast<int>(c.right) - 2 * kMargin);
    // Goes a quarter of the width beyond what is needed, so typing at the edge does not scroll on
    // each character. With room 100 and offset 0, a caret at x 130 gives offset 55 and appears 75
    // pixels in.
    if (x < e.xOffset) e.xOffset = std::max(0, x - room / 4);
    if (x > e.xOffset + room) e.xOffset = x - room + room / 4;
  }
  // The system has a single caret, so a control without the focus must not move it.
  if (e.focused) {
    POINT p = CaretPoint(hwnd, e, dc.Get());
    SetCaretPos(p.x, p.y);
  }
}

// The text position under client point p.
size_t HitTest(HWND hwnd, const Edit& e, POINT p) {
  ControlDC dc(hwnd, e.font);
  int h = LineHeight(dc.Get());
  // The clamp sends points below the text to the last line.
  int line = IsMulti(hwnd) ? std::clamp(e.topLine + (p.y - 1) / h, 0, e.text.LineCount() - 1) : 0;
  // A point above the text picks the line before topLine, so dragging over the top edge scrolls
  // back. The division alone rounds toward zero and would still name topLine at p.y 0.
  if (IsMulti(hwnd) && p.y < 1) line = std::max(0, e.topLine - 1);
  std::string shown = Shown(e, line);
  int x = p.x - LineOrigin(hwnd, e, dc.Get(), shown);
  size_t column = 0;
  while (column < shown.size()) {
    int left = Width(dc.Get(), shown, column), right = Width(dc.Get(), shown, column + 1);
    // The nearer side of a character wins: for one spanning 10 to 18, x 13 falls before it and x
    // 14 after it.
    if (x < (left + right) / 2) break;
    ++column;
  }
  return e.text.LineStart(line) + column;
}

void SyncWindowText(HWND hwnd, const Edit& e) {
  // The window record keeps the text too: what a user reads off the window.
  win::PointerLoan loan(e.text.Text().c_str());
  // Calls DefWindowProc directly. Sending WM_SETTEXT to the window would re-enter EditProc, which
  // clears the modified flag and the scroll position.
  DefWindowProc(hwnd, WM_SETTEXT, 0, loan.Token());
}

// A change the user (or EM_REPLACESEL) makes: EN_UPDATE before it shows,
// EN_CHANGE after.
void Replace(HWND hwnd, Edit& e, std::string_view text) {
  EditText::Change change = e.text.ReplaceSelection(text);
  // Tested before changed, so the parent hears of the limit even when nothing could be inserted.
  if (change.truncated) Notify(hwnd, EN_MAXTEXT);
  if (!change.changed) return;
  e.modified = true;
  SyncWindowText(hwnd, e);
  ShowCaretAt(hwnd, e);
  Notify(hwnd, EN_UPDATE);
  // The parent may destroy the window while handling EN_UPDATE, which frees the record behind e.
  // Nothing below this test uses e.
  if (!IsWindow(hwnd)) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints at once, so the new text is on screen before EN_CHANGE arrives.
  UpdateWindow(hwnd);
  Notify(hwnd, EN_CHANGE);
}

void MoveCaret(HWND hwnd, Edit& e, size_t pos, bool extend) {
  // The anchor stays put when extending; otherwise both ends become pos and the selection
  // collapses.
  e.text.Select(extend ? e.text.Anchor() : pos, pos);
  ShowCaretAt(hwnd, e);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Copy(HWND hwnd, const Edit& e) {
  if (!e.text.HasSelection() || e.passwordChar != 0) return;
  std::string s = e.text.Text().substr(e.text.SelStart(), e.text.SelEnd() - e.text.SelStart());
  // One byte more than the selection, because CF_TEXT data ends in a NUL.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(s.size() + 1));
  if (block == 0) return;
  std::memcpy(GlobalLock(block), s.c_str(), s.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(hwnd)) {
    // The block is still ours while the clipboard is not open. After SetClipboardData it belongs
    // to the clipboard and must not be freed here.
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void Paste(HWND hwnd, Edit& e) {
  if (!OpenClipboard(hwnd)) return;
  std::string s;
  if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
      // Copies the text out, because the block stays the clipboard's. GlobalSize bounds the search
      // for the NUL.
      s.assign(p, strnlen(p, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  // Closed before Replace, whose notifications run parent code that may want to open the clipboard
  // itself.
  CloseClipboard();
  if (!s.empty()) Replace(hwnd, e, s);
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void DeleteAround(HWND hwnd, Edit& e, bool forward) {
  if (!e.text.HasSelection()) {
    size_t c = e.text.Caret();
    // Selects up to where a plain arrow key would go, then deletes that as an ordinary selection.
    e.text.Select(c, forward ? e.text.Right(c, false) : e.text.Left(c, false));
  }
  Replace(hwnd, e, "");
}

char Cased(HWND hwnd, char ch) {
  auto c = static_cast<unsigned char>(ch);
  DWORD style = StyleOf(hwnd);
  // 0xD7 and 0xF7 are the multiplication and division signs of Latin-1, which lie among the
  // letters but have no case. Cases are 0x20 apart, so ES_UPPERCASE turns 0xE9 into 0xC9.
  bool latin = (c >= 0xC0 && c <= 0xFE && c != 0xD7 && c != 0xF7);
  if ((style & ES_UPPERCASE) && ((c >= 'a' && c <= 'z') || (latin && c >= 0xE0))) c = static_cast<unsigned char>(c - 0x20);
  if ((style & ES_LOWERCASE) && ((c >= 'A' && c <= 'Z') || (latin && c < 0xE0))) c = static_cast<unsigned char>(c + 0x20);
  return static_cast<char>(c);
}

void KeyDown(HWND hwnd, Edit& e, WPARAM vk) {
  // GetKeyState sets the top bit while a key is down, which makes the result negative.
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const EditText& t = e.text;
  const bool multi = IsMulti(hwnd);
  size_t caret = t.Caret();
  int line = t.LineOf(caret);
  switch (vk) {
    case VK_LEFT:
      // With text selected, a plain arrow only collapses the selection to that side instead of
      // moving one step on.
      MoveCaret(hwnd, e, t.HasSelection() && !shift && !ctrl ? t.SelStart() : t.Left(caret, ctrl), shift);
      break;
    case VK_RIGHT:
      MoveCaret(hwnd, e, t.HasSelection() && !shift && !ctrl ? t.SelEnd() : t.Right(caret, ctrl), shift);
      break;
    case VK_HOME:
      MoveCaret(hwnd, e, ctrl || !multi ? 0 : t.LineStart(line), shift);
      break;
    case VK_END:
      MoveCaret(hwnd, e, ctrl || !multi ? t.Length() : t.LineStart(line) + t.LineLength(line), shift);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multi) break;
      int step = 1;
      if (vk == VK_PRIOR || vk == VK_NEXT) {
        ControlDC dc(hwnd, e.font);
        RECT c;
        GetClientRect(hwnd, &c);
        step = std::max(1, (c.bottom - 2) / LineHeight(dc.Get()));
      }
      int to = std::clamp(line + ((vk == VK_UP || vk == VK_PRIOR) ? -step : step), 0, t.LineCount() - 1);
      // Keeps the byte column, cut to the target line's length: column 12 moved onto a 5-byte line
      // lands at 5. The old column is not remembered for the next move.
      size_t column = std::min(caret - t.LineStart(line), t.LineLength(to));
      MoveCaret(hwnd, e, t.LineStart(to) + column, shift);
      break;
    }
    case VK_DELETE:
      if (ReadOnly(hwnd)) break;
      // Shift+Delete cuts, and unlike the plain key it leaves the text alone when nothing is
      // selected.
      if (shift) {
        Copy(hwnd, e);
        if (e.text.HasSelection()) Replace(hwnd, e, "");
      } else {
        DeleteAround(hwnd, e, true);
      }
      break;
    case VK_INSERT:
      // Copying changes nothing, so it also works in a read-only control; pasting does not.
      if (ctrl) Copy(hwnd, e);
      else if (shift && !ReadOnly(hwnd)) Paste(hwnd, e);
      break;
    default:
      break;
  }
}

void Char(HWND hwnd, Edit& e, WPARAM ch) {
  const bool multi = IsMulti(hwnd);
  // Control codes arrive as characters: 3 is Ctrl+C, 8 Backspace, 22 Ctrl+V, 24 Ctrl+X and 26
  // Ctrl+Z. Copy is handled ahead of the read-only test because it alters no text.
  if (ch == 3) return Copy(hwnd, e);
  if (ReadOnly(hwnd)) return;
  switch (ch) {
    case 8: return DeleteAround(hwnd, e, false);
    case 22: return Paste(hwnd, e);
    case 24:
      Copy(hwnd, e);
      if (e.text.HasSelection()) Replace(hwnd, e, "");
      return;
    case 26:
      // Sent as a message so that the key and EM_UNDO share one path, notifications included.
      SendMessage(hwnd, EM_UNDO, 0, 0);
      return;
    case 13:
    case 10:
      if (multi) Replace(hwnd, e, "\r\n");
      return;
    case 9:
      if (multi) Replace(hwnd, e, "\t");
      return;
    default:
      break;
  }
  if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return;
  char c = Cased(hwnd, static_cast<char>(ch));
  Replace(hwnd, e, std::string_view(&c, 1));
}

void Paint(HWND hwnd, Edit& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SelectObject(dc, e.font != 0 ? e.font : GetStockObject(SYSTEM_FONT));
  RECT c;
  GetClientRect(hwnd, &c);
  // Fills the whole client area, since WM_ERASEBKGND erases nothing and unselected text is drawn
  // without a background.
  PrepareColours(hwnd, dc, CTLCOLOR_EDIT, c, true);
  COLORREF ink = IsWindowEnabled(hwnd) ? GetTextColor(dc) : kGrayText;
  COLORREF paper = GetBkColor(dc);
  IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
  const bool showSel = e.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
  const int h = LineHeight(dc);
  for (int line = IsMulti(hwnd) ? e.topLine : 0; line < e.text.LineCount(); ++line) {
    int y = LineTop(hwnd, e, dc, line);
    if (y >= c.bottom) break;
    std::string shown = Shown(e, line);
    int x0 = LineOrigin(hwnd, e, dc, shown);
    size_t start = e.text.LineStart(line);
    // Cuts the selection to this line and turns it into columns. For a line at 10 with 8 bytes and
    // a selection from 5 to 14, a is 0 and b is 4. A line outside the selection gets a equal to b,
    // hence an empty middle run.
    size_t a = std::clamp(e.text.SelStart(), start, start + shown.size()) - start;
    size_t b = std::clamp(e.text.SelEnd(), start, start + shown.size()) - start;
    // With both at 0, the third run covers the whole line in normal colours.
    if (!showSel) a = b = 0;
    struct Run {
      size_t from = 0;
      size_t to = 0;
      bool selected = false;
    } runs[3] = {{0, a, false}, {a, b, true}, {b, shown.size(), false}};
    for (const Run& r : runs) {
      if (r.to <= r.from) continue;
      SetTextColor(dc, r.selected ? kHighlightText : ink);
      SetBkColor(dc, r.selected ? kHighlight : paper);
      // Transparent text lets the parent's brush show through; selected text needs its own
      // highlight behind it.
      SetBkMode(dc, r.selected ? OPAQUE : TRANSPARENT);
      TextOut(dc, x0 + Width(dc, shown, r.from), y, shown.c_str() + r.from, static_cast<int>(r.to - r.from));
    }
    (void)h;
  }
  EndPaint(hwnd, &ps);
}

LRESULT LineLengthAt(const Edit& e, WPARAM wParam) {
  const EditText& t = e.text;
  // Narrowing to 16 bits makes a wParam of 0xFFFF count as -1.
  if (static_cast<int16_t>(wParam) == -1) {
    // The bytes of the selection's lines that the selection leaves.
    int first = t.LineOf(t.SelStart()), last = t.LineOf(t.SelEnd());
    // On a single 10-byte line with bytes 3 to 7 selected, before is 3 and after is 3, so the
    // answer is 6.
    size_t before = t.SelStart() - t.LineStart(first);
    size_t after = t.LineStart(last) + t.LineLength(last) - t.SelEnd();
    return static_cast<LRESULT>(before + after);
  }
  return static_cast<LRESULT>(t.LineLength(t.LineOf(std::min<size_t>(wParam, t.Length()))));
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record must exist before the lookup below. The switch has no case for this message, so
  // DefWindowProc still receives it.
  if (message == WM_NCCREATE) {
    Edit& made = Edits().Make(hwnd);
    made.text = EditText((StyleOf(hwnd) & ES_MULTILINE) != 0);
    if (StyleOf(hwnd) & ES_PASSWORD) made.passwordChar = '*';
    if (const CREATESTRUCT* cs = win::FarPointer<const CREATESTRUCT>(lParam); cs != nullptr && cs->lpszName)
      made.text.SetText(cs->lpszName);
  }
  Edit* e = Edits().Find(hwnd);
  // Windows can send messages before WM_NCCREATE, when there is no record yet.
  if (e == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  EditText& t = e->text;
  switch (message) {
    case WM_NCDESTROY:
      // Both e and t dangle after this, so only the message's own arguments are passed on.
      Edits().Drop(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      const MSG* m = win::FarPointer<const MSG>(lParam);
      // Return is claimed only by a multi-line edit with ES_WANTRETURN or with Ctrl held;
      // otherwise the dialog keeps it for its default button.
      if (m != nullptr && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && IsMulti(hwnd) &&
          ((StyleOf(hwnd) & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETTEXT: {
      const char* text = win::FarPointer<const char>(lParam);
      // Null counts as empty text. Text set by the program is not a user's change, so the modified
      // flag is cleared along with the scroll position.
      t.SetText(text != nullptr ? text : "");
      e->modified = false;
      e->xOffset = 0;
      e->topLine = 0;
      SyncWindowText(hwnd, *e);
      ShowCaretAt(hwnd, *e);
      InvalidateRect(hwnd, nullptr, FALSE);
      if (!IsMulti(hwnd)) {
        Notify(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = win::FarPointer<char>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the NUL too: a 5-byte buffer receives "edit" from "edited" and the answer is
      // 4. The zero test above keeps the subtraction from wrapping.
      size_t n = std::min<size_t>(t.Length(), wParam - 1u);
      std::memcpy(buffer, t.Text().data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(t.Length());
    case WM_SETFONT:
      e->font = wParam;
      // Line breaks depend on character widths, so a new font means wrapping again.
      UpdateWrap(hwnd, *e);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return e->font;
    case WM_SETFOCUS: {
      e->focused = true;
      ControlDC dc(hwnd, e->font);
      // A new caret starts hidden, so it is put in place before ShowCaret makes it visible.
      CreateCaret(hwnd, 0, 1, LineHeight(dc.Get()));
      ShowCaretAt(hwnd, *e);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      win::dlg::FocusMoved(hwnd);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      e->focused = false;
      // Losing the focus in the middle of a drag must also give up the capture, or later moves
      // would keep selecting.
      if (e->tracking) {
        e->tracking = false;
        ReleaseCapture();
      }
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SIZE:
      UpdateWrap(hwnd, *e);
      ShowCaretAt(hwnd, *e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *e);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, *e, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, *e, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs other windows' handlers, which may destroy this window or move the focus on;
      // e is not touched until both are ruled out.
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      size_t pos = HitTest(hwnd, *e, MAKEPOINT(lParam));
      if (message == WM_LBUTTONDBLCLK) {
        // Widens the click to a word bounded by spaces and line breaks. In "one two" a double
        // click at 5 selects 4 to 7. Stopping after '\n' on the left and before '\r' on the right
        // leaves the break out.
        size_t from = pos, to = pos;
        const std::string& s = t.Text();
        while (from > 0 && s[from - 1] != ' ' && s[from - 1] != '\n') --from;
        while (to < s.size() && s[to] != ' ' && s[to] != '\r') ++to;
        t.Select(from, to);
        ShowCaretAt(hwnd, *e);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      }
      MoveCaret(hwnd, *e, pos, (wParam & MK_SHIFT) != 0);
      // Capture keeps the moves and the release coming here when the pointer leaves the control.
      SetCapture(hwnd);
      e->tracking = true;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->tracking) MoveCaret(hwnd, *e, HitTest(hwnd, *e, MAKEPOINT(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        e->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CUT:
      if (!ReadOnly(hwnd)) {
        Copy(hwnd, *e);
        if (t.HasSelection()) Replace(hwnd, *e, "");
      }
      return 0;
    case WM_COPY:
      Copy(hwnd, *e);
      return 0;
    case WM_PASTE:
      if (!ReadOnly(hwnd)) Paste(hwnd, *e);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd) && t.HasSelection()) Replace(hwnd, *e, "");
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!t.Undo()) return FALSE;
      // Undoing counts as a change too, even if it brings back the text that was there before.
      e->modified = true;
      SyncWindowText(hwnd, *e);
      ShowCaretAt(hwnd, *e);
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, EN_UPDATE);
      if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
      return TRUE;
    case EM_CANUNDO:
      return t.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      t.EmptyUndo();
      return 0;
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(t.SelStart()), static_cast<WORD>(t.SelEnd()));
    case EM_SETSEL: {
      WORD start = LOWORD(static_cast<DWORD>(lParam)), end = HIWORD(static_cast<DWORD>(lParam));
      if (start == 0xFFFF) t.Select(t.Caret(), t.Caret());  // no selection, the caret stays
      else t.Select(start, end);
      ShowCaretAt(hwnd, *e);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case EM_REPLACESEL: {
      const char* text = win::FarPointer<const char>(lParam);
      Replace(hwnd, *e, text != nullptr ? text : "");
      return 0;
    }
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return t.LineCount();
    case EM_LINEINDEX: {
      // -1 asks for the line holding the caret.
      int line = static_cast<int16_t>(wParam) == -1 ? t.LineOf(t.Caret()) : static_cast<int>(wParam);
      size_t start = t.LineStart(line);
      return start == EditText::npos ? -1 : static_cast<LRESULT>(start);
    }
    case EM_LINELENGTH:
      return LineLengthAt(*e, wParam);
    case EM_LINEFROMCHAR:
      return t.LineOf(static_cast<int16_t>(wParam) == -1 ? t.SelStart() : std::min<size_t>(wParam, t.Length()));
    case EM_GETLINE: {
      // The buffer's first word holds its size; the line is copied without a NUL.
      BYTE* buffer = win::FarPointer<BYTE>(lParam);
      int line = IsMulti(hwnd) ? static_cast<int>(wParam) : 0;
      if (buffer == nullptr || t.LineStart(line) == EditText::npos) return 0;
      // The size is stored low byte first, so bytes 80 and 0 mean room for 80. It has to be read
      // before the copy overwrites it.
      size_t room = static_cast<size_t>(buffer[0] | (buffer[1] << 8));
      size_t n = std::min(room, t.LineLength(line));
      std::memcpy(buffer, t.Text().data() + t.LineStart(line), n);
      return static_cast<LRESULT>(n);
    }
    case EM_LIMITTEXT:
      // 0 stands for the largest 16-bit count, 65535. Only the limit is stored here; text already
      // present is left as it is.
      t.limit = wParam == 0 ? 0xFFFF : wParam;
      return 0;
    case EM_SETREADONLY:
      // The style bit is the only place this state lives, and ReadOnly reads it from there.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? StyleOf(hwnd) | ES_READONLY : StyleOf(hwnd) & ~ES_READONLY));
      return TRUE;
    case EM_SETPASSWORDCHAR:
      e->passwordChar = static_cast<char>(wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<BYTE>(e->passwordChar);
    case EM_GETFIRSTVISIBLELINE:
      return IsMulti(hwnd) ? e->topLine : 0;
    case EM_LINESCROLL:
      if (IsMulti(hwnd)) {
        // The low word is a signed line count, so 0xFFFF scrolls back by one. The clamp keeps
        // topLine on an existing line, and the caret's text position does not change.
        e->topLine = std::clamp(e->topLine + static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), 0,
                                t.LineCount() - 1);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return TRUE;
    case EM_GETRECT: {
      RECT* r = win::FarPointer<RECT>(lParam);
      if (r != nullptr) {
        GetClientRect(hwnd, r);
        // Takes off the same side margins that LineOrigin and UpdateWrap use.
        r->left += kMargin;
        r->right -= kMargin;
      }
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
