/*
 * Keeps a list of term hits as text lines, each made of a bracketed letter, the normalised term
 * and an answer. MarkTerm looks a term up and collects lines, Flush adds them to the text, and
 * Translation finds an answer again by letter or term. The normalised form is the shared key, so
 * writing and searching must build it the same way.
 */
#include "translation/dicthits.h"

#include <cstring>

#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/langservices.h"
#include "translation/termedit.h"
#include "translation/termlink.h"

namespace dicthits {

// Wraps the word in spaces and adds the term end. A line feed turns into a space only after a
// letter or digit and is dropped otherwise: "data\nbase" gives "data base", but "data-\nbase"
// gives "data-base".
std::string NormalisedTerm(const std::string& word, int16_t mainScript, int16_t altScript) {
  std::string out = " ";
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '\0') break;
    if (c != '\n') {
      out += c;
      continue;
    }
    if (i > 0 && IsCharAlphaNumeric(word[i - 1], mainScript)) out += ' ';
  }
  out += ' ';
  out += kTermEnd;
  out += ' ';
  if (mainScript != altScript) {
    dusmora::Text t;
    t.Assign(out.c_str());
    ConvertForScript(&t, altScript);
    out = t.GetStr();
  }
  return out;
}

char NextLetter(char letter) {
  if (letter == 'Z') return '0';
  if (letter == '9' || letter == kFull) return kFull;
  return static_cast<char>(letter + 1);
}

// Letters count on from segment 2: 'A' is 65 - 63 = 2, 'Z' is 27, '0' is 48 - 20 = 28 and '9' is
// 37. Anything else gives 0, which is no segment.
uint16_t SegmentOfLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') return static_cast<uint16_t>(letter - 63);
  if (letter >= '0' && letter <= '9') return static_cast<uint16_t>(letter - 20);
  return 0;
}

bool PendingLists(const std::string& pending, const std::string& norm) {
  if (norm.empty()) return false;
  for (std::size_t at = pending.find(norm); at != std::string::npos; at = pending.find(norm, at + 1))
    if (at == 0 || pending[at - 1] == ']') return true;
  return false;
}

void AppendLine(std::string& pending, char letter, const std::string& norm, const std::string& answer,
                bool shortEntries) {
  // An answer is one line of the list: a line feed, a term end or a hit
  // marker inside it would cut the list's segments apart.
  std::string shown = answer;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    char& c = shown[i];
    if (c == '\n' || c == '\r' || c == kTermEnd) c = ' ';
    // Breaks up text that looks like a hit marker: "[B]" inside an answer becomes "(B]".
    if (c == '[' && i + 2 < shown.size() && shown[i + 2] == ']' &&
        ((shown[i + 1] >= 'A' && shown[i + 1] <= 'Z') || (shown[i + 1] >= '0' && shown[i + 1] <= '9')))
      c = '(';
  }
  if (shortEntries) {
    const std::size_t first = shown.find(kInfo);
    const std::size_t last = shown.rfind(kInfo);
    // Cuts from the first info mark up to the last, which stays. With # for the mark, "a#b#c"
    // becomes "a#c".
    if (first != std::string::npos && last != first) shown.erase(first, last - first);
  }
  pending += '[';
  pending += letter;
  pending += ']';
  pending += norm;
  pending += shown;
  pending += '\n';
}

uint16_t FindHitRow(ct_TxtRows& text, const std::string& norm) {
  if (norm.empty()) return 0;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
    const char* row = text.GetSegText(s);
    // The hit must lie at the very start of the row; a match further in is another term's line.
    if (IFirstSub(row, norm.c_str()) == row) return s;
  }
  return 0;
}

std::string BareTranslation(const std::string& segText) {
  const std::size_t end = segText.find(kTermEnd);
  if (end == std::string::npos) return {};
  std::string rest = segText.substr(end + 1);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  const std::size_t lf = rest.rfind('\n');
  if (lf != std::string::npos) rest.erase(lf);
  ct_TermLink::Text t;
  t.Assign(rest.c_str());
  ct_TermLink::CleanHit(t);
  return t.GetStr();
}

std::string ShownTerm(const std::string& segText) {
  const std::size_t end = segText.find(kTermEnd);
  if (end == std::string::npos || end == 0) return {};
  // Also drops the space that NormalisedTerm puts before the term end.
  return segText.substr(0, end - 1);
}

void ct_DictList::Reset() {
  c_Letter = kFirstLetter;
  s_Pending.clear();
}

void ct_DictList::MarkTerm(ct_TxtRows& text, std::string& exchange, const Lookup& lookup, bool shortEntries) {
  if (c_Letter == kFull) {
    exchange.clear();
    return;
  }
  const std::string norm = NormalisedTerm(exchange, text.i_MainScript, text.i_AltScript);
  // A term already listed leaves the exchange text alone, while a full list or a lookup without
  // answers empties it.
  if (PendingLists(s_Pending, norm) || FindHitRow(text, norm) != 0) return;
  const std::vector<std::string> answers = lookup(exchange);
  if (answers.empty()) exchange.clear();
  for (const std::string& answer : answers) {
    // Each answer uses up a letter, so the list can fill in the middle of a term; the remaining
    // answers are left out.
    if (c_Letter == kFull) break;
    AppendLine(s_Pending, c_Letter, norm, answer, shortEntries);
    c_Letter = NextLetter(c_Letter);
  }
}

bool ct_DictList::Flush(ct_TxtRows& text) {
  if (s_Pending.empty()) return false;
  const uint16_t last = text.GetSegCount();
  // Inserts before the last character of the last segment. The read-only mark is lifted just for
  // this insert.
  const ct_TextPos at{last, static_cast<int16_t>(text.GetRow(last).GetLen() - 1)};
  text.u_ReadOnly = 0;
  text.Insert(at, s_Pending.c_str(), static_cast<uint16_t>(s_Pending.size()), 1, 0);
  text.u_ReadOnly = 1;
  s_Pending.clear();
  return true;
}

bool ct_DictList::Translation(ct_TxtRows& text, std::string& exchange) {
  uint16_t s = 0;
  // A single character is read as a hit letter, anything longer as a term.
  if (exchange.size() == 1) {
    s = SegmentOfLetter(exchange[0]);
  } else {
    exchange = termedit::Trimmed(exchange);
    s = FindHitRow(text, NormalisedTerm(exchange, text.i_MainScript, text.i_AltScript));
  }
  if (s != 0 && s <= text.GetSegCount()) {
    const ct_Row& row = text.GetRow(s);
    const std::string seg(row.GetText(), row.GetLen());
    // A segment without a term end is no hit line, so the call fails and hands back the trimmed
    // input.
    if (seg.find(kTermEnd) != std::string::npos) {
      exchange = BareTranslation(seg);
      return true;
    }
  }
  exchange = termedit::Trimmed(exchange);
  return false;
}

}  // namespace dicthits
