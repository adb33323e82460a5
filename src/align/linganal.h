// The linguistic coefficient of a candidate pair (0..100, 50 neutral):
// equal words and dictionary translations raise it, word and byte counts
// that do not fit each other lower it. The language pair of the run is one
// process-wide record.
#pragma once

#include <cstdint>

class ct_AlignTable;
class ct_AlignDicts;
class ct_TermTranslations;

struct ct_LangPair {
  int16_t i_SourceId = -1;
  int16_t i_TargetId = -1;
  int16_t i_SourceType = 0;
  int16_t i_TargetType = 0;
  int16_t i_DictUsable = 0;
};

class ct_LingAnal {
 public:
  static constexpr int kMaxWords = 1024;

  // Sets the pair from the texts' language codes (their file extensions).
  // A code the dictionary does not hold, or one longer than three
  // characters, has no id: the dictionary is then not used for the pair.
  static void SetLanguagePair(const char* sourceCode, const char* targetCode);
  static const ct_LangPair& LanguagePair();
  static void SetLanguagePair(const ct_LangPair& pair);

  static int16_t EqualWords(const char* a, const char* b);
  static int16_t WordCount(const char* text, int16_t type);
  // terms: the source window's terminology translations, or null.
  static int16_t LinguisticCoefficient(const char* a, const char* b, ct_TermTranslations* terms, uint16_t first,
                                       uint16_t last);
  // The same with settings and dictionary given.
  static int16_t LinguisticCoefficient(const ct_AlignTable& table, ct_AlignDicts& dicts, const char* a,
                                       const char* b, ct_TermTranslations* terms, uint16_t first, uint16_t last);
  // n times p = p + c * (100 - p) / 100.
  static void OrCombine(int16_t& p, int16_t c, int16_t n);
};
