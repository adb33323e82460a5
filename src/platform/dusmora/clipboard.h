// The clipboard as the text windows use it: text only, as bytes. Every byte
// but NUL comes back exactly as it was put (segment markers, tag bytes and
// 0x1C travel through it). ct_ClipChain keeps the frame's place in the
// clipboard-viewer chain.
#pragma once

#include "kelbrin/str.h"
#include "platform/win/types.h"

class ct_Clipboard {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  // Text is on the clipboard.
  BOOL HasText() const;
  // The clipboard's text, in a string the object keeps until the next call
  // (its size is the text's size); null when there is none or the clipboard
  // is held open by someone else.
  Text* GetText(HWND window);
  // Puts the text on the clipboard in place of all it held, owned by
  // `window`; non-zero on success. An empty text empties the clipboard.
  int PutText(const Text* text, HWND window);

 private:
  Text s_Got{};
};

ct_Clipboard& GetClipboard();

class ct_ClipChain {
 public:
  ct_ClipChain() = default;
  ~ct_ClipChain() { Leave(); }
  ct_ClipChain(const ct_ClipChain&) = delete;
  ct_ClipChain& operator=(const ct_ClipChain&) = delete;

  // The window becomes the first viewer; the viewer before it is kept as
  // the next to pass messages to. A second Join leaves first.
  void Join(HWND window);
  // Takes the window out of the chain; nothing when it never joined.
  void Leave();
  // WM_DRAWCLIPBOARD: passed on to the next viewer.
  void DrawClipboard(WPARAM wParam, LPARAM lParam);
  // WM_CHANGECBCHAIN (wParam the viewer leaving, LOWORD(lParam) the one
  // after it): when the leaving one is our next, the one after it becomes
  // our next; otherwise the message goes on down the chain.
  void ChangeChain(WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return h_Wnd; }
  HWND GetNext() const { return h_Next; }

 private:
  HWND h_Wnd = 0;
  HWND h_Next = 0;
};
