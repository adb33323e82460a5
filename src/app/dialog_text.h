// Reading and writing the texts of dialog controls: a control's text of a
// bounded length, a list line, and a text handed to a control.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"

namespace app {

// At most `room` characters of the control's text.
inline std::string DialogItemText(HWND dialog, int id, std::size_t room) {
  std::string buffer(room + 1, '\0');
  const int n = GetDlgItemText(dialog, id, buffer.data(), static_cast<int>(room + 1));
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

inline LRESULT SendDialogItemText(HWND dialog, int id, UINT message, WPARAM wParam, const std::string& text) {
  win::PointerLoan loan(text.c_str());
  return SendDlgItemMessage(dialog, id, message, wParam, loan.Token());
}

}  // namespace app
