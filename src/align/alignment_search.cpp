// The search of one pass: the look-ahead, the probability of a candidate
// pair, the best join from given start slots and the best skip.
#include <cstdlib>

#include "align/alignment.h"
#include "align/table.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

// Fills the slots from segment `first` on; returns how many hold offered
// segments. The record is copied before the visible text is asked for,
// since each call may reuse the access's buffer.
int Load(ct_AlignAccess& side, uint32_t first, ct_AlignSegment* slots) {
  const uint32_t count = side.SegmentCount();
  int present = 0;
  for (int i = 0; i < ct_Alignment::DEPTH; ++i) {
    // Kept in 32 bits: near 65535 a 16-bit number would wrap to a small one and pass the test
    // against count.
    const uint32_t n = first + static_cast<uint32_t>(i);
    const char* record = n < count ? side.SegmentRecord(static_cast<uint16_t>(n)) : nullptr;
    if (record == nullptr) {
      slots[i].SetText(nullptr, nullptr, 1);
      continue;
    }
    const std::string stored = record;
    slots[i].SetText(stored.c_str(), side.SegmentText(static_cast<uint16_t>(n)), 1);
    // Counts only the unbroken run from slot 0, so a missing record ends the look-ahead even if a
    // later slot was filled.
    if (present == i) ++present;
  }
  return present;
}

}  // namespace

void ct_Alignment::LoadLookAhead() {
  i_SourceSlots = Load(*p_Source, u_CurSource, ao_Source);
  i_TargetSlots = Load(*p_Target, u_CurTarget, ao_Target);
}

// Equal texts score 100 without further checks. The coefficient is asked of the source segment
// whichever side x is on, since first and last are source numbers.
int16_t ct_Alignment::StandardScore(const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource,
                                    uint16_t first, uint16_t last) const {
  if (x.EqualText(y)) return 100;
  const ct_AlignSegment& source = xIsSource ? x : y;
  const ct_AlignSegment& target = xIsSource ? y : x;
  return CombineProbability(x.SignatureProbability(y),
                            source.LinguisticCoefficient(target, p_Source->TermTranslations(), first, last));
}

int16_t ct_Alignment::Score(const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource, uint16_t first,
                            uint16_t last) const {
  return f_Scorer ? f_Scorer(x, y, xIsSource, first, last) : StandardScore(x, y, xIsSource, first, last);
}

// On entry i1 and i2 are start slots, on return they are segment counts, one of them 1. From 0, 0
// both joins compete: several source segments against one target, and the reverse. A nonzero start
// on one side lets only that side grow.
int16_t ct_Alignment::FindBestJoin(int16_t& i1, int16_t& i2) {
  KB_REQUIRE(i1 >= 0 && i1 < DEPTH && i2 >= 0 && i2 < DEPTH, kb::mod::AlignRun, 240);
  ct_AlignSegment a, b;
  int16_t best1 = -1, best2 = -1;
  const int16_t s0 = i1, t0 = i2;
  const uint16_t cs = u_CurSource;
  // A join grows only over offered segments and only while each one added
  // strictly raises the probability.
  if (t0 == 0) {
    while (i1 < DEPTH && SourcePresent(i1) && TargetPresent(t0)) {
      a.Append(&ao_Source[i1]);
      const int16_t p = Score(a, ao_Target[t0], true, static_cast<uint16_t>(cs + s0), static_cast<uint16_t>(cs + i1));
      // The break leaves i1 on the segment that did not help: from slot 0, scores of 40, 55, 50
      // end with i1 = 2 and 55 as the best.
      if (p <= best1) break;
      best1 = p;
      ++i1;
    }
  } else {
    ++i1;
  }
  if (s0 == 0) {
    while (i2 < DEPTH && TargetPresent(i2) && SourcePresent(s0)) {
      b.Append(&ao_Target[i2]);
      const int16_t p = Score(b, ao_Source[s0], false, static_cast<uint16_t>(cs + s0), static_cast<uint16_t>(cs + s0));
      if (p <= best2) break;
      best2 = p;
      ++i2;
    }
  } else {
    ++i2;
  }
  int16_t p = 0;
  // If a skip's start slot is absent, both scores are still -1. The tie test then picks the branch
  // that returns 1 for both counts, which the check below needs.
  if (best2 > best1 || (best2 == best1 && t0 < s0)) {
    i1 = 1;
    i2 = static_cast<int16_t>(i2 - t0);
    p = best2;
  } else {
    i1 = static_cast<int16_t>(i1 - s0);
    i2 = 1;
    p = best1;
  }
  KB_REQUIRE(i1 >= 1 && i2 >= 1, kb::mod::AlignRun, 275);
  return p;
}

int16_t ct_Alignment::FindBestSkip(int16_t& targetSkip, int16_t& sourceSkip, int16_t& sourceCount,
                                   int16_t& targetCount, int16_t& move) {
  const uint16_t cs = u_CurSource;
  int16_t bestT = -1, bestS = -1, t = 0, s = 0;
  // An absent slot scores 0, which still beats the initial -1, and a tie keeps the nearer slot.
  for (int16_t k = 1; k < DEPTH; ++k) {
    const int16_t p = TargetPresent(k) ? Score(ao_Source[0], ao_Target[k], true, cs, cs) : 0;
    if (p > bestT) {
      bestT = p;
      t = k;
    }
  }
  for (int16_t k = 1; k < DEPTH; ++k) {
    const int16_t p = SourcePresent(k) ? Score(ao_Target[0], ao_Source[k], false, static_cast<uint16_t>(cs + k),
                                               static_cast<uint16_t>(cs + k))
                                       : 0;
    if (p > bestS) {
      bestS = p;
      s = k;
    }
  }
  int16_t p = 0;
  // RunPass tells the skipped side by which skip is nonzero. Equal scores go to the shorter skip,
  // and to the target if the lengths are equal too.
  if (bestS > bestT || (bestS == bestT && s < t)) {
    sourceCount = s;
    targetCount = 0;
    p = FindBestJoin(sourceCount, targetCount);
    sourceSkip = s;
    targetSkip = 0;
  } else {
    sourceCount = 0;
    targetCount = t;
    p = FindBestJoin(sourceCount, targetCount);
    sourceSkip = 0;
    targetSkip = t;
  }
  // Similar scores in both directions are treated as swapped segments: 70 and 55 allow a move,
  // while 70 and 50, exactly 20 apart, lead to a delete.
  move = std::abs(bestT - bestS) < 20 && GetAlignTable().Options().EnableMove ? 1 : 0;
  return p;
}
