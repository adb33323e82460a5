/*
 * Keeps an in-process clipboard in one static record shared by the functions below. A caller opens
 * it, empties it if it wants to become owner, sets or gets blocks and closes it; those steps fail
 * while it is not open. The map owns its blocks and frees them when they are replaced, emptied or
 * reset. Setting CF_TEXT also pushes the text to the presenter, and text queries first pull in
 * what another program has put there.
 */
#include "platform/win/gdi_clipboard.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/present/presenter.h"
#include "platform/render/codepage.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"

namespace {

struct Clipboard {
  bool open = false;
  HWND openedBy = 0;
  HWND owner = 0;
  HWND viewer = 0;
  bool changed = false;            // since it was opened
  std::map<UINT, HGLOBAL> data{};
  std::string pushedUtf8{};          // what we last gave the system clipboard
  int codePage = 1252;
};

Clipboard& Board() {
  static Clipboard board;
  return board;
}

void FreeAll() {
  for (auto& [format, block] : Board().data) GlobalFree(block);
  Board().data.clear();
}

// The bytes of a text block up to its NUL or its end.
std::string TextOf(HGLOBAL block) {
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return {};
  std::string text(p, strnlen(p, GlobalSize(block)));
  GlobalUnlock(block);
  return text;
}

HGLOBAL BlockOf(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
  }
  return block;
}

// Text another program put on the system clipboard replaces ours.
void TakeSystemText() {
  Clipboard& b = Board();
  const std::string utf8 = present::Active().ClipboardText();
  // Equal text means the system still holds what we pushed or already took, so the block, the
  // owner and handles given out earlier stay as they are.
  if (utf8.empty() || utf8 == b.pushedUtf8) return;
  // Foreign text replaces every format, not only CF_TEXT, and leaves no window as owner.
  FreeAll();
  b.owner = 0;
  b.pushedUtf8 = utf8;
  if (HGLOBAL block = BlockOf(render::FromUtf8(b.codePage, utf8))) b.data[CF_TEXT] = block;
}

void Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND viewer = Board().viewer;
  if (viewer && IsWindow(viewer)) SendMessage(viewer, message, wParam, lParam);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& b = Board();
  if (b.open) return FALSE;
  b.open = true;
  b.openedBy = owner;
  b.changed = false;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& b = Board();
  if (!b.open) return FALSE;
  // The state is closed before the viewer is told, so its handler can open the clipboard itself.
  b.open = false;
  b.openedBy = 0;
  if (b.changed) {
    b.changed = false;
    Notify(WM_DRAWCLIPBOARD, 0, 0);
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& b = Board();
  if (!b.open) return FALSE;
  const HWND previous = b.owner;
  FreeAll();
  b.owner = b.openedBy;
  b.changed = true;
  // Sent last, when the old blocks are gone and the new owner is in place.
  if (previous && previous != b.owner && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& b = Board();
  if (!b.open || format == 0 || GlobalSize(data) == 0) return 0;
  auto it = b.data.find(format);
  // Setting the same handle again must not free the block that is about to be stored.
  if (it != b.data.end() && it->second != data) GlobalFree(it->second);
  b.data[format] = data;
  b.changed = true;
  if (format == CF_TEXT) {
    // Remembered before the push, so that TakeSystemText knows this text as ours and keeps the
    // original bytes.
    b.pushedUtf8 = render::ToUtf8(b.codePage, TextOf(data));
    present::Active().SetClipboardText(b.pushedUtf8);
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& b = Board();
  if (!b.open) return 0;
  if (format == CF_TEXT) TakeSystemText();
  auto it = b.data.find(format);
  return it == b.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format == CF_TEXT) TakeSystemText();
  return Board().data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
  TakeSystemText();
  return static_cast<int>(Board().data.size());
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& b = Board();
  if (!b.open) return 0;
  // The map is sorted, so formats come in numeric order: with 1 and 7 stored, 0 gives 1, 1 gives 7
  // and 7 gives 0.
  auto it = b.data.upper_bound(format);
  return it == b.data.end() ? 0 : it->first;
}

HWND GetClipboardOwner() { return Board().owner; }
HWND GetOpenClipboardWindow() { return Board().open ? Board().openedBy : 0; }

HWND SetClipboardViewer(HWND hwnd) {
  Clipboard& b = Board();
  if (!IsWindow(hwnd)) return 0;
  const HWND next = b.viewer;
  b.viewer = hwnd;
  Notify(WM_DRAWCLIPBOARD, 0, 0);
  return next;
}

HWND GetClipboardViewer() { return Board().viewer; }

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  Clipboard& b = Board();
  if (remove == 0) return FALSE;
  if (b.viewer == remove) {
    b.viewer = next;
    return TRUE;
  }
  if (!b.viewer || !IsWindow(b.viewer)) return FALSE;
  return SendMessage(b.viewer, WM_CHANGECBCHAIN, remove, MAKELONG(next, 0)) != 0 ? TRUE : FALSE;
}

namespace gdi {

void SetClipboardCodePage(int codePage) { Board().codePage = codePage; }
int ClipboardCodePage() { return Board().codePage; }

void ResetClipboard() {
  FreeAll();
  // The blocks must be freed first, since assigning a fresh record only forgets their handles.
  Board() = Clipboard{};
}

}  // namespace gdi
