// The synchronised segment window: a window-set window that keeps its
// partner window of the pair on the same segment. Declared here for the
// translation windows that derive it; built with them.
#pragma once

#include <cstdint>

#include "windows/winset.h"

class ct_WinSync : public ct_WinSet {
 public:
  using ct_WinSet::ct_WinSet;

  uint16_t u_SyncMode = 0;  // the synchronisation mode word
};
