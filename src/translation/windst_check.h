// The spelling steps of the formatting-code check: open the speller (the
// engine borrowed over the terminology link), check one segment, close it.
// By default they are the text window's own steps of its spell-check run; a
// test can put scripted ones in their place.
#pragma once

#include <cstdint>

class ct_ViewTP;
class ct_WinText;

class ct_CheckSpelling {
 public:
  virtual ~ct_CheckSpelling() = default;
  // 1 when the speller is open; 0 after the failure message.
  virtual int16_t Begin(ct_WinText& window) = 0;
  // 1 to go on, 0 when the user ended the run; context goes on from call
  // to call.
  virtual int16_t Segment(ct_WinText& window, ct_ViewTP* start, int16_t* context) = 0;
  virtual int16_t End(ct_WinText& window) = 0;
};

namespace fmtcheck {
// The steps the check uses: the window's own unless others were set.
ct_CheckSpelling& Spelling();
// null puts the window's own back.
void SetSpelling(ct_CheckSpelling* steps);
}  // namespace fmtcheck
