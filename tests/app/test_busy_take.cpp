// What a wait inside a running operation may not dispatch: the messages
// the busy pump would drop or hold are taken from it, the rest are left
// for the wait to dispatch.
#include <gtest/gtest.h>

#include "app/pumps.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

TEST(BusyTake, InputAndCloseRequestsAreTakenEverythingElseIsLeft) {
  const HWND frame = 0x1234;
  app::SetMainWindowHandle(frame);
  SetBusyFlag(1);
  const struct {
    UINT message;
    HWND to;
    bool taken;
  } cases[] = {
      {WM_KEYDOWN, 0, true},     {WM_CHAR, 0, true},   {0x0201, 0, true},  // a mouse button
      {WM_CLOSE, frame, true},   {WM_TIMER, 0, false}, {WM_PAINT, 0, false},
      {0x1401, 0, false},        {WM_QUIT, 0, false},
  };
  for (const auto& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.hwnd = c.to;
    EXPECT_EQ(TakeBusyMessage(msg, 0), c.taken) << std::hex << c.message;
  }
  // The frame's close waits for the end of the operation.
  EXPECT_EQ(app::DeferredCloseCount(), 1u);
  SetBusyFlag(0);
  app::SetMainWindowHandle(0);
  win::ResetForTest();
}

}  // namespace
