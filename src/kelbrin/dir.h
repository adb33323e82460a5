// ct_Directory: reads and changes the current directory of the process
// through a file name. The host has no drives: the drive members keep their
// checks but change nothing.
#pragma once

#include <cstdint>

#include "kelbrin/filename.h"

class ct_Directory {
 public:
  // Sets the name's drive to the current drive: none on the host.
  void GetCurrDrive();
  // The name must have a drive; there is nothing to make current.
  void SetCurrDrive();
  // The current directory becomes the name's path; status := success.
  void GetCurrDir();
  // Changes to the name's path; status := success.
  void SetCurrDir();

  // 1 when the last GetCurrDir or SetCurrDir succeeded.
  int GetStatus() const { return s_Status; }

 private:
  int16_t s_Status = 0;

 public:
  ct_FileName co_Name;  // callers read and assign it directly
};
