// One alignment run: pairs the segments of a source text with those of its
// translation, one pair per pass, and marks each pair by selecting it on
// both sides. It looks DEPTH segments ahead on each side, scores candidate
// pairs from the signatures and the linguistic coefficient, and joins,
// inserts, deletes or moves segments to make pair n of the source match
// pair n of the target. Between two steps the user may change either
// selection; the next step takes it as the decision about the current pair.
//
// The run owns neither text nor the user: it works through the two
// accesses and asks through the user object, all of which must outlive it.
// The settings (GetAlignTable) must be loaded before construction; the
// statistics of the language pair are loaded at construction and, with
// AccStat, saved at destruction.
//
// Look-ahead slots beyond the last offered segment of a text are absent:
// they are never joined into a candidate and never chosen, so every
// selection and edit stays within the segments the text offers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "align/access.h"
#include "align/segment.h"

class ct_Alignment {
 public:
  static constexpr int DEPTH = 5;

  // The probability of a candidate pair: x is a look-ahead or work segment
  // of one side, y a look-ahead segment of the other; first..last the
  // source segments that the source-side text covers.
  using Scorer = std::function<int16_t(const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource,
                                       uint16_t first, uint16_t last)>;

  // programDir ends in '/' (or is empty): the statistics file is
  // programDir + source code + target code + ".STT".
  ct_Alignment(ct_AlignAccess& source, ct_AlignAccess& target, ct_AlignUser& user, const std::string& programDir);
  ~ct_Alignment();
  ct_Alignment(const ct_Alignment&) = delete;
  ct_Alignment& operator=(const ct_Alignment&) = delete;

  // One step: the probability 0..100 of the last pair selected, 0 when the
  // user refused a join, -1 when the end of either text was reached.
  int16_t Step();
  int16_t CheckUserSelection(int16_t automatic);
  int16_t FindBestJoin(int16_t& sourceIndex, int16_t& targetIndex);
  int16_t FindBestSkip(int16_t& targetSkip, int16_t& sourceSkip, int16_t& sourceCount, int16_t& targetCount,
                       int16_t& move);
  static int16_t CombineProbability(int16_t probability, int16_t coefficient);
  void AccumulateStatistics();

  // Replaces the pair probability (tests of the decision rules); an empty
  // function restores the standard one.
  void SetScorer(Scorer scorer) { f_Scorer = std::move(scorer); }
  // The title of every question (the interface language's "Alignment"),
  // at most 99 characters.
  void SetCaption(const std::string& caption) { s_Caption = caption.substr(0, 99); }
  const std::string& Caption() const { return s_Caption; }
  uint16_t CurrentSource() const { return u_CurSource; }
  uint16_t CurrentTarget() const { return u_CurTarget; }

 private:
  enum class Pass { kEnd, kStop, kContinue };
  Pass RunPass(int16_t& result);
  int16_t End();
  void LoadLookAhead();
  // The candidate's probability; 0 for an absent slot.
  int16_t Score(const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource, uint16_t first,
                uint16_t last) const;
  int16_t StandardScore(const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource, uint16_t first,
                        uint16_t last) const;
  // Joins a multi-segment selection after the question; false on Cancel.
  bool JoinSelection(ct_AlignAccess& side, int16_t automatic, uint16_t& first);
  // Selects a..a+count-1 on one side (clamped to the offered segments), or
  // removes the selection when count is 0.
  static void Select(ct_AlignAccess& side, uint32_t a, uint32_t count);
  bool SourcePresent(int i) const { return i < i_SourceSlots; }
  bool TargetPresent(int i) const { return i < i_TargetSlots; }

  std::string s_Caption = "Alignment";
  ct_AlignAccess* p_Source = nullptr;
  ct_AlignAccess* p_Target = nullptr;
  ct_AlignUser* p_User = nullptr;
  ct_AlignSegment ao_Source[DEPTH];
  ct_AlignSegment ao_Target[DEPTH];
  uint16_t u_CurSource = 0;
  uint16_t u_CurTarget = 0;
  // How many look-ahead slots hold offered segments.
  int i_SourceSlots = 0;
  int i_TargetSlots = 0;
  Scorer f_Scorer{};
  // The pair the statistics last counted, so that a pair seen by two
  // steps (a refused join, a cancelled skip) is learnt once.
  std::string s_LastCounted{};
};
