// What the readers of align.ini share: the C library's number reading, the
// hourglass and the range warning.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace align_ini {

// Leading blanks, an optional sign, digits; no digits read as 0. Saturates
// instead of overflowing, so a huge number stays out of every range.
long Atol(const char* text);

// Shows the hourglass while it lives and puts the previous cursor back.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR h_Previous = 0;
};

// The warning "Coefficient is out of range" with the caption; returns 0.
int16_t OutOfRange(const char* caption);

}  // namespace align_ini
