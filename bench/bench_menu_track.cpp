// A menu bar of 6 popups with 10 items each, built and then walked by keys
// to its last item and chosen, against its peer: the same 60 records built
// in a std::vector and a cursor stepped over them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/win/menu_user.h"
#include "platform/win/script.h"

namespace {

// Compares building and walking a real menu with doing the same on nested vectors. Both sides
// create their 60 entries anew in each iteration, with the same texts and ids, and end on the last
// item of the last popup. The menu side reports its choice through the frame's window procedure,
// which is checked once after the timing.
constexpr int kPopups = 6;
constexpr int kItems = 10;

HMENU BuildMenu() {
  HMENU bar = CreateMenu();
  for (int p = 0; p < kPopups; ++p) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
      std::string text = "Item &" + std::to_string(i) + "\tCtrl+" + std::to_string(p);
      // Ids run on across the popups: item 3 of popup 2 gets 100 + 2 * 10 + 3 = 123, and the last
      // item gets 159.
      AppendMenu(popup, MF_STRING, static_cast<UINT>(100 + p * kItems + i), text.c_str());
    }
    std::string title = "&Menu " + std::to_string(p);
    AppendMenu(bar, MF_POPUP, popup, title.c_str());
  }
  return bar;
}

void BM_MenuBuiltAndTracked(benchmark::State& state) {
  win::ResetForTest();
  win::SetStallHandler([](const char*) {});
  WPARAM chosen = 0;
  WNDCLASS wc;
  wc.lpszClassName = "BenchFrame";
  wc.lpfnWndProc = [&chosen](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COMMAND) chosen = w;
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND frame = CreateWindow("BenchFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
  win::ScriptedUser user;
  for (auto _ : state) {
    HMENU bar = BuildMenu();
    SetMenu(frame, bar);
    user.Press(VK_MENU);
    // Alt starts on the first popup, so five steps right reach the sixth; the first Down then
    // opens it on item 0 and nine more reach item 9.
    for (int p = 1; p < kPopups; ++p) user.Press(VK_RIGHT);
    user.Press(VK_DOWN);
    for (int i = 1; i < kItems; ++i) user.Press(VK_DOWN);
    user.Press(VK_RETURN);
    win::RunPending();
    // The bar is taken off the frame before it is destroyed, so the frame is not left with a dead
    // handle.
    SetMenu(frame, 0);
    DestroyMenu(bar);
  }
  if (chosen != 100 + kPopups * kItems - 1) state.SkipWithError("the walk chose the wrong item");
  win::ResetForTest();
}
BENCHMARK(BM_MenuBuiltAndTracked);

struct PlainItem {
  std::string text{};
  unsigned id = 0;
};

void BM_VectorBuiltAndWalked(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::vector<PlainItem>> bar(kPopups);
    for (int p = 0; p < kPopups; ++p)
      for (int i = 0; i < kItems; ++i)
        bar[static_cast<size_t>(p)].push_back(
            {"Item &" + std::to_string(i) + "\tCtrl+" + std::to_string(p), static_cast<unsigned>(100 + p * kItems + i)});
    size_t p = 0, i = 0;
    for (int k = 1; k < kPopups; ++k) p = (p + 1) % bar.size();
    for (int k = 1; k < kItems; ++k) i = (i + 1) % bar[p].size();
    benchmark::DoNotOptimize(bar[p][i].id);
  }
}
BENCHMARK(BM_VectorBuiltAndWalked);

}  // namespace
