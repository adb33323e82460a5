// What the standard controls share: their colours and 3-D drawing, text
// with mnemonics, notifications to the parent, measuring in the control's
// font, and per-window state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/dlg_constants.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace win::detail {
struct ScrollBar;
}

namespace win::ctl {

// Our 3-D look: a grey face lit from the top left.
inline constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kDark = RGB(0x00, 0x00, 0x00);
inline constexpr COLORREF kWindow = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kText = RGB(0x00, 0x00, 0x00);
inline constexpr COLORREF kGrayText = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kHighlight = RGB(0x00, 0x00, 0x80);
inline constexpr COLORREF kHighlightText = RGB(0xFF, 0xFF, 0xFF);

// Per-window state of one control class, made at WM_NCCREATE and dropped at
// WM_NCDESTROY (a handle made anew gets fresh state).
template <class T>
class StateTable {
 public:
  T* Find(HWND hwnd) {
    auto it = m_States.find(hwnd);
    return it == m_States.end() ? nullptr : it->second.get();
  }
  T& Make(HWND hwnd) {
    auto& slot = m_States[hwnd];
    slot = std::make_unique<T>();
    return *slot;
  }
  void Drop(HWND hwnd) { m_States.erase(hwnd); }

 private:
  std::map<HWND, std::unique_ptr<T>> m_States{};
};

// WM_COMMAND to the parent: wParam the id, lParam MAKELONG(control, code).
void Notify(HWND control, WORD code);

// Fills the background the parent chooses through WM_CTLCOLOR (its brush,
// text and background colours set in dc); without an answer the face, or
// the window colour for edits.
void PrepareColours(HWND control, HDC dc, WORD kind, const RECT& area, bool fill);

void FillSolid(HDC dc, const RECT& r, COLORREF colour);
// A one-pixel bevel: topLeft on the top and left edges, bottomRight on the others.
void Bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// Dotted rectangle of the keyboard focus.
void FocusFrame(HDC dc, const RECT& r);

// The whole window text of a control.
std::string TextOf(HWND hwnd);

// Text without its '&' marks ("&&" stays one '&') and the index of the
// mnemonic in the result (-1: none).
std::string StripMnemonic(std::string_view text, int* mnemonicIndex);
// Draws one line at (x, y) with the mnemonic underlined; returns its width.
int DrawLabel(HDC dc, int x, int y, std::string_view text, bool prefix);
int LabelWidth(HDC dc, std::string_view text, bool prefix);
int LineHeight(HDC dc);

// The messages a control that paints all of itself answers alike (static
// and button): its font, a repaint on a new text or enabled state, no
// background erase. TRUE when `message` was one of them, with its answer
// in *result.
BOOL LabelMessage(HWND hwnd, HFONT* font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// A DC of the control with its font selected; released on destruction.
class ControlDC {
 public:
  ControlDC(HWND hwnd, HFONT font);
  ~ControlDC();
  ControlDC(const ControlDC&) = delete;
  ControlDC& operator=(const ControlDC&) = delete;
  HDC Get() const { return h_Dc; }

 private:
  HWND h_Wnd = 0;
  HDC h_Dc = 0;
};

// LB_DIR / CB_DIR: adds the names the path and kinds give to the list with
// `addMessage` (LB_ADDSTRING or CB_ADDSTRING). Answers the index of the last
// name added; `error` when the directory cannot be read or nothing was added.
LRESULT AddDirectoryNames(HWND control, UINT addMessage, UINT kinds, const char* path, LRESULT error);

// The window procedures of the standard classes.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabStripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The range and thumb position of a scroll bar control (SB_CTL); null for
// any other window.
win::detail::ScrollBar* ScrollBarRecord(HWND hwnd);
// A list box whose notifications go to `target` (a combo box) instead of its parent.
void SetListNotifyTarget(HWND list, HWND target);

// What a click or the space bar does to a button: auto check boxes and auto
// radio buttons change their state, then BN_CLICKED goes to the parent.
void ClickButton(HWND button);
// The button's type (BS_TYPEMASK part of its style), -1 for other windows.
int ButtonType(HWND hwnd);

}  // namespace win::ctl
