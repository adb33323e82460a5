#include "platform/dusmora/splash.h"

#include "platform/win/user.h"

namespace {

constexpr char kSplashClass[] = "CorvaneSplash";

LRESULT SplashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    GetSplash().o_Picture.Draw(dc, 0, 0, r.right, r.bottom);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void ct_Splash::Show() {
  Hide();
  if (!o_Picture.IsLoaded()) return;
  WNDCLASS wc;
  wc.lpfnWndProc = SplashProc;
  wc.lpszClassName = kSplashClass;
  RegisterClass(&wc);  // already there after an earlier Show
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int w = o_Picture.GetWidth(), h = o_Picture.GetHeight();
  if (w > screenW || h > screenH) {
    // The larger shrink of the two keeps the whole picture in view.
    if (static_cast<int64_t>(w) * screenH > static_cast<int64_t>(h) * screenW) {
      h = static_cast<int>(static_cast<int64_t>(h) * screenW / w);
      w = screenW;
    } else {
      w = static_cast<int>(static_cast<int64_t>(w) * screenH / h);
      h = screenH;
    }
  }
  h_Window = CreateWindow(kSplashClass, "", WS_POPUP | WS_VISIBLE, (screenW - w) / 2, (screenH - h) / 2,
                          w > 0 ? w : 1, h > 0 ? h : 1, 0, 0, 0, nullptr);
  if (h_Window) UpdateWindow(h_Window);
}

void ct_Splash::Hide() {
  if (h_Window && IsWindow(h_Window)) DestroyWindow(h_Window);
  h_Window = 0;
}

ct_Splash& GetSplash() {
  // Never destroyed: its window and picture belong to the window layer,
  // which may be gone when static objects are destroyed at exit.
  static ct_Splash* splash = new ct_Splash;
  return *splash;
}
