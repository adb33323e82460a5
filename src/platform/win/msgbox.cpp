// The message box of the desktop program: a modal top-level window of ours,
// drawn with our GDI inside the program's screen, with its own message loop
// that offers each message to the message-filter hook (MSGF_DIALOGBOX).
#include "platform/win/msgbox.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Shows a message box and holds the caller in a nested message loop until an answer is stored.
// RunModalBox keeps the state in a local Box and attaches it to the window. BoxProc finds it there
// and writes the chosen button's id into it, and the loop checks that value after each dispatched
// message. Painting and hit testing both take button positions from ButtonRect, so they agree. The
// owner's top-level window is disabled while the box runs.
constexpr char kBoxClass[] = "CorvaneMessageBox";
constexpr int kMargin = 16;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;

// Lives on RunModalBox's stack while the window holds a bare pointer to it, so it must be detached
// before that function returns. An answer of 0 means still undecided, so no button may have the id
// 0.
struct Box {
  std::vector<std::string> lines{};
  std::vector<int> buttons{};
  int focus = 0;   // index of the default (focused) button
  int escape = 0;  // the answer of Esc and the close box, 0 = none
  int answer = 0;
  int lineHeight = 16;
};

// BoxProc also uses the first letter as the button's key. Labels that appear together in one set
// from ButtonsOf must therefore start with different letters.
const char* Label(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

// The order is both the left-to-right layout and the index used by focus. The result is never
// empty, which the focus lookup and the modulo in BoxProc rely on.
std::vector<int> ButtonsOf(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

RECT ButtonRect(HWND hwnd, const Box& box, size_t i) {
  RECT c;
  GetClientRect(hwnd, &c);
  int n = static_cast<int>(box.buttons.size());
  int total = n * kButtonWidth + (n - 1) * kButtonGap;
  // Centres the whole row. With three buttons in a client width of 276, total is 244, so the
  // buttons start at 16, 100 and 184.
  int left = (c.right - total) / 2 + static_cast<int>(i) * (kButtonWidth + kButtonGap);
  int top = c.bottom - kMargin - kButtonHeight;
  return RECT{left, top, left + kButtonWidth, top + kButtonHeight};
}

void PaintBox(HWND hwnd, Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  HBRUSH face = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  // The class is registered without setting a background brush, so the whole client area is filled
  // here on each paint.
  FillRect(dc, &c, face);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  int y = kMargin;
  for (const std::string& line : box.lines) {
    TextOut(dc, kMargin, y, line.c_str(), static_cast<int>(line.size()));
    y += box.lineHeight;
  }
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    RECT r = ButtonRect(hwnd, box, i);
    FrameRect(dc, &r, black);
    // A second frame one pixel further in makes the default button's border two pixels thick.
    if (static_cast<int>(i) == box.focus) {
      RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      FrameRect(dc, &inner, black);
    }
    const char* label = Label(box.buttons[i]);
    int len = static_cast<int>(std::char_traits<char>::length(label));
    DWORD extent = GetTextExtent(dc, label, len);
    TextOut(dc, (r.left + r.right - LOWORD(extent)) / 2, (r.top + r.bottom - HIWORD(extent)) / 2, label, len);
  }
  DeleteObject(face);
  EndPaint(hwnd, &ps);
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = static_cast<Box*>(win::GetWindowObject(hwnd));
  // No Box is attached until CreateWindow has returned, nor during DestroyWindow, so messages in
  // those phases get default handling.
  if (box == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintBox(hwnd, *box);
      return 0;
    case WM_KEYDOWN: {
      int n = static_cast<int>(box->buttons.size());
      // Storing the answer is enough: the loop in RunModalBox sees it once this dispatch returns
      // and destroys the window itself.
      if (wParam == VK_RETURN || wParam == VK_SPACE) box->answer = box->buttons[static_cast<size_t>(box->focus)];
      else if (wParam == VK_ESCAPE && box->escape != 0) box->answer = box->escape;
      else if (wParam == VK_TAB || wParam == VK_RIGHT) box->focus = (box->focus + 1) % n;
      else if (wParam == VK_LEFT) box->focus = (box->focus + n - 1) % n;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      // A button's first letter answers it.
      int ch = std::toupper(static_cast<unsigned char>(wParam));
      for (int id : box->buttons)
        if (std::toupper(static_cast<unsigned char>(Label(id)[0])) == ch) box->answer = id;
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT p = MAKEPOINT(lParam);
      for (size_t i = 0; i < box->buttons.size(); ++i) {
        RECT r = ButtonRect(hwnd, *box, i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) box->answer = box->buttons[i];
      }
      return 0;
    }
    // Not passed on to DefWindowProc, so closing only records an answer. A Yes/No box has no
    // escape answer and stays open.
    case WM_CLOSE:
      if (box->escape != 0) box->answer = box->escape;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  // Starting with one line gives empty text a line of its own. "A\r\nB" becomes "A" and "B".
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  }
  return lines;
}

}  // namespace

namespace win {

int RunModalBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  WNDCLASS wc;
  wc.lpszClassName = kBoxClass;
  wc.lpfnWndProc = BoxProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(&wc);  // once; later calls find it registered

  Box box;
  box.lines = SplitLines(text);
  box.buttons = ButtonsOf(flags);
  // A default button beyond the end of the set is ignored and the first one keeps the focus.
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON2 && box.buttons.size() > 1) box.focus = 1;
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON3 && box.buttons.size() > 2) box.focus = 2;
  for (int id : box.buttons)
    if (id == IDCANCEL) box.escape = IDCANCEL;
  // A lone OK button also answers Esc and the close box.
  if (box.buttons.size() == 1) box.escape = box.buttons[0];

  HDC screen = GetDC(0);
  // Must be the font PaintBox selects, or the measured width would not fit the drawn text.
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(screen, &tm);
  box.lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
  int textWidth = 0;
  for (const std::string& line : box.lines)
    textWidth = std::max(textWidth, static_cast<int>(LOWORD(GetTextExtent(screen, line.c_str(), static_cast<int>(line.size())))));
  ReleaseDC(0, screen);

  int n = static_cast<int>(box.buttons.size());
  int clientWidth = std::max({textWidth + 2 * kMargin, n * kButtonWidth + (n - 1) * kButtonGap + 2 * kMargin, 200});
  // Two lines of height 16 give 16 + 32 + 16 + 24 + 16 = 104. ButtonRect counts up from the bottom
  // and relies on this sum to stay clear of the text.
  int clientHeight = kMargin + static_cast<int>(box.lines.size()) * box.lineHeight + kMargin + kButtonHeight + kMargin;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&r, style, FALSE);
  int width = r.right - r.left, height = r.bottom - r.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

  HWND ownerTop = TopLevelOf(owner);
  HWND previousActive = GetActiveWindow();
  // Remembered so that an owner already disabled by someone else is not enabled when this box
  // ends.
  bool ownerWasEnabled = ownerTop != 0 && IsWindowEnabled(ownerTop);
  if (ownerWasEnabled) EnableWindow(ownerTop, FALSE);
  HWND hwnd = CreateWindow(kBoxClass, caption.c_str(), style, x, y, width, height, ownerTop, 0, 0, nullptr);
  if (hwnd == 0) {
    if (ownerWasEnabled) EnableWindow(ownerTop, TRUE);
    return 0;
  }
  SetWindowObject(hwnd, &box);
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(hwnd);

  while (box.answer == 0 && IsWindow(hwnd)) {
    MSG m;
    if (!GetMessage(&m, 0, 0, 0)) {
      // GetMessage has consumed the quit, so it is posted again for the outer loop. The answer
      // stays 0.
      PostQuitMessage(static_cast<int>(m.wParam));  // the program's own loop ends after the box
      break;
    }
    if (CallMsgFilter(&m, MSGF_DIALOGBOX)) continue;
    // The box has the keyboard while it runs.
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) m.hwnd = hwnd;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  int answer = box.answer;
  // Enabled before the box is destroyed, so that the owner can take the activation back.
  if (ownerWasEnabled) EnableWindow(ownerTop, TRUE);
  if (IsWindow(hwnd)) {
    // Detached first, so that messages sent during destruction no longer reach the Box.
    SetWindowObject(hwnd, nullptr);
    DestroyWindow(hwnd);
  }
  if (IsWindow(previousActive)) SetActiveWindow(previousActive);
  return answer;
}

}  // namespace win
