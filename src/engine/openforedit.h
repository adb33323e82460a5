// Everything of a text may be edited while a run changes its structure
// (the alignment's joins, splits and moves): markers and tags included.
// The protection mask comes back at the end; a read-only text stays
// editable afterwards, as it does after a delete in its window.
#pragma once

#include <cstdint>

#include "engine/txtedit.h"

class ct_OpenForEdit {
 public:
  explicit ct_OpenForEdit(ct_TxtEdit& text) : r_Text(text), u_Mask(text.u_ProtectedMask) {
    r_Text.u_ReadOnly = 0;
    r_Text.u_ProtectedMask = 0;
  }
  ~ct_OpenForEdit() { r_Text.u_ProtectedMask = u_Mask; }
  ct_OpenForEdit(const ct_OpenForEdit&) = delete;
  ct_OpenForEdit& operator=(const ct_OpenForEdit&) = delete;

 private:
  ct_TxtEdit& r_Text;
  uint8_t u_Mask = 0;
};
