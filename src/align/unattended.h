// The alignment run without a user: every step is taken, every question
// answered OK, until the run reaches the end of a text. For scripts that
// align texts in bulk and for measuring the run.
#pragma once

#include <cstdint>
#include <string>

#include "align/access.h"

struct ct_UnattendedResult {
  int32_t steps = 0;      // Step calls made
  int32_t questions = 0;  // questions the run asked (all taken as OK)
  bool complete = false;  // the run reached its end (not stopped by the bound)
};

// The settings must be loaded (GetAlignTable). Both cursors are put on
// segment 1 first, as a run started in the windows begins. The number of
// steps is bounded by the segment counts, so a text that refuses edits
// cannot hold the caller.
ct_UnattendedResult RunUnattended(ct_AlignAccess& source, ct_AlignAccess& target, const std::string& programDir);
