// What one small window looks like on the headless screen: a frame with its
// caption, a child painting a few lines with the FreeType device in DejaVu
// Sans, and the caret after the last line. Compared with the picture kept in
// golden/ with a small tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/win/gdi.h"

namespace {

constexpr char kGoldenName[] = "window_text_caret.png";
// Room for anti-aliasing that differs between library versions.
constexpr int kChannelTolerance = 48;
// Fewer differing pixels than the caret has, so a lost caret still fails.
constexpr int kDifferingAllowed = 12;

// Lines in the bytes of code page 1252 (0xFC u-umlaut, 0xE9 e-acute).
const std::vector<std::string> kLines = {"Source: Fenster", "Target: window", "Note: M\xFC" "nchen, caf\xE9"};

class WindowGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    look = std::make_unique<screentest::HeadlessScreen>(320, 180, gdi::FontDevice::FreeType);
  }
  void TearDown() override {
    look.reset();
    win::ResetForTest();
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
};

HFONT DejaVu() { return CreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"); }

// The child: paints the lines, keeps the caret after the last one.
LRESULT NotesProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HGDIOBJ old = SelectObject(dc, DejaVu());
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      SetBkMode(dc, TRANSPARENT);
      int y = 4;
      for (const std::string& line : kLines) {
        TextOut(dc, 6, y, line.data(), static_cast<int>(line.size()));
        y += tm.tmHeight;
      }
      DeleteObject(SelectObject(dc, old));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFOCUS: {
      HDC dc = GetDC(h);
      HGDIOBJ old = SelectObject(dc, DejaVu());
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      const std::string& last = kLines.back();
      int x = 6 + LOWORD(GetTextExtent(dc, last.data(), static_cast<int>(last.size())));
      DeleteObject(SelectObject(dc, old));
      ReleaseDC(h, dc);
      CreateCaret(h, 0, 2, tm.tmHeight);
      SetCaretPos(x, 4 + tm.tmHeight * static_cast<int>(kLines.size() - 1));
      ShowCaret(h);
      return 0;
    }
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

TEST_F(WindowGolden, AFrameWithTextAndCaretLooksAsKept) {
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";

  WNDCLASS frameClass;
  frameClass.lpszClassName = "GoldenFrame";
  frameClass.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_SETFOCUS) {
      SetFocus(GetWindow(h, GW_CHILD));
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  WNDCLASS notesClass;
  notesClass.lpszClassName = "GoldenNotes";
  notesClass.lpfnWndProc = NotesProc;
  notesClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&frameClass), 0);
  ASSERT_NE(RegisterClass(&notesClass), 0);

  HWND frame = CreateWindow("GoldenFrame", "Glossary notes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 290, 150, 0,
                            0, 0, nullptr);
  ASSERT_NE(frame, 0);
  RECT client;
  GetClientRect(frame, &client);
  HWND notes = CreateWindow("GoldenNotes", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, client.right - 8,
                            client.bottom - 8, frame, 0, 0, nullptr);
  ASSERT_NE(notes, 0);
  SetFocus(notes);
  win::RunPending();
  ASSERT_EQ(GetFocus(), notes);
  ASSERT_TRUE(win::GetCaretInfo().visibleNow);

  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, kGoldenName),
                                        goldentest::Tolerance{kChannelTolerance, kDifferingAllowed}));
}

}  // namespace
