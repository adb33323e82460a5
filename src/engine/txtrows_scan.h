// The private pieces shared by the layout's source files: what measuring one
// character gives, a break opportunity and one line's scan.
#pragma once

#include <cstdint>

#include "engine/txtrows.h"

struct ct_TxtRows::Measure {
  int32_t i_Width = 0;
  uint16_t u_Cells = 0;
  bool b_Lead = false;  // a double-byte lead: a line may break before it
};

// Where a line may end: before the character at tp_At (or, after a blank,
// at the character behind it), with the width and cells in front of it.
struct ct_TxtRows::Opportunity {
  ct_TextPos tp_At{};
  int32_t i_Width = 0;
  uint32_t u_Cells = 0;
};

// A line while it is scanned: its width and cells so far and its last
// opportunity.
struct ct_TxtRows::LineState {
  int32_t i_Width = 0;
  uint32_t u_Cells = 0;
  Opportunity o_Opp{};
  bool b_Found = false;
};

struct ct_TxtRows::LineScan {
  ct_TextPos tp_Next{};  // where the next line starts
  int32_t i_Width = 0;   // of the line in pixels and cells
  uint32_t u_Cells = 0;
  bool b_AtEnd = false;  // the line holds the text's last character
};
