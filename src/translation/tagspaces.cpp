/*
 * Takes the white space at one end of both copies and can put the source's run in place of the
 * target's.
 */
#include "translation/tagspaces.h"

namespace {
ct_SpaceRuns::Text Run(const ct_SpaceRuns::Text& s, int before) {
  if (before) return ct_SpaceRuns::Text(s, 0, s.CountLeft(ct_SpaceRuns::kWhite));
  const unsigned n = s.CountRight(ct_SpaceRuns::kWhite);
  return ct_SpaceRuns::Text(s, s.GetLen() - n, n);
}
}  // namespace

ct_SpaceRuns ct_SpaceRuns::Of(const Text& source, const Text& target, int before) {
  ct_SpaceRuns runs;
  runs.co_Source = Run(source, before);
  runs.co_Target = Run(target, before);
  return runs;
}

void ct_SpaceRuns::Correct(Text& target, int before) const {
  // The cap keeps the unsigned GetLen() - n from wrapping should the target be shorter than the
  // stored run.
  const unsigned n = co_Target.GetLen() <= target.GetLen() ? co_Target.GetLen() : target.GetLen();
  if (before) {
    target.Replace(0, n, co_Source);
  } else {
    target.Replace(target.GetLen() - n, n, co_Source);
  }
}
