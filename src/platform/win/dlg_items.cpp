// The helpers that reach a dialog's controls by id.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/win/dlg_internal.h"

// A missing control answers 0, which a caller cannot tell from a control that really answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != 0 ? SendMessage(item, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max) {
  HWND item = GetDlgItem(dialog, id);
  if (item == 0) {
    if (buffer != nullptr && max > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(item, buffer, max);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[8];
  // The cast keeps the low 16 bits as a signed number, so 65535 is written as -1.
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(value)));
  else std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set first, so that each early return below reports failure.
  if (translated != nullptr) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (item == 0) return 0;
  int n = GetWindowTextLength(item);
  // One character more than the text for the terminating null, cut off again after the copy.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(item, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked at each digit, so a long row of digits stops here before value can overflow.
    if (value > 65535) return 0;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Anything but blanks after the digits makes the whole text no number: "12a" and "1 2" both
  // fail.
  if (i != text.size()) return 0;
  if (negative) value = -value;
  // 40000 passes the loop's limit but fails here when signed; -32768 is still accepted.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated != nullptr) *translated = TRUE;
  // A negative number wraps in the unsigned result, so the caller converts it back to a signed
  // type.
  return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Both ends are included. A checkId outside the range leaves all the buttons in it unchecked.
  for (int id = firstId; id <= lastId; ++id)
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
}
