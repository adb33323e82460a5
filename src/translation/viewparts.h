// Parts of a view as the window messages name them: by their 1-based place
// in the view, while the view itself names them by node handle.
#pragma once

#include <cstdint>

#include "engine/views.h"

namespace viewparts {

// The place of part (a node handle) in the view, from 1; 0 when absent.
inline uint16_t IndexOf(const ct_Views& view, uint16_t part) {
  uint16_t i = 1;
  for (uint16_t p = view.First(); p != 0; p = view.Next(p), ++i)
    if (p == part) return i;
  return 0;
}

// The node handle of the index-th part, 0 when there is none.
inline uint16_t HandleOf(const ct_Views& view, uint16_t index) {
  uint16_t p = view.First();
  for (uint16_t i = 1; p != 0 && i < index; ++i) p = view.Next(p);
  return index == 0 ? 0 : p;
}

}  // namespace viewparts
