// Message round trips of the window layer against their plain peers: a
// SendMessage against a virtual call, a Post/Get/Dispatch cycle against a
// std::deque push and pop.
#include <benchmark/benchmark.h>

#include <deque>

#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

// Measures what the window layer adds to a plain call and to a plain queue. The window procedure
// and the virtual peer both add message and parameters to a running total and return it, so the
// work at the receiving end is alike. Each window benchmark owns its total and resets the layer
// before that total goes out of scope.
struct Receiver {
  virtual ~Receiver() = default;
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct Counter : Receiver {
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    total += message + wParam + lParam;
    return static_cast<LRESULT>(total);
  }
  int64_t total = 0;
};

// The window procedure keeps the pointer, so the caller's total must outlive the window.
HWND MakeWindow(int64_t* total) {
  win::ResetForTest();
  WNDCLASS wc;
  wc.lpszClassName = "Bench";
  wc.lpfnWndProc = [total](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    *total += m + w + l;
    return static_cast<LRESULT>(*total);
  };
  RegisterClass(&wc);
  return CreateWindow("Bench", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

void BM_SendMessage(benchmark::State& state) {
  int64_t total = 0;
  HWND w = MakeWindow(&total);
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w, WM_USER, 1, 2));
  benchmark::DoNotOptimize(total);
  win::ResetForTest();
}
BENCHMARK(BM_SendMessage);

void BM_VirtualCall(benchmark::State& state) {
  Counter counter;
  Receiver* r = &counter;
  // Hides the object's real type from the optimizer, which could otherwise call Counter::Handle
  // directly or inline it.
  benchmark::DoNotOptimize(r);
  for (auto _ : state) benchmark::DoNotOptimize(r->Handle(WM_USER, 1, 2));
}
BENCHMARK(BM_VirtualCall);

void BM_PostGetDispatch(benchmark::State& state) {
  int64_t total = 0;
  HWND w = MakeWindow(&total);
  MSG m;
  for (auto _ : state) {
    PostMessage(w, WM_USER, 1, 2);
    // GetMessage waits when the queue is empty, so each round must post before it gets.
    GetMessage(&m, 0, 0, 0);
    benchmark::DoNotOptimize(DispatchMessage(&m));
  }
  benchmark::DoNotOptimize(total);
  win::ResetForTest();
}
BENCHMARK(BM_PostGetDispatch);

void BM_DequePushPop(benchmark::State& state) {
  std::deque<MSG> q;
  Counter counter;
  Receiver* r = &counter;
  benchmark::DoNotOptimize(r);
  for (auto _ : state) {
    MSG m;
    m.message = WM_USER;
    m.wParam = 1;
    m.lParam = 2;
    q.push_back(m);
    // Copied, not referenced, because pop_front destroys the element before Handle reads it.
    MSG got = q.front();
    q.pop_front();
    benchmark::DoNotOptimize(r->Handle(got.message, got.wParam, got.lParam));
  }
}
BENCHMARK(BM_DequePushPop);

}  // namespace
