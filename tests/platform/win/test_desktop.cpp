// The layer fed by a presenter: its events become messages on the real clock.
#include <SDL.h>

#include <cstdio>

#include "kelbrin/assert.h"

#include "platform/present/headless.h"
#include "platform/present/sdl.h"
#include "platform/render/surface.h"
#include "platform/win/desktop.h"
#include "platform/win/farptr.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel_global.h"
#include "sdl_events.h"
#include "win_test_support.h"

using wintest::WinTest;

namespace {

// Drives the window layer from a HeadlessPresenter: a test injects presenter events, and
// GetMessage, RunPending or a modal loop turns them into messages for the windows. The tests share
// one 640 by 480 screen and one visible frame at its top left corner. Events wait in the presenter
// until something pumps, so a test injects first and pumps afterwards.
class Desktop : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // AttachPresenter is given just the code page, so the presenter has to be made active before
    // it is called.
    present::SetActive(&screen);
    frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 400, 300});
    win::AttachPresenter(1252);
  }
  void TearDown() override {
    // Undoes SetUp in reverse. The layer is detached while the presenter is still active, and the
    // active pointer is cleared before `screen` is destroyed along with the fixture.
    win::DetachPresenter();
    present::SetActive(nullptr);
    WinTest::TearDown();
  }
  present::Event Key(present::Event::Kind kind, uint16_t vk, uint16_t scan) {
    present::Event e;
    e.kind = kind;
    e.virtualKey = vk;
    e.scanCode = scan;
    return e;
  }
  present::HeadlessPresenter screen{640, 480};
  HWND frame = 0;
};

TEST_F(Desktop, PresenterEventsArriveAsMessages) {
  using K = present::Event::Kind;
  // Five injected events give the six messages expected below, because the H key-down also yields
  // a CHAR.
  screen.Inject(Key(K::KeyDown, 'H', 0x23));
  screen.Inject(Key(K::KeyUp, 'H', 0x23));
  screen.Inject(Key(K::KeyDown, VK_LEFT, 0xE04B));
  present::Event ime;
  ime.kind = K::ImeCommit;
  ime.text = "\xC3\xA9t\xC3\xA9";  // UTF-8 in, code-page bytes out
  screen.Inject(ime);
  present::Event click;
  click.kind = K::MouseDown;
  click.button = 1;
  click.x = 50;
  click.y = 60;
  screen.Inject(click);

  std::vector<std::string> got;
  std::string imeText;
  // The low word of lParam is a global memory handle. The text is copied into a string while the
  // block is locked, since the pointer is not to be used after the unlock.
  On(frame, WM_IME_REPORT, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
    imeText = static_cast<const char*>(GlobalLock(LOWORD(static_cast<DWORD>(l))));
    GlobalUnlock(LOWORD(static_cast<DWORD>(l)));
    return 1;
  });
  MSG m;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    // Paints come whenever part of the frame is invalid, so they are not counted: --i cancels the
    // loop's ++i. ValidateRect is needed because an area left invalid would bring WM_PAINT back
    // again and again.
    if (m.message == WM_PAINT) {
      ValidateRect(m.hwnd, nullptr);
      --i;
      continue;
    }
    got.push_back(wintest::MessageName(m.message));
    // The E0 prefix of scan code 0xE04B has to survive as the extended bit of lParam.
    if (m.message == WM_KEYDOWN && m.wParam == VK_LEFT) {
      EXPECT_TRUE(m.lParam & (1 << 24));  // extended key
    }
    if (m.message == WM_LBUTTONDOWN) {
      // The click was at (50, 60) on the screen. The client area starts at (4, 24), behind a
      // border of 4 and a caption of 20, which leaves (46, 36).
      EXPECT_EQ(MAKEPOINT(m.lParam), (POINT{46, 36}));
    }
    // TranslateMessage posts the CHAR while the key-down is being handled, so it arrives ahead of
    // the KEYUP already waiting. VK_LEFT has no character and adds nothing.
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"KEYDOWN", "CHAR", "KEYUP", "KEYDOWN", "IME_REPORT", "LBUTTONDOWN"}));
  // Five UTF-8 bytes become three: each C3 A9 pair is the single byte E9 in code page 1252, and
  // the t stays as it is.
  EXPECT_EQ(imeText, "\xE9t\xE9");
}

TEST_F(Desktop, TheScreenSizeFollowsThePresenterAndAMaximisedFrameFollowsIt) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  // Changing the presenter's size and reporting it are two steps here. The layer takes up the new
  // size when RunPending delivers the Resize event.
  screen.ResizeScreen(800, 600);
  present::Event resize;
  resize.kind = present::Event::Kind::Resize;
  resize.x = 800;
  resize.y = 600;
  screen.Inject(resize);
  win::RunPending();
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT r;
  GetClientRect(frame, &r);
  // A maximised window's side borders lie outside the screen, so the client gets the full width of
  // 800. The height is 600 less the caption of 20.
  EXPECT_EQ(r, (RECT{0, 0, 800, 580}));  // below the caption
}

TEST_F(Desktop, ClosingTheDesktopWindowClosesTheFrame) {
  present::Event quit;
  quit.kind = present::Event::Kind::Quit;
  screen.Inject(quit);
  win::RunPending();
  // IsWindow is tested first in the loop, so GetMessage is not asked to wait on an empty queue
  // once the frame has gone.
  MSG m;
  while (IsWindow(frame) && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(Desktop, NothingMoreToComeFailsInsteadOfHanging) {
  // Whatever the frame's creation left waiting is handled first, so that the GetMessage below
  // finds nothing at all.
  win::RunPending();
  // Tells the fixture that the coming stall is wanted. The wait then ends with FALSE and is
  // counted once in `stalls`.
  expectStall = true;
  MSG m;
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(stalls, 1);
}

}  // namespace

namespace {

TEST_F(Desktop, UnscriptedBoxIsAModalWindowTheUserAnswers) {
  using K = present::Event::Kind;
  win::RunPending();
  std::vector<std::string> filtered;
  // The box's own modal loop shows its messages to this hook before they are handled. Returning 0
  // lets them go on to the box. Key-ups are left out of the record, which leaves one entry for Tab
  // and one for Enter.
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    const MSG* m = win::FarPointer<MSG>(l);
    if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN) filtered.push_back(wintest::MessageName(m->message));
    return 0;
  }, 0, 0);
  bool frameDisabled = false;
  // A zero wParam means the frame is being disabled. This is noted as it happens, because the
  // frame is enabled again by the time MessageBox returns.
  On(frame, WM_ENABLE, [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    if (!w) frameDisabled = true;
    return 0;
  });
  // The keys are queued before the call because MessageBox does not return until it is answered.
  // The focus starts on "Yes", Tab moves it to "No", and Enter presses that button, hence IDNO.
  screen.Inject(Key(K::KeyDown, VK_TAB, 0x0F));  // to "No"
  screen.Inject(Key(K::KeyUp, VK_TAB, 0x0F));
  screen.Inject(Key(K::KeyDown, VK_RETURN, 0x1C));
  EXPECT_EQ(MessageBox(frame, "Replace the file?\nIt was changed.", "CORVANE", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_TRUE(frameDisabled);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(filtered, (std::vector<std::string>{"KEYDOWN", "KEYDOWN"}));
  // A box answered by keys is recorded with its answer too.
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].answer, IDNO);
  UnhookWindowsHookEx(hook);
}

}  // namespace

namespace {

// The desktop presenter under SDL's dummy video driver feeding the layer.
TEST(SdlDesktop, SdlEventsArriveAsMessagesInOurLayout) {
  // This test does not use the fixture, so it resets the layer itself, here and at its end.
  win::ResetForTest();
  // SDL chooses its video driver when video starts up, so the variable has to be set before Open.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto sdl = present::SdlPresenter::Open("Corvane test", 320, 200, &error);
  // Skipping returns from the test at once, before a presenter has been made active, so there is
  // nothing to detach.
  if (!sdl) GTEST_SKIP() << "SDL cannot open a window: " << error;
  present::SetActive(sdl.get());
  win::SetScreenSize(320, 200);
  win::SetKeyboardLayout(win::LayoutId::De);
  std::vector<std::string> got;
  WNDCLASS wc;
  wc.lpszClassName = "SdlFrame";
  // Logs three kinds of message with their wParam and then passes everything to DefWindowProc, so
  // the window still behaves normally.
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_LBUTTONDOWN)
      got.push_back(wintest::MessageName(m) + " " + std::to_string(w));
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND frame = CreateWindow("SdlFrame", "Corvane", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, 0, 0, 0, nullptr);
  win::AttachPresenter(1252);
  // Empties the presenter of events that were waiting after the window opened, so that they do not
  // mix with the ones pushed below.
  while (sdl->NextEvent(0)) {
  }
  sdltest::PushKeyDown(SDL_SCANCODE_Z, 'y');  // the key a German keyboard labels Y
  sdltest::PushLeftButtonDown(7, 9, 1);
  sdltest::PushQuit();
  MSG m;
  // GetMessage returns zero for WM_QUIT and so ends the loop, which leaves that message in `m` for
  // the check further down.
  while (IsWindow(frame) && GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // The key's position is the one SDL names Z, where the German layout has Y: virtual key 'Y' is
  // 89 and the character 'y' is 121. The 1 is the left button's flag in wParam.
  EXPECT_EQ(got, (std::vector<std::string>{"KEYDOWN 89", "CHAR 121", "LBUTTONDOWN 1"}));
  EXPECT_EQ(m.message, WM_QUIT);  // closed with no frame window to ask: the program quits
  // `sdl` is destroyed when the test returns, so the layer lets go of the presenter first.
  win::DetachPresenter();
  present::SetActive(nullptr);
  win::ResetForTest();
}

}  // namespace

namespace {

TEST_F(Desktop, InternalErrorShowsItsBoxBeforeTheProgramEnds) {
  win::RunPending();
  // Queued before the death test starts, so the child process already has the key when its box
  // begins to wait.
  screen.Inject(Key(present::Event::Kind::KeyDown, VK_RETURN, 0x1C));  // the user reads it and presses Enter
  std::string code = kb::FormatErrorCode("..\\UTIL\\DIR.CPP", 77);
  // The statement runs in a child process, and what it does reaches the test through stderr and
  // the exit code. The pattern wants the error code first and the hook's line after it, with any
  // lines between, and the exit code must be 1.
  EXPECT_EXIT(
      {
        HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
          if (code == MSGF_DIALOGBOX) std::fprintf(stderr, "box is up\n");
          return 0;
        }, 0, 0);
        (void)hook;
        AssertFail("..\\UTIL\\DIR.CPP", 77);
      },
      ::testing::ExitedWithCode(1), code + "(.|\n)*box is up");
}

}  // namespace

namespace {

// Windows that fill their client with one colour.
HWND Painted(const char* cls, COLORREF colour, DWORD style, RECT r, HWND parent = 0) {
  WNDCLASS wc;
  wc.lpszClassName = cls;
  // The colour is captured by value because the window procedure goes on being called after this
  // function has returned.
  wc.lpfnWndProc = [colour](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // A new brush is made for each paint and deleted after use, so repeated paints do not pile up
    // GDI objects.
    HBRUSH b = CreateSolidBrush(colour);
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  };
  RegisterClass(&wc);
  // CreateWindow wants a width and a height where the RECT has edges: {100, 100, 200, 200} becomes
  // a window of 100 by 100 at (100, 100).
  return CreateWindow(cls, "Sample", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, 0, 0, nullptr);
}

COLORREF ScreenPixel(int x, int y) {
  // A null window gives the device context of the whole screen, so the pixel read is the composed
  // picture and not one window's own drawing.
  HDC dc = GetDC(0);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(0, dc);
  return c;
}

TEST_F(Desktop, CompositionDrawsFramesAndKeepsTheStacking) {
  // The fixture's frame covers the same area, so it is removed to leave just the two coloured
  // windows.
  DestroyWindow(frame);
  const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  HWND main = Painted("White", white, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, RECT{0, 0, 400, 300});
  // The box is owned by `main`, and an owned window stays above its owner.
  HWND box = Painted("Red", red, WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 100, 200, 200}, main);
  win::RunPending();
  EXPECT_EQ(ScreenPixel(150, 150), red);
  EXPECT_EQ(ScreenPixel(50, 50), white);
  EXPECT_EQ(ScreenPixel(195, 110), RGB(0, 0, 0x80));  // the active box's caption, right of its title
  EXPECT_EQ(ScreenPixel(300, 10), RGB(255, 255, 255));  // the inactive frame's caption
  EXPECT_NE(ScreenPixel(388, 150), white);              // its scroll bar
  // The frame repaints all of itself: the box above it stays on top.
  InvalidateRect(main, nullptr, TRUE);
  // The repaint of `main` must leave out the area under the box, or (150, 150) would turn white.
  win::RunPending();
  EXPECT_EQ(ScreenPixel(150, 150), red);
  // The box goes: what it covered is the frame's again.
  DestroyWindow(box);
  win::RunPending();
  EXPECT_EQ(ScreenPixel(150, 150), white);
  EXPECT_EQ(ScreenPixel(300, 10), RGB(0, 0, 0x80));  // the frame is active again
  // A menu bar below the caption is the menu painter's to draw.
  std::vector<RECT> bars;
  win::SetMenuBarPainter([&](HWND h, HDC, const RECT& bar) {
    EXPECT_EQ(h, main);
    bars.push_back(bar);
  });
  // No menu was created under this handle. Being non-zero, it is enough to reserve the bar and
  // have the painter called.
  SetMenu(main, 0x2345);
  win::RunPending();
  ASSERT_FALSE(bars.empty());
  // The bar runs between the side borders, 4 to 400 - 4 = 396, and begins at 4 + 20 = 24 below the
  // caption. It is 18 pixels high.
  EXPECT_EQ(bars.back(), (RECT{4, 24, 396, 42}));
  // The painter refers to the locals `bars` and `main`, so it is taken out before they go.
  win::SetMenuBarPainter(nullptr);
}

}  // namespace

namespace {

// A small editor of ours: what is typed is shown, with the caret behind it,
// and the screen written to a PNG file reads back the same.
TEST_F(Desktop, TypedTextIsShownAndTheScreenWrittenToAFile) {
  SetCaretBlinkTime(60000);  // the real clock blinks it: keep it in its visible half
  std::string typed;
  WNDCLASS wc;
  wc.lpszClassName = "Echo";
  wc.lpfnWndProc = [&typed](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    switch (m) {
      // A new caret is hidden until ShowCaret. It starts at x = 3, the same offset at which
      // WM_PAINT draws the text.
      case WM_SETFOCUS:
        CreateCaret(h, 0, 2, 16);
        SetCaretPos(3, 0);
        ShowCaret(h);
        return 0;
      case WM_CHAR: {
        // Typing only changes the string, marks the window for repainting and moves the caret. The
        // text itself is drawn in WM_PAINT, so a repaint for any other reason shows the same
        // picture.
        typed += static_cast<char>(w);
        HDC dc = GetDC(h);
        DWORD extent = GetTextExtent(dc, typed.c_str(), static_cast<int>(typed.size()));
        ReleaseDC(h, dc);
        InvalidateRect(h, nullptr, TRUE);
        SetCaretPos(3 + LOWORD(extent), 0);
        return 0;
      }
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT c;
        GetClientRect(h, &c);
        FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOut(dc, 3, 0, typed.c_str(), static_cast<int>(typed.size()));
        EndPaint(h, &ps);
        return 0;
      }
      default:
        return DefWindowProc(h, m, w, l);
    }
  };
  RegisterClass(&wc);
  HWND echo = CreateWindow("Echo", "Echo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 100, 0, 0, 0, nullptr);
  // Lets the window get its focus and its first paint before any key is typed.
  win::RunPending();
  user.Type("Hallo, Welt");
  win::RunPending();
  EXPECT_EQ(typed, "Hallo, Welt");
  POINT caret;
  GetCaretPos(&caret);
  HDC dc = GetDC(echo);
  EXPECT_EQ(caret.x, 3 + static_cast<int>(LOWORD(GetTextExtent(dc, "Hallo, Welt", 11))));
  ReleaseDC(echo, dc);
  EXPECT_TRUE(win::GetCaretInfo().shown);

  const std::string file = ::testing::TempDir() + "wincore_echo.png";
  ASSERT_TRUE(screen.WritePng(file));
  auto image = render::ReadPng(file);
  // The file is removed before the check on `image`, so a failed read leaves nothing behind in the
  // temporary folder.
  std::remove(file.c_str());
  ASSERT_TRUE(image);
  POINT origin{0, 0};
  ClientToScreen(echo, &origin);
  // Counts the pixels that are not white in the 16 rows of the text, from its start at x + 3 up to
  // the caret. The caret's own column is left out so that it cannot count as ink.
  int ink = 0;
  for (int y = origin.y; y < origin.y + 16; ++y)
    for (int x = origin.x + 3; x < origin.x + caret.x; ++x) ink += image->Pixel(x, y) != 0xFFFFFF;
  EXPECT_GT(ink, 11 * 4);  // every character left ink
  EXPECT_NE(image->Pixel(origin.x + caret.x, origin.y + 5), 0xFFFFFFu);  // the caret
}

}  // namespace
