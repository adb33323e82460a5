// The dictionary window's text: one line per translation of a term found in
// the source segment, each headed by its hit letter in square brackets and
// beginning with the term in a normalised form by which it is found again.
// Line of letter L: "[L]" + NormalisedTerm + translation + "\n".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ct_TxtRows;

namespace dicthits {

inline constexpr char kFirstLetter = 'A';
inline constexpr char kFull = ':';  // the letter after '9': no line is free
inline constexpr char kTermEnd = 0x1D;
inline constexpr char kInfo = 0x12;

// " " + the word + " " 0x1D " "; a line feed behind a letter or digit of the
// script becomes a blank, any other line feed goes. With main and alternate
// script apart, converted for the alternate one.
std::string NormalisedTerm(const std::string& word, int16_t mainScript, int16_t altScript);

// 'A'..'Z', then '0'..'9', then kFull.
char NextLetter(char letter);
// The segment that holds the line of a hit letter: 2..27 for 'A'..'Z',
// 28..37 for '0'..'9'. Lower-case letters count as their capitals; any
// other character names no line (0).
uint16_t SegmentOfLetter(char letter);

// Whether the pending lines already list the term: at their very start or
// right behind a ']'.
bool PendingLists(const std::string& pending, const std::string& norm);
// Appends the line of one answer. With short entries, the answer keeps what
// stands before its first 0x12 and from its last 0x12 on.
void AppendLine(std::string& pending, char letter, const std::string& norm, const std::string& answer,
                bool shortEntries);

// The first segment (1..count) of the dictionary text whose text begins with
// the normalised term, compared without regard to case; 0 when none.
uint16_t FindHitRow(ct_TxtRows& text, const std::string& norm);
// The bare translation of a hit segment's text: what follows the 0x1D and
// its blank, up to the last line feed, cleaned as a hit; empty without 0x1D.
std::string BareTranslation(const std::string& segText);
// The term of a hit segment, as the terminology program is shown it: its
// text up to the blank before the 0x1D (so the leading blank stays); empty
// without 0x1D.
std::string ShownTerm(const std::string& segText);

// The list of one source segment's terms as the dictionary window builds
// it: hit lines gathered term by term, then inserted into its text at once.
class ct_DictList {
 public:
  using Lookup = std::function<std::vector<std::string>(const std::string& term)>;

  // A new list: letters from 'A' again, nothing pending.
  void Reset();
  // Adds the lines of a term (exchange) unless it is listed already; the
  // term is emptied when it has no translation or the list is full.
  void MarkTerm(ct_TxtRows& text, std::string& exchange, const Lookup& lookup, bool shortEntries);
  // Inserts the pending lines before the text's final character; false
  // when nothing was pending.
  bool Flush(ct_TxtRows& text);
  // The bare translation of a hit letter (one character) or of a listed
  // word into exchange; false (exchange trimmed) when there is none.
  static bool Translation(ct_TxtRows& text, std::string& exchange);

  char c_Letter = kFirstLetter;
  std::string s_Pending{};
};

}  // namespace dicthits
