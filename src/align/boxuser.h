// The user of an alignment run in the program: questions in message boxes
// owned by the target window, the owner told to show the position before a
// question, and the hourglass during a step.
#pragma once

#include <string>

#include "align/access.h"
#include "platform/win/types.h"

class ct_AlignBoxUser : public ct_AlignUser {
 public:
  // The message that asks the owner to show the pair about to be asked
  // about in its partner window.
  static constexpr UINT kShowPosition = 0x1512;

  explicit ct_AlignBoxUser(HWND owner) : h_Owner(owner) {}

  int16_t Ask(int16_t question, const std::string& caption) override;
  void ShowPosition() override;
  void BeginWait() override;
  void EndWait() override;

 private:
  HWND h_Owner = 0;
  HCURSOR h_Previous = 0;
  int i_Waits = 0;
};
