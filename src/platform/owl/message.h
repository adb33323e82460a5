// The message record a response function receives, and the key ranges of
// the response tables.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Keys of a response table. A window message is keyed by its own number
// (WM_FIRST + message), a control's notification to its parent by the
// control's id (ID_FIRST + id), a notification answered by the control's own
// object by the notification code (NF_FIRST + code), and a menu or
// accelerator command by its id (CM_FIRST + id). Keys are 32 bits, so a
// command id never wraps into another range.
using TResponseKey = uint32_t;
inline constexpr TResponseKey WM_FIRST = 0x0000;
inline constexpr TResponseKey WM_INTERNAL = 0x7F00;  // messages from here on are not looked up
inline constexpr TResponseKey ID_FIRST = 0x8000;
inline constexpr TResponseKey NF_FIRST = 0x9000;
inline constexpr TResponseKey CM_FIRST = 0xA000;

// The lParam of a message split into its two words.
struct TLParamWords {
  WORD Lo = 0;
  WORD Hi = 0;
};

// One message as a response sees it. Result starts at 1, so a response
// that stores nothing answers 1. LP holds the words of LParam as they were
// when the record was made; SetLParam keeps the two in step.
struct TMessage {
  HWND Receiver = 0;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  TLParamWords LP{};
  LRESULT Result = 1;

  TMessage() = default;
  TMessage(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam)
      : Receiver(receiver), Message(message), WParam(wParam) {
    SetLParam(lParam);
  }
  void SetLParam(LPARAM lParam) {
    LParam = lParam;
    LP.Lo = LOWORD(static_cast<DWORD>(lParam));
    LP.Hi = HIWORD(static_cast<DWORD>(lParam));
  }
};
using RTMessage = TMessage&;
