// The clipboard: data blocks, the viewer chain and its messages, and text
// exchanged with the presenter's system clipboard per code page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/present/headless.h"
#include "platform/win/gdi_clipboard.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"

namespace {

HGLOBAL Block(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
  char* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, bytes.c_str(), bytes.size() + 1);
  GlobalUnlock(h);
  return h;
}

std::string Bytes(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? std::string(p, strnlen(p, GlobalSize(h))) : "";
  GlobalUnlock(h);
  return s;
}

bool PutText(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_TEXT, Block(text)) != 0;
  CloseClipboard();
  return ok;
}

std::string TakeText() {
  OpenClipboard(0);
  std::string s = Bytes(GetClipboardData(CF_TEXT));
  CloseClipboard();
  return s;
}

class Clip : public ::testing::Test {
 protected:
  void SetUp() override {
    present::SetActive(&screen_);
    gdi::ResetClipboard();
    Instance() = this;
  }
  void TearDown() override {
    gdi::ResetClipboard();
    for (HWND w : windows_) DestroyWindow(w);
    Instance() = nullptr;
    present::SetActive(nullptr);
  }
  // A viewer window that keeps its next viewer and passes the chain's messages on.
  HWND Viewer(const std::string& name) {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpszClassName = "GdiClipViewer";
      wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return Instance() ? Instance()->ViewerProc(h, m, w, l) : DefWindowProc(h, m, w, l);
      };
      registered = RegisterClass(&wc) != 0;
    }
    HWND w = CreateWindow("GdiClipViewer", name.c_str(), WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    names_[w] = name;
    windows_.push_back(w);
    next_[w] = SetClipboardViewer(w);
    return w;
  }
  static Clip*& Instance() {
    static Clip* current = nullptr;
    return current;
  }
  LRESULT ViewerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DRAWCLIPBOARD) {
      log_.push_back(names_[h] + ":draw");
      if (next_[h]) SendMessage(next_[h], m, w, l);
      return 0;
    }
    if (m == WM_CHANGECBCHAIN) {
      log_.push_back(names_[h] + ":change");
      if (w == next_[h]) next_[h] = LOWORD(static_cast<DWORD>(l));
      else if (next_[h]) SendMessage(next_[h], m, w, l);
      return 0;
    }
    if (m == WM_DESTROYCLIPBOARD) log_.push_back(names_[h] + ":destroyclipboard");
    return DefWindowProc(h, m, w, l);
  }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  present::HeadlessPresenter screen_{64, 48};
  std::vector<HWND> windows_;
  std::map<HWND, std::string> names_;
  std::map<HWND, HWND> next_;
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(Clip, TheViewerChainHearsEveryChange) {
  HWND a = Viewer("a");
  EXPECT_EQ(next_[a], 0);
  EXPECT_EQ(TakeLog(), (Log{"a:draw"}));
  HWND b = Viewer("b");
  EXPECT_EQ(next_[b], a);
  EXPECT_EQ(GetClipboardViewer(), b);
  // The new viewer hears at once, before it knows its next one.
  EXPECT_EQ(TakeLog(), (Log{"b:draw"}));

  ASSERT_TRUE(PutText(a, "eins"));
  EXPECT_EQ(TakeLog(), (Log{"b:draw", "a:draw"}));
  EXPECT_EQ(GetClipboardOwner(), a);
  OpenClipboard(b);  // looking changes nothing
  CloseClipboard();
  EXPECT_EQ(TakeLog(), Log{});
  ASSERT_TRUE(PutText(b, "zwei"));  // a new owner: the old one hears its data go
  EXPECT_EQ(TakeLog(), (Log{"a:destroyclipboard", "b:draw", "a:draw"}));

  // a leaves: b, first in the chain, is told and skips it from now on.
  ChangeClipboardChain(a, next_[a]);
  EXPECT_EQ(TakeLog(), (Log{"b:change"}));
  EXPECT_EQ(next_[b], 0);
  PutText(b, "drei");
  EXPECT_EQ(TakeLog(), (Log{"b:draw"}));
  // b, the first viewer, leaves: no one is told.
  EXPECT_TRUE(ChangeClipboardChain(b, next_[b]));
  EXPECT_EQ(GetClipboardViewer(), 0);
  PutText(b, "vier");
  EXPECT_EQ(TakeLog(), Log{});
  EXPECT_EQ(SetClipboardViewer(0x7777), 0);  // no such window
}

TEST_F(Clip, EveryByteButNulRoundTripsAndBlocksAreOwned) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_TRUE(PutText(0, all));
  EXPECT_EQ(TakeText(), all);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

  // Closed, nothing is given or taken; the block stays the caller's.
  HGLOBAL mine = Block("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, mine), 0);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
  EXPECT_EQ(GlobalSize(mine), 2u);
  // A second open fails until the first is closed.
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0));
  HGLOBAL held = GetClipboardData(CF_TEXT);
  EXPECT_EQ(SetClipboardData(CF_TEXT, mine), mine);  // replaces and frees the old block
  EXPECT_EQ(GlobalSize(held), 0u);
  EXPECT_EQ(SetClipboardData(CF_OEMTEXT, 0x7777), 0);  // not a block
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0);
  EmptyClipboard();
  EXPECT_EQ(GlobalSize(mine), 0u);
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
  EXPECT_FALSE(CloseClipboard());
}

TEST_F(Clip, TextMeetsTheSystemClipboardInItsCodePage) {
  ASSERT_TRUE(PutText(0, "\xC4pfel \x80 5"));
  EXPECT_EQ(screen_.ClipboardText(), "\u00C4pfel \u20AC 5");
  EXPECT_EQ(TakeText(), "\xC4pfel \x80 5");  // ours again, not a round trip through UTF-8

  // Another program puts text on the system clipboard.
  screen_.SetClipboardText("Gr\u00FC\u00DFe \u4E2D");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(TakeText(), "Gr\xFC\xDF" "e ?");
  EXPECT_EQ(GetClipboardOwner(), 0);

  gdi::SetClipboardCodePage(1251);
  PutText(0, "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(screen_.ClipboardText(), "\u041F\u0440\u0438\u0432\u0435\u0442");
  screen_.SetClipboardText("\u0414\u0430");
  EXPECT_EQ(TakeText(), "\xC4\xE0");
}

}  // namespace
