// A modal dialog of 20 controls opened, answered with Esc and closed, a
// thousand times, against its peer: the same 20 windows made and destroyed
// without the dialog manager.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"

namespace {

// Both benchmarks build the same mix of controls from one table of classes and styles, so the
// difference between them is the dialog manager's work. One queues an Esc key and runs a modal
// dialog from a template; the other creates the windows directly, shows them and destroys them.
// Each starts from a reset window system and reports an error if its result is wrong.
constexpr int kControls = 20;

struct Item {
  const char* cls = "";
  DWORD style = 0;
};

Item ItemOf(int i) {
  // Cycles through four kinds, so 20 controls give five of each.
  switch (i % 4) {
    case 0: return {"Static", SS_LEFT};
    case 1: return {"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL};
    case 2: return {"Button", BS_AUTOCHECKBOX | WS_TABSTOP};
    default: return {"Button", BS_PUSHBUTTON | WS_TABSTOP};
  }
}

win::DialogTemplate Template() {
  win::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 200;
  // Two controls share a row, so 20 controls take ten rows of 12 units: 120 + 30 = 150.
  t.cy = 12 * kControls / 2 + 30;
  t.caption = "Twenty";
  for (int i = 0; i < kControls; ++i) {
    win::DialogControlTemplate c;
    // Numbered from 100 to 119, clear of IDCANCEL, which the dialog procedure tests for.
    c.id = static_cast<WORD>(100 + i);
    c.className = ItemOf(i).cls;
    c.text = "Item " + std::to_string(i);
    c.x = static_cast<int16_t>(i % 2 == 0 ? 4 : 100);
    c.y = static_cast<int16_t>(4 + 12 * (i / 2));
    c.cx = 90;
    c.cy = 10;
    c.style = WS_CHILD | WS_VISIBLE | ItemOf(i).style;
    t.controls.push_back(c);
  }
  return t;
}

void Start() {
  win::ResetForTest();
  win::ResetDialogScripts();
  win::SetStallHandler([](const char*) {});
  win::RegisterDialogClasses();
}

void BM_ModalDialogOpenedAndClosed(benchmark::State& state) {
  Start();
  const win::DialogTemplate t = Template();
  DLGPROC proc = [](HWND dlg, UINT m, WPARAM w, LPARAM) -> BOOL {
    if (m == WM_COMMAND && w == IDCANCEL) EndDialog(dlg, IDCANCEL);
    return m == WM_COMMAND;
  };
  int wrong = 0;
  for (auto _ : state) {
    // Must be queued first, because the dialog call below returns only once the dialog has ended.
    win::ScriptNextDialog(win::DialogScript().Key(VK_ESCAPE));
    wrong += DialogBoxIndirectParam(0, &t, 0, proc, 0) != IDCANCEL;
    win::RunPending();  // the Esc key-up the dialog left
    // Drops the record of this dialog so that records do not pile up over the thousand passes.
    win::ClearDialogsSeen();
  }
  if (wrong != 0) state.SkipWithError("a dialog did not end with Esc");
  win::ResetForTest();
}
BENCHMARK(BM_ModalDialogOpenedAndClosed)->Iterations(1000);

void BM_SameWindowsWithoutDialogManager(benchmark::State& state) {
  Start();
  WNDCLASS wc;
  wc.lpszClassName = "BenchPopup";
  wc.lpfnWndProc = DefWindowProc;
  RegisterClass(&wc);
  int made = 0;
  for (auto _ : state) {
    // Created without WS_VISIBLE and shown only once its controls exist.
    HWND top = CreateWindow("BenchPopup", "Twenty", WS_POPUP | WS_CAPTION, 100, 100, 400, 300, 0, 0, 0, nullptr);
    for (int i = 0; i < kControls; ++i) {
      const Item item = ItemOf(i);
      std::string text = "Item " + std::to_string(i);
      made += CreateWindow(item.cls, text.c_str(), WS_CHILD | WS_VISIBLE | item.style, 8 + (i % 2) * 200,
                           8 + 24 * (i / 2), 180, 20, top, static_cast<HMENU>(100 + i), 0, nullptr) != 0;
    }
    ShowWindow(top, SW_SHOW);
    win::RunPending();
    // Destroys the child controls along with the popup, so each pass starts with none left.
    DestroyWindow(top);
  }
  // A thousand passes must have made 20,000 controls; a single failed creation marks the run as an
  // error.
  if (made != kControls * static_cast<int>(state.iterations())) state.SkipWithError("a control was not made");
  win::ResetForTest();
}
BENCHMARK(BM_SameWindowsWithoutDialogManager)->Iterations(1000);

}  // namespace
