// What the translation windows do to the characters of a text for the terms
// of a segment: marking and replacing a term's occurrences, finding the
// marked term under the caret, looking for a translation in a segment,
// removing an update mark, and the case rules and clean-ups of terms taken
// from or sent to the terminology program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/textpos.h"

class ct_TxtRows;

namespace termedit {

// Sets a text's display filters for a stretch of work whatever the nesting
// holds, and puts them back when it ends.
class ct_FilterScope {
 public:
  ct_FilterScope(ct_TxtRows& text, uint8_t markerFilter, uint8_t tagFilter);
  ~ct_FilterScope();
  ct_FilterScope(const ct_FilterScope&) = delete;
  ct_FilterScope& operator=(const ct_FilterScope&) = delete;
  void Set(uint8_t markerFilter, uint8_t tagFilter);

 private:
  ct_TxtRows& r_Text;
  uint8_t u_Marker = 0;
  uint8_t u_Tag = 0;
};

// Filters: markers shown, tags hidden; everything shown; plain text.
inline constexpr uint8_t kMarkersShown = 1;
inline constexpr uint8_t kTagsShown = 2;
inline constexpr uint8_t kMarkersHidden = 0xFE;
inline constexpr uint8_t kTagsHidden = 0xFD;

// The occurrences of term in segment s that stand as a word, with an ending
// of at most three letters for terms longer than two characters. Marking
// (translation null) gives each occurrence the hit bit unless a hit touches
// it; transferring replaces each occurrence, with its ending, by the
// translation (nothing when it is empty). The count of occurrences taken.
int ApplyTerm(ct_TxtRows& text, uint16_t s, const std::string& term, const std::string* translation);

// The marked term under pos: its first character, the place behind it (the
// end of the word when an ending is attached) and, with text, its visible
// characters trimmed.
bool WordAt(ct_TxtRows& text, ct_TextPos pos, ct_TextPos& start, ct_TextPos& end, std::string* word);

// A run of the hit bit in a segment: the term it marks (markers shown,
// tags hidden, trimmed), where it starts and where the step over it ended.
struct ct_HitRun {
  std::string s_Term{};
  ct_TextPos o_Start{};
  ct_TextPos o_End{};
};
// The hit runs of segment s, in order. oneRunEach keeps adjacent runs apart;
// otherwise a run ends also at the start of any other run (a tag inside).
std::vector<ct_HitRun> HitRuns(ct_TxtRows& text, uint16_t s, bool oneRunEach);

// Whether answer occurs in segment s, without regard to case.
bool SegmentHolds(ct_TxtRows& text, uint16_t s, const std::string& answer);

// Removes the delimiters of the update mark under pos, keeping its text;
// false (nothing deleted) when pos is not in one or a delimiter is missing.
bool RemoveUpdateMark(ct_TxtRows& text, ct_TextPos pos);

// Shift held: the first character changes case.
void ToggleFirstCase(std::string& s, int16_t script);
// Every character equals its single-byte capital (digits and signs count).
bool AllCapitals(const std::string& s);
void ToCapitals(std::string& s, int16_t script);

// Trimmed of blanks, line feeds, carriage returns and tabs at both ends.
std::string Trimmed(const std::string& s);
// Trimmed, and every run of blanks, tabs and line feeds one blank.
std::string OneLine(const std::string& s);
// The file's name without directory and extension, a dot, the segment.
std::string Reference(const char* fileName, uint16_t s);

}  // namespace termedit
