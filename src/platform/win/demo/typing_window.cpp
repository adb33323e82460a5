/*
 * Shows typed characters in a child pad that fills a frame window. CreateTypingFrame registers
 * both classes and makes the frame, whose WM_CREATE makes the pad; the pad's own WM_CREATE
 * allocates the Pad record and attaches it to the window. WM_CHAR changes the text and invalidates
 * the window, and WM_PAINT draws from the record. The caret is made when the pad gains the focus
 * and destroyed when it loses it, so the frame passes its own focus on to the pad. TypedIn reads
 * the same record from outside.
 */
#include "platform/win/demo/typing_window.h"

#include "platform/win/gdi.h"
#include "platform/win/script.h"

namespace win_demo {

namespace {

constexpr char kFrameClass[] = "DemoFrame";
constexpr char kPadClass[] = "DemoTypingPad";
constexpr int kMargin = 6;

// Owned by the pad window from WM_CREATE to WM_DESTROY. typed.lines holds at least one string
// throughout, which lines.back() relies on.
struct Pad {
  Typed typed{};
  HFONT font = 0;
  int lineHeight = 16;
};

Pad* PadOf(HWND pad) { return static_cast<Pad*>(win::GetWindowObject(pad)); }

// Measures with the pad's font on a window DC.
int TextWidth(HWND hwnd, const Pad& pad, const std::string& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, pad.font);
  int width = LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return width;
}

void PlaceCaret(HWND hwnd, const Pad& pad) {
  const std::string& last = pad.typed.lines.back();
  int row = static_cast<int>(pad.typed.lines.size()) - 1;
  // With lineHeight 18 and three lines, row is 2 and the caret's top is 6 + 2 * 18 = 42, the y at
  // which PaintPad draws that line.
  SetCaretPos(kMargin + TextWidth(hwnd, pad, last), kMargin + row * pad.lineHeight);
}

void TakeChar(HWND hwnd, Pad& pad, BYTE ch) {
  ++pad.typed.charsSeen;
  std::vector<std::string>& lines = pad.typed.lines;
  if (ch == '\r') {
    lines.emplace_back();
  } else if (ch == '\b') {
    // Backspace on an empty line removes the line, so typing goes on at the end of the one before;
    // the sole remaining line is kept.
    if (!lines.back().empty()) lines.back().pop_back();
    else if (lines.size() > 1) lines.pop_back();
  } else if (ch >= 0x20) {
    lines.back() += static_cast<char>(ch);
  } else {
    return;  // other control characters show nothing
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // The caret is shared between windows, so it is moved only while this pad owns it.
  if (win::GetCaretInfo().owner == hwnd) PlaceCaret(hwnd, pad);
}

void PaintPad(HWND hwnd, const Pad& pad) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectObject(dc, pad.font);
  SetBkMode(dc, TRANSPARENT);
  int y = kMargin;
  for (const std::string& line : pad.typed.lines) {
    TextOut(dc, kMargin, y, line.data(), static_cast<int>(line.size()));
    y += pad.lineHeight;
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT PadProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Pad* pad = PadOf(hwnd);
  switch (message) {
    case WM_CREATE: {
      pad = new Pad;
      // A negative height asks for a character height, not a cell height, so the line spacing has
      // to be measured from tmHeight below.
      pad->font = CreateFont(-15, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
      HDC dc = GetDC(hwnd);
      HGDIOBJ old = SelectObject(dc, pad->font);
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      pad->lineHeight = tm.tmHeight;
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      win::SetWindowObject(hwnd, pad);
      return 0;
    }
    case WM_CHAR:
      if (pad != nullptr) TakeChar(hwnd, *pad, static_cast<BYTE>(wParam));
      return 0;
    case WM_PAINT:
      if (pad != nullptr) PaintPad(hwnd, *pad);
      return 0;
    case WM_SETFOCUS:
      if (pad == nullptr) return 0;
      // The caret must exist before it can be placed, and it starts hidden until ShowCaret.
      CreateCaret(hwnd, 0, 2, pad->lineHeight);
      PlaceCaret(hwnd, *pad);
      ShowCaret(hwnd);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_DESTROY:
      if (pad != nullptr) {
        DeleteObject(pad->font);
        delete pad;
        // Cleared so that a message arriving after the delete finds no record and is skipped.
        win::SetWindowObject(hwnd, nullptr);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HWND PadOfFrame(HWND frame) { return GetWindow(frame, GW_CHILD); }

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT r;
      GetClientRect(hwnd, &r);
      CreateWindow(kPadClass, "", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom, hwnd, 0, 0, nullptr);
      return 0;
    }
    case WM_SIZE:
      if (HWND pad = PadOfFrame(hwnd)) MoveWindow(pad, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (HWND pad = PadOfFrame(hwnd)) SetFocus(pad);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateTypingFrame(const char* title) {
  WNDCLASS frame;
  frame.lpszClassName = kFrameClass;
  frame.lpfnWndProc = FrameProc;
  frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  WNDCLASS pad;
  pad.lpszClassName = kPadClass;
  pad.lpfnWndProc = PadProc;
  pad.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClass(&frame);  // a second frame finds them registered
  RegisterClass(&pad);
  HWND hwnd = CreateWindow(kFrameClass, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, 0, 0, 0, nullptr);
  if (hwnd == 0) return 0;
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  SetFocus(PadOfFrame(hwnd));
  UpdateWindow(hwnd);
  return hwnd;
}

// The result points into the pad's own record: it follows further typing and dangles once the pad
// is destroyed.
const Typed* TypedIn(HWND frame) {
  if (!IsWindow(frame)) return nullptr;
  const Pad* pad = PadOf(PadOfFrame(frame));
  return pad != nullptr ? &pad->typed : nullptr;
}

}  // namespace win_demo
