/*
 * Ranks, compares and swaps the groups that NumberGroups gives the items; Synchronise uses this to
 * choose which of two groups to mark as moved. Group 0 means none.
 */
#include "veskcmp/rowitems.h"

int16_t ct_CmpItems::GroupRank(int16_t g) const {
  int16_t position = 0;
  int16_t last = 0;
  for (uint16_t i = 1; i <= GetLen(); ++i) {
    const int16_t group = (*this)[i].i_GroupFlag;
    // Only a change to another non-zero group takes a new place: flags 2, 2, 0, 1 put group 2
    // first and group 1 second.
    if (group == 0 || group == last) continue;
    ++position;
    last = group;
    if (group == g) return position;
  }
  return 0;
}

int16_t ct_CmpItems::SmallerGroup(int16_t g, int16_t r) const {
  int32_t countG = 0;
  int32_t countR = 0;
  for (uint16_t i = 1; i <= GetLen(); ++i) {
    const int16_t group = (*this)[i].i_GroupFlag;
    if (group == g) ++countG;
    if (group == r) ++countR;
  }
  return countG <= countR ? g : r;
}

void ct_CmpItems::SwapGroups(int16_t g, int16_t r) {
  for (uint16_t i = 1; i <= GetLen(); ++i) {
    int16_t& group = (*this)[i].i_GroupFlag;
    if (group == g)
      group = r;
    else if (group == r)
      group = g;
  }
}

// Everything between the group's first and last item moves with it.
void ct_CmpItems::MarkMovedGroup(int16_t g) {
  uint16_t first = 0;
  uint16_t last = 0;
  for (uint16_t i = 1; i <= GetLen(); ++i) {
    if ((*this)[i].i_GroupFlag != g) continue;
    if (first == 0) first = i;
    last = i;
  }
  if (first == 0) return;
  // The last item is marked without its blank.
  for (uint16_t i = first; i <= last; ++i) (*this)[i].UpgradeMark(i < last ? 1 : 0);
}
