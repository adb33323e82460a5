// The message pumps with which long operations let pending messages
// through, and the process-wide busy flag.
//
// A pump that takes the quit message gives it back to the queue (with its
// exit code) and returns at once, so the main loop still ends. While the
// busy flag is set or a document is being built, a close request (WM_CLOSE
// of the frame or of a document window, Alt+F4 in the busy pump) is held
// and posted again when the operation has ended, never run inside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

uint16_t GetBusyFlag();
uint16_t SetBusyFlag(uint16_t value);  // answers the value stored

// Every pending message, translated and dispatched.
void PumpMessages();
// Pending WM_TIMER messages only.
void PumpTimerMessages();
// Pending messages that cannot start new work (see BusyPumpTreatment).
void PumpBusyMessages(HWND window);
// What the busy pump does to msg short of dispatching it: true when it took
// the message (dropped it, held a close request, or gave it to the default
// procedure of window); false for a message to dispatch.
bool TakeBusyMessage(MSG& msg, HWND window);

namespace app {

enum class BusyTreatment { Drop, DefaultProc, Dispatch };
// What the busy pump does with a message taken while an operation runs.
BusyTreatment BusyPumpTreatment(UINT message);

// A document is being built while one of these lives.
class BuildingDocument {
 public:
  BuildingDocument();
  ~BuildingDocument();
  BuildingDocument(const BuildingDocument&) = delete;
  BuildingDocument& operator=(const BuildingDocument&) = delete;
};
bool IsBuildingDocument();

// Is msg a close request that must wait for the running operation? The
// frame is the main window; document windows are its client's children.
bool MustDeferClose(const MSG& msg, HWND frame);
// Holds a close request of window for the end of the running operation.
void DeferClose(HWND window);
// Posts the held close requests again (once nothing runs any more).
void ReleaseDeferredCloses();
size_t DeferredCloseCount();

// The loop's beep rule: a dispatched message numbered strictly between
// 0x1400 and 0x7F00 whose answer is 0 was refused.
bool RefusedMessageBeeps(UINT message, LRESULT result);

// The main window of the process (the frame), for those that cannot reach
// it through a window.
void SetMainWindowHandle(HWND frame);
HWND MainWindowHandle();

}  // namespace app
