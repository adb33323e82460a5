// The alignment dictionary (align.dct): translation entries (one concept in
// up to 15 languages) and suffix entries (endings that correspond between
// languages), and the count of a source text's words whose translation the
// target text holds.
//
// ParseDictionary is the one reader of the format; LoadDictionary reads the
// file through it. Terms are kept as the file writes them, suffixes folded
// to capitals, since every comparison is made with folded text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "align/term.h"
#include "coll/array.h"

// The terminology program's translations of the terms marked in a range of
// source segments. The source window gives them; a window without a
// terminology server answers at once with nothing, and the range it is
// asked for must be clamped to the segments it offers.
class ct_TermTranslations {
 public:
  virtual ~ct_TermTranslations() = default;
  virtual std::vector<std::string> GetTermTranslations(uint16_t first, uint16_t last) = 0;
};

class ct_AlignDicts {
 public:
  static constexpr int MAXLANG = 15;
  static constexpr int TERMLEN = 64;
  using Entries = gArr<ct_Term, Bn_Bl>;

  // Reads the file; 1 when all was read. A file that cannot be opened gives
  // file error 1, a format fault the box with its text and the caption
  // "Alignment tool dictionary"; on 0 the dictionary is empty.
  int16_t LoadDictionary(const std::string& fileName);
  void FreeDictionary();
  // The index of a language code (case ignored), -1 when absent or when no
  // dictionary is loaded.
  int16_t LanguageId(const char* code) const;
  // Hits: source words whose dictionary translation, or stem with a
  // corresponding suffix, starts a word of the target; with a terminology
  // source, the terminology program's translations found in the target.
  int16_t CountTranslations(const char* source, const char* target, int16_t sourceId, int16_t targetId,
                            ct_TermTranslations* terms, uint16_t first, uint16_t last);

  static int16_t IsLetter(char c);
  static char FoldCase(char c);
  // The term (not empty) matches the text at that position.
  static int16_t MatchTerm(const char* term, const char* text);

  int16_t NumLangs() const { return i_NumLangs; }
  const char* Code(int i) const { return ac_Codes[i]; }
  const Entries& Translations(int lang) const { return co_Trans[lang]; }
  const Entries& Suffixes(int lang) const { return co_Suffix[lang]; }
  int16_t IsLoaded() const { return b_IsLoaded; }

  // The first word of a text that starts with a non-letter ("(Word", "1.
  // Word") is looked up like the others; off, the walk starts at the
  // text's first byte whatever it is and steps over that first word.
  bool b_SkipLeadingNonLetters = true;

 private:
  friend struct DictionaryParser;
  const char* FirstWord(const char* text) const;
  static const char* NextWord(const char* p);
  bool MatchesSomeWord(const char* term, const char* target, bool fromFirstLetter) const;
  void PrepareSuffixes(int16_t sourceId, int16_t targetId);
  void ResetSuffixes(int16_t sourceId);
  unsigned FindEntry(const char* p, int16_t sourceId) const;
  int16_t TargetHasEntry(unsigned entry, int16_t targetId, const char* target) const;
  unsigned FindSuffix(const char* p, int16_t sourceId, std::string& stem) const;
  int16_t TargetHasStemSuffix(unsigned entry, int16_t targetId, const std::string& stem, const char* target) const;

  char ac_Codes[MAXLANG][4] = {};
  Entries co_Trans[MAXLANG];
  Entries co_Suffix[MAXLANG];
  int16_t i_NumLangs = 0;
  int16_t i_SuffixFlag = 0;
  int16_t b_IsLoaded = 0;
};

namespace align_dct {
// Reads the bytes of a dictionary file into dicts (emptied first). Empty
// when all was read, else the text of the fault ("Invalid section", "Too
// many languages", "Term too long"); then dicts is empty again.
std::string ParseDictionary(std::string_view bytes, ct_AlignDicts& dicts);
}  // namespace align_dct

ct_AlignDicts& GetAlignDicts();
