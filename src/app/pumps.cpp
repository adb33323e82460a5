/*
 * Lets waiting messages through during long operations while keeping the program from being closed
 * under them. The pumps pass each message to Handle, which reposts a quit, holds close requests
 * and, for the busy pump, filters input. Held requests collect in one list, released when the busy
 * flag is 0 and no document is being built; whichever of the two ends last triggers the release.
 */
#include "app/pumps.h"

#include <vector>

#include "platform/win/user.h"

namespace {
uint16_t g_Busy = 0;
// A count rather than a flag, so builds may nest.
int g_Building = 0;
HWND g_MainWindow = 0;
std::vector<MSG> g_Deferred;

// One message of a pump: false when the pump must stop (quit taken).
bool Handle(MSG& msg, bool busyFilter, HWND window) {
  if (msg.message == WM_QUIT) {
    // The quit was removed from the queue, so it is put back for the main loop. The caller must
    // stop on false, or it would take the same quit again and again.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  const HWND frame = app::MainWindowHandle();
  if (busyFilter && msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
    // Alt+F4 would close the frame under the running operation.
    MSG close = msg;
    close.hwnd = frame != 0 ? frame : window;
    close.message = WM_CLOSE;
    close.wParam = 0;
    close.lParam = 0;
    g_Deferred.push_back(close);
    return true;
  }
  // Must come before the busy filter, which classes WM_CLOSE as Dispatch and would let it run
  // inside the operation.
  if (app::MustDeferClose(msg, frame)) {
    g_Deferred.push_back(msg);
    return true;
  }
  if (busyFilter) {
    switch (app::BusyPumpTreatment(msg.message)) {
      case app::BusyTreatment::Drop:
        return true;
      case app::BusyTreatment::DefaultProc:
        TranslateMessage(&msg);
        DefWindowProc(window, msg.message, msg.wParam, msg.lParam);
        return true;
      case app::BusyTreatment::Dispatch:
        break;
    }
  }
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return true;
}
}  // namespace

uint16_t GetBusyFlag() { return g_Busy; }

uint16_t SetBusyFlag(uint16_t value) {
  g_Busy = value;
  // If a document is still being built, nothing is released here; the last BuildingDocument to go
  // does it.
  if (value == 0 && g_Building == 0) app::ReleaseDeferredCloses();
  return g_Busy;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
    if (!Handle(msg, false, 0)) return;
}

void PumpTimerMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE))
    if (!Handle(msg, false, 0)) return;
}

bool TakeBusyMessage(MSG& msg, HWND window) {
  if (msg.message == WM_QUIT) return false;
  // Handle dispatches only what the busy filter lets through and is no
  // close request: everything else it takes.
  if (app::BusyPumpTreatment(msg.message) == app::BusyTreatment::Dispatch &&
      !app::MustDeferClose(msg, app::MainWindowHandle()))
    return false;
  // Reached only for messages that Handle drops, holds or gives to the default procedure, so
  // nothing is dispatched here. A quit was left to the caller above.
  Handle(msg, true, window);
  return true;
}

void PumpBusyMessages(HWND window) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
    if (!Handle(msg, true, window)) return;
}

namespace app {

BusyTreatment BusyPumpTreatment(UINT m) {
  if (m >= 0x0200 && m <= 0x0209) return BusyTreatment::Drop;  // mouse in the client area
  if (m >= 0x00A0 && m <= 0x00A7) return BusyTreatment::Drop;  // mouse in the non-client area
  if (m >= 0x0220 && m <= 0x0230) return BusyTreatment::Drop;  // MDI
  if (m == WM_NCHITTEST || m == WM_ACTIVATE) return BusyTreatment::Drop;
  // WM_SYSKEYDOWN is 0x0104 and lies inside the key range below, so it must be tested first or it
  // would be dropped. Messages such as WM_PAINT and WM_TIMER match no range and are dispatched.
  if (m == WM_SYSKEYDOWN) return BusyTreatment::DefaultProc;
  if (m >= 0x0100 && m <= 0x0108) return BusyTreatment::Drop;  // other keys
  return BusyTreatment::Dispatch;
}

BuildingDocument::BuildingDocument() { ++g_Building; }
BuildingDocument::~BuildingDocument() {
  // With two nested builds the count goes 2, 1, 0 and only the last step can release; if the busy
  // flag is still set, SetBusyFlag(0) does it later.
  if (--g_Building == 0 && g_Busy == 0) ReleaseDeferredCloses();
}
bool IsBuildingDocument() { return g_Building > 0; }

bool MustDeferClose(const MSG& msg, HWND frame) {
  if (msg.message != WM_CLOSE || (g_Busy == 0 && g_Building == 0)) return false;
  if (msg.hwnd == frame && frame != 0) return true;
  // A document window: a child of the frame's client.
  const HWND parent = GetParent(msg.hwnd);
  // A document's parent is the MDI client, whose parent is the frame, hence two steps up. Closes
  // of other windows are not held.
  return parent != 0 && frame != 0 && GetParent(parent) == frame;
}

void DeferClose(HWND window) {
  MSG close{};
  close.hwnd = window;
  close.message = WM_CLOSE;
  g_Deferred.push_back(close);
}

void ReleaseDeferredCloses() {
  std::vector<MSG> held;
  // The list is emptied before anything is posted, so a request that is held again later goes into
  // a fresh list. Windows destroyed in the meantime are skipped.
  held.swap(g_Deferred);
  for (const MSG& m : held)
    if (IsWindow(m.hwnd)) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
}

size_t DeferredCloseCount() { return g_Deferred.size(); }

bool RefusedMessageBeeps(UINT message, LRESULT result) {
  return result == 0 && message > 0x1400 && message < 0x7F00;
}

void SetMainWindowHandle(HWND frame) { g_MainWindow = frame; }
HWND MainWindowHandle() { return g_MainWindow; }

}  // namespace app
