/*
 * Drives a run over two texts and decides after each pass whether to go on without the user. A
 * step first counts and joins what is selected and pads the lagging side with empty segments; a
 * pass then finds the next pair, edits one text if a skip wins, and selects the result. That
 * selection carries the state from one round to the next: it is read back through the accesses as
 * the agreed pair, so a wrong selection would be joined and counted.
 */
#include "align/alignment.h"

#include <algorithm>

#include "align/linganal.h"
#include "align/table.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

// The hourglass for the length of a step, restored on every return.
class WaitScope {
 public:
  explicit WaitScope(ct_AlignUser& user) : r_User(user) { r_User.BeginWait(); }
  ~WaitScope() { r_User.EndWait(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  ct_AlignUser& r_User;
};

int16_t ClampSum(int32_t n) { return static_cast<int16_t>(n < 32767 ? n : 32767); }

// Deletes segment n while the side offers one there; stops when a delete
// changes nothing, so a text that refuses cannot hold the run.
void DeleteFrom(ct_AlignAccess& side, uint16_t n) {
  // n stays fixed because the next segment moves up to it. With n = 8 and 11 segments, three
  // deletes leave 8, and segment 8, now the last, remains.
  while (n < side.SegmentCount()) {
    const uint16_t before = side.SegmentCount();
    side.DeleteSegment(n);
    if (side.SegmentCount() >= before) break;
  }
}

}  // namespace

const char* AlignQuestionText(int16_t question) {
  switch (question) {
    case ct_AlignUser::kJoin: return "Join segments?";
    case ct_AlignUser::kMove: return "Move segments?";
    case ct_AlignUser::kDelete: return "Delete segments?";
    default: return "";
  }
}

ct_Alignment::ct_Alignment(ct_AlignAccess& source, ct_AlignAccess& target, ct_AlignUser& user,
                           const std::string& programDir)
    : p_Source(&source), p_Target(&target), p_User(&user) {
  ct_AlignTable& table = GetAlignTable();
  KB_REQUIRE(table.IsLoaded(), kb::mod::AlignRun, 60);
  const std::string sourceCode = source.TextFileExtension(), targetCode = target.TextFileExtension();
  ct_LingAnal::SetLanguagePair(sourceCode.c_str(), targetCode.c_str());
  table.LoadStatistics(ct_AlignCount::StatisticsFile(programDir, sourceCode.c_str(), targetCode.c_str()));
}

ct_Alignment::~ct_Alignment() {
  ct_AlignTable& table = GetAlignTable();
  if (table.IsLoaded() && table.Options().AccStat) table.SaveStatistics();
}

// A coefficient of 50 is neutral; the extremes go half the way to 100 or to 0. With a = 60, c =
// 100 gives 80 and c = 0 gives 30.
int16_t ct_Alignment::CombineProbability(int16_t a, int16_t c) {
  if (c >= 50) return static_cast<int16_t>(a + (100 - a) * (c - 50) / 100);
  return static_cast<int16_t>(a - a * (50 - c) / 100);
}

void ct_Alignment::Select(ct_AlignAccess& side, uint32_t a, uint32_t count) {
  // The sums are 32-bit so that the end cannot wrap past 65535. With 11 segments, a = 9 and count
  // = 3 select 9..10, as segment 11 is not offered.
  const uint32_t offered = side.SegmentCount() > 0 ? side.SegmentCount() - 1u : 0u;
  const uint32_t b = std::min(a + count - 1, offered);
  if (count == 0 || a == 0 || a > b) {
    side.SelectSegments(1, 0);
    return;
  }
  side.SelectSegments(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
}

int16_t ct_Alignment::Step() {
  WaitScope wait(*p_User);
  int16_t automatic = 0;
  for (;;) {
    if (GetAlignTable().Options().AccStat) AccumulateStatistics();
    if (CheckUserSelection(automatic) == 0) return 0;
    automatic = 1;
    int16_t result = 0;
    const Pass pass = RunPass(result);
    if (pass == Pass::kEnd) return End();
    if (pass == Pass::kStop) return result;
    const ct_AlignTable& table = GetAlignTable();
    // A pair that reaches the threshold is accepted by looping: with a threshold of 70, a result
    // of 85 goes on and 60 returns to the user.
    if (table.Options().AllSteps || result < table.Probability()) return result;
  }
}

ct_Alignment::Pass ct_Alignment::RunPass(int16_t& result) {
  ct_AlignAccess& src = *p_Source;
  ct_AlignAccess& tgt = *p_Target;
  u_CurSource = static_cast<uint16_t>(src.CurrentSegmentNumber() + 1);
  u_CurTarget = static_cast<uint16_t>(tgt.CurrentSegmentNumber() + 1);
  // A current segment of 65535 wraps to 0 in the additions above, so 0 counts as the end too.
  if (u_CurSource == 0 || u_CurTarget == 0 || u_CurSource >= src.SegmentCount() || u_CurTarget >= tgt.SegmentCount())
    return Pass::kEnd;
  LoadLookAhead();
  const uint32_t cs = u_CurSource, ct = u_CurTarget;

  int16_t js = 0, jt = 0;
  const int16_t r = FindBestJoin(js, jt);
  int16_t t = 0, s = 0, ms = 0, mt = 0, move = 0;
  const int16_t e = FindBestSkip(t, s, ms, mt, move);

  // A skip must lead the join by more than 20: 60 against 80 still joins, 60 against 81 skips. A
  // skip of 100 also beats any join below 100, even one of 90.
  if (!(r + 20 < e || (e == 100 && r != 100))) {
    Select(src, cs, static_cast<uint32_t>(js));
    Select(tgt, ct, static_cast<uint32_t>(jt));
    result = r;
    return Pass::kContinue;
  }

  if (s != 0) {
    Select(tgt, ct, 0);
    Select(src, cs, static_cast<uint32_t>(s));
  } else {
    Select(src, cs, 0);
    Select(tgt, ct, static_cast<uint32_t>(t));
  }
  if (GetAlignTable().Options().Move) {
    p_User->ShowPosition();
    if (!p_User->Ask(move ? ct_AlignUser::kMove : ct_AlignUser::kDelete, s_Caption)) {
      // On Cancel nothing is edited: the pair is selected where it stands, behind the skipped
      // segments, and the step ends even if its probability is high.
      Select(src, s != 0 ? cs + static_cast<uint32_t>(s) : cs, static_cast<uint32_t>(ms));
      Select(tgt, s != 0 ? ct : ct + static_cast<uint32_t>(t), static_cast<uint32_t>(mt));
      result = e;
      return Pass::kStop;
    }
  }
  ct_AlignAccess& side = s != 0 ? src : tgt;
  const uint32_t current = s != 0 ? cs : ct;
  const int16_t skip = s != 0 ? s : t;
  if (move) {
    const int16_t count = s != 0 ? ms : mt;
    // Moving a segment forward leaves the numbers behind it unchanged. With current 10, skip 2 and
    // count 2, segment 12 goes in front of 10, then 13 in front of 11.
    for (int16_t k = 0; k < count; ++k)
      side.MoveSegment(static_cast<uint16_t>(current + skip + k), static_cast<uint16_t>(current + k - 1));
  } else {
    for (int16_t k = 0; k < skip; ++k) side.DeleteSegment(static_cast<uint16_t>(current));
  }
  Select(src, cs, static_cast<uint32_t>(ms));
  Select(tgt, ct, static_cast<uint32_t>(mt));
  result = e;
  return Pass::kContinue;
}

int16_t ct_Alignment::End() {
  ct_AlignAccess& src = *p_Source;
  ct_AlignAccess& tgt = *p_Target;
  const uint16_t sc = src.SegmentCount(), tc = tgt.SegmentCount();
  if (sc == tc) return -1;
  const bool sourceLeft = u_CurSource < sc, targetLeft = u_CurTarget < tc;
  if (targetLeft) {
    Select(tgt, u_CurTarget, tc - u_CurTarget);
    Select(src, 0, 0);
  }
  if (sourceLeft) {
    Select(src, u_CurSource, sc - u_CurSource);
    Select(tgt, 0, 0);
  }
  // Nothing is left over when both texts ended together: no question then.
  if (!sourceLeft && !targetLeft) return -1;
  if (GetAlignTable().Options().Move && !p_User->Ask(ct_AlignUser::kDelete, s_Caption)) return -1;
  // On a side that has ended, the current number is not below the count, so the call deletes
  // nothing there.
  DeleteFrom(src, u_CurSource);
  DeleteFrom(tgt, u_CurTarget);
  return -1;
}

bool ct_Alignment::JoinSelection(ct_AlignAccess& side, int16_t automatic, uint16_t& first) {
  uint16_t numbers[DEPTH] = {};
  const uint16_t n = std::min<uint16_t>(side.SelectedSegmentNumbers(numbers, DEPTH), DEPTH);
  first = n > 0 ? numbers[0] : 1;
  // The last segment of a text is not the run's to join.
  uint16_t joinable = 0;
  while (joinable < n && numbers[joinable] < side.SegmentCount()) ++joinable;
  if (joinable > 1) {
    if (automatic && GetAlignTable().Options().Join) p_User->ShowPosition();
    if (!p_User->Ask(ct_AlignUser::kJoin, s_Caption)) return false;
    // Each join pulls the following segment into the first, so the number stays the same: 4, 5, 6
    // become one by two joins at 4.
    for (uint16_t k = 1; k < joinable; ++k) side.JoinSegmentAt(first);
    Select(side, first, 1);
  }
  return true;
}

// After the joins, the side with the lower first number gets the difference in empty segments:
// source 7 and target 5 put two in front of target 5. A refusal on the target side leaves a join
// already made in the source.
int16_t ct_Alignment::CheckUserSelection(int16_t automatic) {
  uint16_t s = 0, t = 0;
  if (!JoinSelection(*p_Source, automatic, s)) return 0;
  if (!JoinSelection(*p_Target, automatic, t)) return 0;
  // Empty segments make both pairs start at the same number; a side whose
  // cursor stands on its last segment has nothing to insert in front of.
  if (s > t && t < p_Target->SegmentCount())
    for (uint16_t k = 0; k < s - t; ++k) p_Target->SplitSegmentAt(t);
  if (t > s && s < p_Source->SegmentCount())
    for (uint16_t k = 0; k < t - s; ++k) p_Source->SplitSegmentAt(s);
  return 1;
}

void ct_Alignment::AccumulateStatistics() {
  uint16_t sn[DEPTH] = {}, tn[DEPTH] = {};
  const uint16_t ns = std::min<uint16_t>(p_Source->SelectedSegmentNumbers(sn, DEPTH), DEPTH);
  const uint16_t nt = std::min<uint16_t>(p_Target->SelectedSegmentNumbers(tn, DEPTH), DEPTH);
  // The slash keeps the sides apart: source 4, 5 with target 6 gives 4,5,/6, while source 4 with
  // target 5, 6 gives 4,/5,6,
  std::string key;
  for (uint16_t i = 0; i < ns; ++i) key += std::to_string(sn[i]) + ',';
  key += '/';
  for (uint16_t i = 0; i < nt; ++i) key += std::to_string(tn[i]) + ',';
  if (key == s_LastCounted) return;
  s_LastCounted = key;

  const ct_LangPair& pair = ct_LingAnal::LanguagePair();
  // Slot 0 of each side is only scratch space here; LoadLookAhead fills it again before the pass
  // searches.
  auto sum = [](ct_AlignAccess& side, ct_AlignSegment& slot, const uint16_t* numbers, uint16_t n, int16_t type,
                int32_t& words, int32_t& bytes) {
    for (uint16_t i = 0; i < n; ++i) {
      const char* record = side.SegmentRecord(numbers[i]);
      if (record == nullptr) continue;
      const std::string stored = record;
      slot.SetText(stored.c_str(), side.SegmentText(numbers[i]), 1);
      const ct_AlignSegment::Count c = slot.Counts(type);
      words += c.words;
      bytes += c.bytes;
    }
  };
  int32_t sw = 0, sb = 0, tw = 0, tb = 0;
  sum(*p_Source, ao_Source[0], sn, ns, pair.i_SourceType, sw, sb);
  sum(*p_Target, ao_Target[0], tn, nt, pair.i_TargetType, tw, tb);
  GetAlignTable().AddStatistics(ClampSum(sw), ClampSum(tw), ClampSum(sb), ClampSum(tb));
}
