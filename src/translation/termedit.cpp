/*
 * Finds, marks, replaces and reads terms by moving the text's own current position along and
 * testing attributes and character classes on the way. The functions share that position and the
 * two display filters, which decide what a step or a search sees. ct_FilterScope puts the filters
 * back, but the position stays where the work ended. Hits that ApplyTerm marks can be read back
 * with WordAt and HitRuns.
 */
#include "translation/termedit.h"

#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "kelbrin/filename.h"
#include "kelbrin/stred.h"
#include "kelbrin/subst.h"

using namespace engine;

namespace termedit {

namespace {

constexpr char kTrimSet[] = " \n\r\t";

// Next can step over the end of the segment into another one, so a change of segment counts as an
// end as well.
bool AtStreamEnd(ct_TxtRows& t, uint16_t s) { return t.u_EndFlag != 0 || t.GetPos().u_Seg != s; }

// From the stream on to the first character that is not a letter or digit.
void ToWordEnd(ct_TxtRows& t) {
  const uint16_t s = t.GetPos().u_Seg;
  while (t.CharClass() == kClassWord) {
    t.Next(1);
    if (AtStreamEnd(t, s)) return;
  }
}

bool HasHit(ct_TxtRows& t, ct_TextPos p) { return t.IsValidPos(p) && (t.GetAttr(p) & kAttrHit) != 0; }

}  // namespace

// The old filters are saved before Set changes them, so scopes can nest and unwind in reverse
// order.
ct_FilterScope::ct_FilterScope(ct_TxtRows& text, uint8_t markerFilter, uint8_t tagFilter)
    : r_Text(text), u_Marker(text.u_MarkerFilter), u_Tag(text.u_TagFilter) {
  Set(markerFilter, tagFilter);
}

ct_FilterScope::~ct_FilterScope() {
  r_Text.u_MarkerFilter = u_Marker;
  r_Text.u_TagFilter = u_Tag;
}

void ct_FilterScope::Set(uint8_t markerFilter, uint8_t tagFilter) {
  r_Text.u_MarkerFilter = markerFilter;
  r_Text.u_TagFilter = tagFilter;
}

int ApplyTerm(ct_TxtRows& t, uint16_t s, const std::string& term, const std::string* translation) {
  if (s == 0 || s > t.GetSegCount() || term.empty()) return 0;
  ct_FilterScope filters(t, kMarkersShown, kTagsHidden);
  t.SetPos(ct_TextPos{s, 0}, 1);
  if (t.GetPos().u_Seg != s) return 0;  // nothing of the segment is shown
  // Steps allowed to reach a character outside the word: for valve, valves is accepted on the
  // second step and four extra letters are refused, while a term of two characters must end right
  // there.
  const int allowance = term.size() <= 2 ? 1 : 4;
  ct_TxtRows::Text pattern;
  pattern.Assign(term.c_str());
  int taken = 0;
  // The bound ends the work even if a search were to stop moving forward.
  for (int guard = 0; guard < 0x8000; ++guard) {
    ct_TextPos start{};
    if (t.Search(pattern, start, 1, 0) == 0) break;
    const ct_TextPos last = t.GetPos();
    // The characters behind decide whether it stands as a word.
    filters.Set(kMarkersShown, kTagsShown);
    bool accepted = false;
    for (int i = 0; i < allowance; ++i) {
      t.Next(1);
      if (AtStreamEnd(t, s) || t.CharClass() != kClassWord) {
        accepted = true;
        break;
      }
    }
    if (!accepted) {
      filters.Set(kMarkersShown, kTagsHidden);
      t.Normalize(1);
      if (AtStreamEnd(t, s)) break;
      continue;
    }
    t.SetPos(last, 1);
    t.Next(1);
    ct_TextPos behind = t.GetPos();
    if (translation == nullptr) {
      const bool touching = HasHit(t, behind) || (start != ct_TextPos{1, 0} && HasHit(t, t.Retreat(start, 1)));
      if (!touching) {
        t.SetPos(start, 1);
        // Only the term's own characters are marked, not the ending; a hit lying inside them is
        // cleared first and gives way to the new one.
        t.ClearAttrRange(behind, kAttrHit);
        t.SetAttrRange(behind, kAttrHit, 1);
        t.GetRow(s).u_Flags |= kRowHasHits;
        ++taken;
      }
      t.SetPos(behind, 1);
    } else {
      ToWordEnd(t);
      behind = t.GetPos();
      if (!translation->empty()) {
        filters.Set(kMarkersHidden, kTagsHidden);
        t.SetPos(start, 1);
        if (t.DeleteRange(behind) != 0) {
          const uint16_t n = static_cast<uint16_t>(translation->size());
          behind = start;
          // The search goes on behind the inserted text: a start at column 10 and six characters
          // give 16. Going on from the start would find the term again in a translation that
          // contains it.
          if (t.Insert(start, translation->c_str(), n, 1, 0) != 0) behind.i_Col = static_cast<int16_t>(start.i_Col + n);
          ++taken;
        }
        t.SetPos(behind, 1);
      }
    }
    filters.Set(kMarkersShown, kTagsHidden);
    t.Normalize(1);
    if (AtStreamEnd(t, s)) break;
  }
  return taken;
}

// A false result leaves start and end untouched. With valve marked at column 10 in valves, start
// is 10, the word is valve and end is 16, since the unmarked ending counts for end only.
bool WordAt(ct_TxtRows& t, ct_TextPos pos, ct_TextPos& start, ct_TextPos& end, std::string* word) {
  if (!t.IsValidPos(pos)) return false;
  ct_FilterScope filters(t, kMarkersShown, kTagsHidden);
  t.SetPos(pos, 1);
  if ((t.GetAttr(t.GetPos()) & kAttrHit) == 0) return false;
  if (t.ToTagStart(kAttrHit) == 0) return false;
  start = t.GetPos();
  filters.Set(kMarkersShown, kTagsShown);
  t.SkipOneRun(kAttrHit);
  if (word != nullptr) {
    const ct_TextPos runEnd = t.GetPos();
    filters.Set(kMarkersShown, kTagsHidden);
    t.SetPos(start, 1);
    ct_TxtRows::Text text;
    t.GetText(runEnd, text, 0, 0);
    *word = Trimmed(text.GetStr());
    t.SetPos(runEnd, 1);
  }
  ToWordEnd(t);
  end = t.GetPos();
  return true;
}

std::vector<ct_HitRun> HitRuns(ct_TxtRows& text, uint16_t s, bool oneRunEach) {
  std::vector<ct_HitRun> runs;
  if (s == 0 || s > text.GetSegCount()) return runs;
  ct_FilterScope filters(text, kMarkersShown, kTagsHidden);
  text.SetPos(ct_TextPos{s, 0}, 1);
  if (text.GetPos().u_Seg != s) return runs;
  for (int guard = 0; guard < 0x8000 && text.FindAttr(kAttrHit) != 0; ++guard) {
    const ct_TextPos start = text.GetPos();
    if (oneRunEach)
      text.SkipOneRun(kAttrHit);
    else
      text.SkipTag(kAttrHit, 1);
    const ct_TextPos end = text.GetPos();
    const bool segmentEnded = text.u_EndFlag != 0 || end.u_Seg != s;
    ct_TxtRows::Text got;
    text.SetPos(start, 1);
    // When the step over the run left the segment, end is no use as a limit, so the text is read
    // up to the row's last index.
    text.GetText(segmentEnded ? ct_TextPos{s, static_cast<int16_t>(text.GetRow(s).GetLen() - 1)} : end, got, 0, 0);
    const std::string term = Trimmed(got.GetStr());
    if (!term.empty()) runs.push_back({term, start, end});
    // A step that gained no ground would find the same run again and again.
    if (segmentEnded || !(start < end)) break;
    text.SetPos(end, 1);
  }
  return runs;
}

// Unlike ApplyTerm, this does not test the neighbours of a match, so valve is found inside valves.
bool SegmentHolds(ct_TxtRows& t, uint16_t s, const std::string& answer) {
  if (s == 0 || s > t.GetSegCount() || answer.empty()) return false;
  ct_FilterScope filters(t, kMarkersHidden, kTagsHidden);
  t.SetPos(ct_TextPos{s, 0}, 1);
  if (t.GetPos().u_Seg != s) return false;
  ct_TxtRows::Text pattern;
  pattern.Assign(answer.c_str());
  ct_TextPos found{};
  return t.Search(pattern, found, 0, 0) != 0;
}

bool RemoveUpdateMark(ct_TxtRows& t, ct_TextPos pos) {
  if (!t.IsValidPos(pos) || (t.GetAttr(pos) & kAttrRun) == 0) return false;
  const char open = t.u_CtrlMode ? '\x10' : '\x9B';
  const char close = t.u_CtrlMode ? '\x11' : '\x8B';
  // Both delimiters are found before anything goes, within the run.
  ct_TextPos from = pos;
  while (t.GetChar(from) != open) {
    // Retreat giving back the same position means there is nothing further back; leaving the run
    // ends the search too.
    const ct_TextPos back = t.Retreat(from, 1);
    if (back == from || (t.GetAttr(back) & kAttrRun) == 0) return false;
    from = back;
  }
  ct_TextPos to = t.Advance(from, 1);
  while (t.GetChar(to) != close) {
    const ct_TextPos on = t.Advance(to, 1);
    if (on == to || (t.GetAttr(on) & kAttrRun) == 0) return false;
    to = on;
  }
  // The mask is lifted only for the two deletions and put back whether or not they succeed. The
  // qualified calls go straight to ct_TxtEdit, past any override.
  const uint8_t mask = t.u_ProtectedMask;
  t.u_ProtectedMask = 0;
  // The closing one first, so the opening one's place stays.
  const int16_t done = t.ct_TxtEdit::DeleteChar(to) != 0 && t.ct_TxtEdit::DeleteChar(from) != 0;
  t.u_ProtectedMask = mask;
  return done != 0;
}

// Turns valve into Valve and Valve into valve; a character without case stays as it is.
void ToggleFirstCase(std::string& s, int16_t script) {
  if (s.empty()) return;
  const char upper = ToDBCSUpper(s[0], script);
  s[0] = upper == s[0] ? ToDBCSLower(s[0], script) : upper;
}

// An empty string counts as all capitals.
bool AllCapitals(const std::string& s) {
  for (char c : s)
    if (ToUpper(c) != c) return false;
  return true;
}

void ToCapitals(std::string& s, int16_t script) {
  for (char& c : s) c = ToDBCSUpper(c, script);
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(kTrimSet);
  // Without this test, substr would throw on a string of nothing but blanks. Two blanks, oil pump
  // and a line feed give a = 2 and b = 9, so eight characters are kept.
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(kTrimSet);
  return s.substr(a, b - a + 1);
}

std::string OneLine(const std::string& s) {
  ct_StrEd::String text;
  // Trimming first keeps a run at either end from turning into a blank.
  text.Assign(Trimmed(s).c_str());
  ct_SubstExpr runs("[\\s\\t\\n]+", "\\s", 1, 1, 0, 1);
  ct_StrEd ed;
  ed.Assign(&text);
  ed.SetSearch(&runs, 1);
  ed.ReplaceAll();
  return text.GetStr();
}

std::string Reference(const char* fileName, uint16_t s) {
  const ct_FileName name(fileName, 1, 1, 1, 1);
  std::string out = name.GetName().GetStr();
  out += '.';
  out += std::to_string(s);
  return out;
}

}  // namespace termedit
