// The marked block of a text window: an anchor where marking began and an
// end that follows the cursor, both view text positions, so the same
// characters stay marked while the texts are edited. The range runs from
// the smaller position (included) to the larger (excluded).
#pragma once

#include <cstdint>

#include "engine/textpos.h"
#include "engine/views.h"

namespace engine {
enum : uint16_t {
  kSelNone = 0,      // nothing marked
  kSelAnchored = 1,  // only the anchor is set
  kSelRange = 2,     // anchor and end are set
};
}  // namespace engine

class ct_Selection {
 public:
  explicit ct_Selection(ct_Views& view) : o_Anchor(view), o_End(view) {}

  // Every argument is a set position of the same view.
  uint16_t Start(const ct_ViewTP& p);
  // In a range only the anchor moves.
  uint16_t Set(const ct_ViewTP& p);
  // 0 (refused) when nothing is marked.
  uint16_t Extend(const ct_ViewTP& p);
  // As Extend; in a range, an end before the anchor turns the old end into
  // the anchor, so the block grows from the side the user went on from.
  uint16_t ExtendKeep(const ct_ViewTP& p);
  void Swap();
  // Gives both marks back.
  void Clear();
  // 1 when (part, p) lies in the range; p must be valid in that part.
  uint16_t Contains(uint16_t part, const ct_TextPos& p) const;

  uint16_t u_State = engine::kSelNone;
  ct_ViewTP o_Anchor;
  ct_ViewTP o_End;
};
