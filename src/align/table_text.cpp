/*
 * Helpers for reading align.ini: a number parser that clamps, a scope object that swaps the mouse
 * cursor, and a warning box whose constant 0 can serve as a failure result.
 */
#include "align/table_text.h"

#include <climits>

#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace align_ini {

long Atol(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < LONG_MAX) v = v * 10 + (*p - '0');
  // Clamped before the sign is applied, so the lowest result is -LONG_MAX and the negation cannot
  // overflow.
  if (v > LONG_MAX) v = LONG_MAX;
  return negative ? -static_cast<long>(v) : static_cast<long>(v);
}

BusyCursor::BusyCursor() : h_Previous(SetCursor(LoadCursor(0, IDC_WAIT))) {}

BusyCursor::~BusyCursor() { SetCursor(h_Previous); }

int16_t OutOfRange(const char* caption) {
  MessageBox(0, "Coefficient is out of range", caption, MB_OK | MB_ICONWARNING);
  return 0;
}

}  // namespace align_ini
