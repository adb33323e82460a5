// The run step that keeps adjacent runs of one kind apart.
#include "engine/txtstrm.h"

using namespace engine;

int16_t ct_TxtStrm::SkipOneRun(uint8_t mask) {
  // A 0x80 on a character that also carries a marker, tag or delimited-run
  // bit starts that run (a tag inside a term), not a new run of the mask.
  const uint8_t otherKinds = static_cast<uint8_t>((kAttrMarker | kAttrTag | kAttrRun) & ~mask);
  const uint16_t s = Pos().u_Seg;
  for (;;) {
    if ((AttrAt(Pos()) & mask) == 0) return 1;
    Next(1);
    if (u_EndFlag || Pos().u_Seg != s) return 0;
    const uint8_t attr = AttrAt(Pos());
    if ((attr & mask) != 0 && (attr & kAttrFirst) != 0 && (attr & otherKinds) == 0) return 1;
  }
}
