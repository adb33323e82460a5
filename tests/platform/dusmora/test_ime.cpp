// The input method object over the presenter: its position follows the
// caret in screen coordinates while it is open, and its strings arrive in
// the code page of the text's font.
#include <gtest/gtest.h>

#include <string>

#include "platform/dusmora/ime.h"
#include "platform/present/headless.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

class Ime : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    present::SetActive(&screen);
    win::AttachPresenter(1252);
    WNDCLASS wc;
    wc.lpszClassName = "ImeTarget";
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_IME_REPORT && w == IR_STRING) {
        HGLOBAL block = LOWORD(static_cast<DWORD>(l));
        got = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
        return 1;
      }
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
    window = CreateWindow("ImeTarget", "Text", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, 0, 0, 0, nullptr);
    SetFocus(window);
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    japanese = CreateFontIndirect(&lf);
  }
  void TearDown() override {
    GetIme().Open(window, 0);
    GetIme().SetFont(0);
    DeleteObject(japanese);
    win::DetachPresenter();
    present::SetActive(nullptr);
    win::ResetForTest();
  }
  std::string Commit(const std::string& utf8) {
    got.clear();
    present::Event e;
    e.kind = present::Event::Kind::ImeCommit;
    e.text = utf8;
    screen.Inject(e);
    MSG m;
    for (int i = 0; i < 20 && GetMessage(&m, 0, 0, 0); ++i) {
      DispatchMessage(&m);
      if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
      if (m.message == WM_IME_REPORT) break;
    }
    return got;
  }
  present::HeadlessPresenter screen{640, 480};
  HWND window = 0;
  HFONT japanese = 0;
  std::string got{};
};

TEST_F(Ime, OpenWithADoubleByteFontTurnsCommitsIntoItsCodePage) {
  ct_Ime& ime = GetIme();
  ime.Open(window, 1);
  ime.SetFont(japanese);
  EXPECT_TRUE(screen.ImeOpen());
  EXPECT_EQ(ime.GetCodePage(), 932);
  EXPECT_EQ(Commit("\xE6\x97\xA5\xE6\x9C\xAC"), "\x93\xFA\x96\x7B");  // two kanji, 932 bytes

  // Closed as a window does at kill focus: strings are the interface's again.
  ime.Open(window, 0);
  ime.SetFont(0);
  ime.SetPos(window, -1, -1);
  EXPECT_FALSE(screen.ImeOpen());
  EXPECT_EQ(Commit("\xC3\xA9"), "\xE9");
}

TEST_F(Ime, ThePositionFollowsTheCaretOnTheScreenWhileOpen) {
  ct_Ime& ime = GetIme();
  ime.SetPos(window, 5, 5);  // not open: the presenter is not told
  EXPECT_EQ(screen.ImeX(), 0);
  ime.Open(window, 1);
  ime.SetPos(window, 12, 32);
  EXPECT_EQ(screen.ImeX(), 112);
  EXPECT_EQ(screen.ImeY(), 82);
  ime.SetPos(window, -1, -1);  // no place: the last one stays
  EXPECT_EQ(screen.ImeX(), 112);
  EXPECT_EQ(ime.GetPos().x, -1);
}

TEST(ImeCharSets, CodePagesOfTheCharacterSets) {
  EXPECT_EQ(dusmora::CodePageOfCharSet(SHIFTJIS_CHARSET), 932);
  EXPECT_EQ(dusmora::CodePageOfCharSet(HANGEUL_CHARSET), 949);
  EXPECT_EQ(dusmora::CodePageOfCharSet(GB2312_CHARSET), 936);
  EXPECT_EQ(dusmora::CodePageOfCharSet(CHINESEBIG5_CHARSET), 950);
  EXPECT_EQ(dusmora::CodePageOfCharSet(ANSI_CHARSET), 0);
  EXPECT_EQ(dusmora::CodePageOfCharSet(OEM_CHARSET), 0);
}

}  // namespace
