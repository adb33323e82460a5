// Counting characters and words of segments, by translation state, with
// and without the characters of tags. The counters are read in place:
// sixteen 32-bit counters, then three 16-bit words of the text being
// counted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dusmora {
// Indices of the counters: per state class (completely, partially, not
// translated) characters then words, first with tags, then without.
enum WordCounter : int {
  kCharsCompleteTags = 0,
  kWordsCompleteTags,
  kCharsPartialTags,
  kWordsPartialTags,
  kCharsNotTags,
  kWordsNotTags,
  kCharsComplete,
  kWordsComplete,
  kCharsPartial,
  kWordsPartial,
  kCharsNot,
  kWordsNot,
  kCharsTotalTags,
  kWordsTotalTags,
  kCharsTotal,
  kWordsTotal,
  kWordCounters
};
}  // namespace dusmora

// A plain record, so the dialog can read the counters in place.
class ct_WordCount {
 public:

  uint32_t au_Counts[dusmora::kWordCounters] = {};
  // Of the text whose segments come next (the caller copies them in).
  uint16_t u_ControlMarkers = 0;  // segment markers in the control-character form
  int16_t i_MainScript = 0;
  int16_t i_AltScript = 0;

  // Counts one segment: attrs holds an attribute byte per character of
  // chars (NUL-terminated); state is the row's state (flags & 0x1FFF):
  // 8 and 16 count as completely translated, 2 and 4 as partially, the
  // rest as not translated. Marker characters and control characters are
  // not counted; a word is a run of characters between blanks (in the
  // break script, a word of its word breaking; in the double-byte scripts
  // every character).
  void AddSegment(const uint8_t* attrs, const char* chars, uint16_t state);
  void AddSegment(const uint8_t* attrs, const char* chars, std::size_t length, uint16_t state);
  // Sums the totals.
  void Finish();
  // Writes the results as a text file (crash-safely); flags 0. 1 on
  // success; a failure is shown as a file error and answers 0.
  int WriteLog(const char* name, int flags);

  uint32_t GetSegments() const { return u_Segments; }

  uint32_t u_Segments = 0;  // segments counted
};
