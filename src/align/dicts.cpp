// The translation count of the alignment dictionary.
#include <cstring>

#include "align/dicts.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

// The letters of one word taken for a suffix test.
constexpr size_t kMaxWord = ct_AlignDicts::TERMLEN - 1;

}  // namespace

// Bytes from 0x80 up count as letters except 0xAB and 0xBB, the angle quotation marks of Latin-1.
// Digits are not letters.
int16_t ct_AlignDicts::IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x80 && u != 0xAB && u != 0xBB);
}

// Bytes from 0xE0 up move down by 0x20, so 0xE9 becomes 0xC9. The unsigned copy is needed because
// char may be signed.
char ct_AlignDicts::FoldCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  if (u >= 0xE0) return static_cast<char>(u - 0x20);
  return c;
}

// Without a star the term must end where the word ends: "haus" matches "Haus," but not "Hausbau",
// while "haus*" matches both. A text that ends before the term does not match.
int16_t ct_AlignDicts::MatchTerm(const char* term, const char* text) {
  KB_REQUIRE(term != nullptr && text != nullptr && term[0] != '\0' && text[0] != '\0', kb::mod::AlignDicts, 131);
  while (*term != '\0' && *term != '*' && *text != '\0') {
    if (FoldCase(*term) != FoldCase(*text)) return 0;
    ++term, ++text;
  }
  if (*term == '*') return 1;
  return *term == '\0' && !IsLetter(*text);
}

// The comparison includes the terminator, so "DE" does not find "DEU". Leaving the loop at the end
// of the stored code keeps it from reading past a short argument.
int16_t ct_AlignDicts::LanguageId(const char* code) const {
  if (!b_IsLoaded || code == nullptr || std::strlen(code) > 3) return -1;
  for (int i = 0; i < i_NumLangs; ++i) {
    bool same = true;
    for (int k = 0; k < 4 && same; ++k) {
      char a = ac_Codes[i][k], b = code[k];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      same = a == b;
      if (a == '\0') break;
    }
    if (same) return static_cast<int16_t>(i);
  }
  return -1;
}

// The first byte is stepped over whatever it is, so the walk advances even from a non-letter.
const char* ct_AlignDicts::NextWord(const char* p) {
  if (*p == '\0') return p;
  ++p;
  while (*p != '\0' && IsLetter(*p)) ++p;
  while (*p != '\0' && !IsLetter(*p)) ++p;
  return p;
}

const char* ct_AlignDicts::FirstWord(const char* text) const {
  if (!b_SkipLeadingNonLetters) return text;
  while (*text != '\0' && !IsLetter(*text)) ++text;
  return text;
}

// MatchTerm requires both strings to be non-empty: the first test ensures it for the term, the
// loop condition for the text. fromFirstLetter skips leading non-letters regardless of
// b_SkipLeadingNonLetters.
bool ct_AlignDicts::MatchesSomeWord(const char* term, const char* target, bool fromFirstLetter) const {
  if (term[0] == '\0') return false;
  const char* q = target;
  if (fromFirstLetter)
    while (*q != '\0' && !IsLetter(*q)) ++q;
  else
    q = FirstWord(target);
  for (; *q != '\0'; q = NextWord(q))
    if (MatchTerm(term, q)) return true;
  return false;
}

// Switches off source suffix entries that have no target entry at the same index, or whose single
// ending is the same in both languages. i_SuffixFlag is set if at least one entry stays active.
// The marks are written into the dictionary itself, so ResetSuffixes must follow before the next
// count.
void ct_AlignDicts::PrepareSuffixes(int16_t sourceId, int16_t targetId) {
  i_SuffixFlag = 0;
  Entries& src = co_Suffix[sourceId];
  const Entries& tgt = co_Suffix[targetId];
  for (unsigned i = 1; i <= src.GetLen(); ++i) {
    if (tgt.GetLen() < i) {
      src[i].i_Active = 0;
      continue;
    }
    const ct_Term& s = src[i];
    const ct_Term& t = tgt[i];
    if (s.i_Count != 1 || t.i_Count != 1 || std::strcmp(s.co_Terms[0].GetStr(), t.co_Terms[0].GetStr()) != 0)
      i_SuffixFlag = 1;
    else
      src[i].i_Active = 0;
  }
}

void ct_AlignDicts::ResetSuffixes(int16_t sourceId) {
  Entries& src = co_Suffix[sourceId];
  for (unsigned i = 1; i <= src.GetLen(); ++i) src[i].i_Active = 1;
}

// Indexes start at 1, which leaves 0 for "none". The first matching entry wins, and its index is
// valid for every language because the reader adds an entry to all arrays at once.
unsigned ct_AlignDicts::FindEntry(const char* p, int16_t sourceId) const {
  const Entries& entries = co_Trans[sourceId];
  for (unsigned k = 1; k <= entries.GetLen(); ++k)
    for (int t = 0; t < entries[k].i_Count && t < ct_Term::kMaxTerms; ++t)
      if (MatchTerm(entries[k].co_Terms[t].GetStr(), p)) return k;
  return 0;
}

// An entry gives at most one hit, however many of its terms or words match.
int16_t ct_AlignDicts::TargetHasEntry(unsigned entry, int16_t targetId, const char* target) const {
  const ct_Term& e = co_Trans[targetId][entry];
  for (int t = 0; t < e.i_Count && t < ct_Term::kMaxTerms; ++t)
    if (MatchesSomeWord(e.co_Terms[t].GetStr(), target, false)) return 1;
  return 0;
}

unsigned ct_AlignDicts::FindSuffix(const char* p, int16_t sourceId, std::string& stem) const {
  std::string word;
  // Folded here because the suffixes are stored folded; a non-letter at p gives an empty word,
  // which no suffix matches.
  for (; word.size() < kMaxWord && IsLetter(*p); ++p) word.push_back(FoldCase(*p));
  const Entries& entries = co_Suffix[sourceId];
  for (unsigned k = 1; k <= entries.GetLen(); ++k) {
    if (!entries[k].i_Active) continue;
    for (int t = 0; t < entries[k].i_Count && t < ct_Term::kMaxTerms; ++t) {
      const std::string suffix = entries[k].co_Terms[t].GetStr();
      // The suffix must be shorter than the word, so the stem is never empty. "NATION" with the
      // suffix "TION" leaves "NA".
      if (suffix.size() < word.size() && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0) {
        stem = word.substr(0, word.size() - suffix.size());
        return k;
      }
    }
  }
  return 0;
}

// Joins the stem to each target ending of the entry: "NA" and "CION" give "NACION", which is then
// looked for at the word starts of the target.
int16_t ct_AlignDicts::TargetHasStemSuffix(unsigned entry, int16_t targetId, const std::string& stem,
                                          const char* target) const {
  const ct_Term& e = co_Suffix[targetId][entry];
  for (int t = 0; t < e.i_Count && t < ct_Term::kMaxTerms; ++t)
    if (MatchesSomeWord((stem + e.co_Terms[t].GetStr()).c_str(), target, false)) return 1;
  return 0;
}

int16_t ct_AlignDicts::CountTranslations(const char* source, const char* target, int16_t sourceId,
                                         int16_t targetId, ct_TermTranslations* terms, uint16_t first,
                                         uint16_t last) {
  KB_REQUIRE(source != nullptr && target != nullptr && b_IsLoaded && sourceId >= 0 && sourceId < i_NumLangs &&
                 targetId >= 0 && targetId < i_NumLangs,
             kb::mod::AlignDicts, 240);
  // Returns before PrepareSuffixes, so there are no marks to reset.
  if (source[0] == '\0' || target[0] == '\0') return 0;
  PrepareSuffixes(sourceId, targetId);
  int hits = 0;
  for (const char* p = FirstWord(source); *p != '\0'; p = NextWord(p)) {
    // A source word can score twice, once through its translation and once through its suffix.
    if (const unsigned k = FindEntry(p, sourceId)) hits += TargetHasEntry(k, targetId, target);
    if (i_SuffixFlag) {
      std::string stem;
      if (const unsigned k = FindSuffix(p, sourceId, stem)) hits += TargetHasStemSuffix(k, targetId, stem, target);
    }
  }
  // These translations are counted one by one, independent of the source words walked above.
  if (terms != nullptr)
    for (const std::string& t : terms->GetTermTranslations(first, last))
      if (!t.empty() && MatchesSomeWord(t.c_str(), target, true)) ++hits;
  ResetSuffixes(sourceId);
  return static_cast<int16_t>(hits < 32767 ? hits : 32767);
}
