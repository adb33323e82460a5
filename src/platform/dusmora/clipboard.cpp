// Clipboard text through the window layer's clipboard (CF_TEXT blocks).
#include "platform/dusmora/clipboard.h"

#include <cstring>

#include "platform/win/gdi_clipboard.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"

BOOL ct_Clipboard::HasText() const { return IsClipboardFormatAvailable(CF_TEXT); }

ct_Clipboard::Text* ct_Clipboard::GetText(HWND window) {
  if (!OpenClipboard(window)) return nullptr;
  Text* result = nullptr;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
      // The block may be larger than its text: one of 16 bytes that starts with "abc" and a NUL
      // gives 3. Without a NUL the count stops at the block's size.
      const size_t n = strnlen(p, GlobalSize(block));
      // A longer text counts as no text; it is not cut to fit.
      if (n <= Text::kMaxLen) {
        s_Got.Assign(p, static_cast<unsigned>(n));
        result = &s_Got;
      }
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return result;
}

int ct_Clipboard::PutText(const Text* text, HWND window) {
  if (text == nullptr || !OpenClipboard(window)) return 0;
  EmptyClipboard();
  int ok = 1;
  // For an empty text the EmptyClipboard above was already the whole job, so ok stays 1.
  if (text->GetLen() > 0) {
    ok = 0;
    const DWORD size = text->GetLen() + 1;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size)) {
      if (char* p = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(p, text->GetStr(), size);
        GlobalUnlock(block);
        ok = SetClipboardData(CF_TEXT, block) != 0 ? 1 : 0;
      }
      // After a successful SetClipboardData the block belongs to the system; it is freed here only
      // when locking or handing over failed.
      if (!ok) GlobalFree(block);
    }
  }
  CloseClipboard();
  return ok;
}

// One object serves the whole program, so a later successful GetText overwrites the string an
// earlier caller got.
ct_Clipboard& GetClipboard() {
  static ct_Clipboard clipboard;
  return clipboard;
}

void ct_ClipChain::Join(HWND window) {
  Leave();
  if (!IsWindow(window)) return;
  h_Wnd = window;
  h_Next = 0;
  // The first WM_DRAWCLIPBOARD arrives inside the call, before h_Next is
  // known: it has no one to go on to yet, which is right for a new viewer.
  h_Next = SetClipboardViewer(window);
}

void ct_ClipChain::Leave() {
  if (h_Wnd == 0) return;
  // The next viewer goes along so that the system can link the one before this window to it.
  ChangeClipboardChain(h_Wnd, h_Next);
  h_Wnd = 0;
  h_Next = 0;
}

void ct_ClipChain::DrawClipboard(WPARAM wParam, LPARAM lParam) {
  if (h_Next != 0 && IsWindow(h_Next)) SendMessage(h_Next, WM_DRAWCLIPBOARD, wParam, lParam);
}

void ct_ClipChain::ChangeChain(WPARAM wParam, LPARAM lParam) {
  const HWND leaving = static_cast<HWND>(wParam);
  // With the chain this window, B, C: when B leaves, h_Next becomes C and the message stops here.
  if (leaving == h_Next) {
    h_Next = static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam)));
  } else if (h_Next != 0 && IsWindow(h_Next)) {
    SendMessage(h_Next, WM_CHANGECBCHAIN, wParam, lParam);
  }
}
