/*
 * Rates how well a source and a target text fit each other. LinguisticCoefficient starts at 50,
 * lets OrCombine raise the value for equal words and translations, then lets CountPenalty lower it
 * for word and byte counts that lie apart. The record behind Pair() steers this: its types decide
 * how bytes are read as characters, its ids whether and how the dictionary is asked.
 * SetLanguagePair therefore has to run before texts are rated.
 */
#include "align/linganal.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "align/dicts.h"
#include "align/table.h"
#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/langtable.h"

namespace {

ct_LangPair& Pair() {
  static ct_LangPair pair;
  return pair;
}

// Without the cap a length of 40000 would turn into -25536 in the cast.
int16_t ClampLength(size_t n) { return static_cast<int16_t>(n < 32767 ? n : 32767); }

// The words of a text: runs of word characters; a double-byte character
// ends a word and forms none.
std::vector<std::string_view> Words(const char* text, int16_t type) {
  std::vector<std::string_view> words;
  const char* start = nullptr;
  const char* p = text;
  while (*p != '\0' && words.size() < ct_LingAnal::kMaxWords) {
    if (IsDBCSLeadByte(*p, type)) {
      if (start) words.emplace_back(start, static_cast<size_t>(p - start));
      start = nullptr;
      // A lead byte right before the terminator is skipped alone, so p never jumps over the end.
      p += p[1] == '\0' ? 1 : 2;
      continue;
    }
    if (IsCharAlphaNumeric(*p, type)) {
      if (!start) start = p;
    } else if (start) {
      words.emplace_back(start, static_cast<size_t>(p - start));
      start = nullptr;
    }
    ++p;
  }
  if (start && words.size() < ct_LingAnal::kMaxWords) words.emplace_back(start, static_cast<size_t>(p - start));
  return words;
}

// Every further 30 % by which the larger count exceeds the smaller lowers
// p by h percent.
void CountPenalty(int16_t& p, int32_t x, int32_t y, int16_t h) {
  const int32_t larger = x > y ? x : y;
  int32_t smaller = x < y ? x : y;
  if (smaller < 1) smaller = 1;
  // Counts 10 and 16 give (160 - 100) / 30 = 2 steps; with p = 75 and h = 10 they lead to 68, then
  // 62.
  const int32_t n = (larger * 100 / smaller - 100) / 30;
  KB_REQUIRE(n >= 0, kb::mod::AlignLingAnal, 211);
  for (int32_t k = 0; k < n && p > 0; ++k) p = static_cast<int16_t>(p - p * h / 100);
  KB_REQUIRE(p >= 0, kb::mod::AlignLingAnal, 214);
}

}  // namespace

void ct_LingAnal::SetLanguagePair(const char* sourceCode, const char* targetCode) {
  KB_REQUIRE(sourceCode != nullptr && targetCode != nullptr, kb::mod::AlignLingAnal, 52);
  ct_LangPair& pair = Pair();
  const ct_AlignDicts& dicts = GetAlignDicts();
  pair.i_SourceId = dicts.LanguageId(sourceCode);
  pair.i_TargetId = dicts.LanguageId(targetCode);
  pair.i_SourceType = GetLangTable().GetScript(sourceCode);
  pair.i_TargetType = GetLangTable().GetScript(targetCode);
  // A negative id on either side rules out the dictionary; the types are set all the same, because
  // counting words needs them.
  pair.i_DictUsable = pair.i_SourceId >= 0 && pair.i_TargetId >= 0;
}

const ct_LangPair& ct_LingAnal::LanguagePair() { return Pair(); }
void ct_LingAnal::SetLanguagePair(const ct_LangPair& pair) { Pair() = pair; }

void ct_LingAnal::OrCombine(int16_t& p, int16_t c, int16_t n) {
  KB_REQUIRE(p >= 0 && p <= 100 && c >= 0 && c <= 100, kb::mod::AlignLingAnal, 240);
  // Each step adds a share of what is left to 100, so p cannot pass it: with c = 50 and n = 2, p
  // goes from 50 to 75 and then to 87.
  for (int k = 0; k < n && p < 100; ++k) p = static_cast<int16_t>(p + c * (100 - p) / 100);
  KB_REQUIRE(p >= 0 && p <= 100, kb::mod::AlignLingAnal, 243);
}

int16_t ct_LingAnal::WordCount(const char* text, int16_t type) {
  KB_REQUIRE(text != nullptr, kb::mod::AlignLingAnal, 120);
  int32_t count = 0;
  bool start = true;
  for (const char* p = text; *p != '\0'; ++p) {
    if (IsDBCSLeadByte(*p, type)) {
      // Here a double-byte character is a word of its own, and letters after it begin a new one:
      // two letters, one such character and two letters make 3.
      ++count;
      start = true;
      if (*++p == '\0') break;
    } else if (IsCharAlphaNumeric(*p, type)) {
      if (start) ++count;
      start = false;
    } else {
      start = true;
    }
  }
  return static_cast<int16_t>(count < 32767 ? count : 32767);
}

int16_t ct_LingAnal::EqualWords(const char* a, const char* b) {
  KB_REQUIRE(a != nullptr && b != nullptr, kb::mod::AlignLingAnal, 150);
  const size_t la = std::strlen(a), lb = std::strlen(b);
  int result = 0;
  if (la > 0 && lb > 0 && a[la - 1] == b[lb - 1] && (a[la - 1] == '?' || a[la - 1] == '!')) result = 1;
  const std::vector<std::string_view> wa = Words(a, Pair().i_SourceType);
  const std::vector<std::string_view> wb = Words(b, Pair().i_TargetType);
  // Each target word can be matched once: "the the" against "the" yields 1. The comparison is
  // bytewise, so case matters.
  std::vector<bool> used(wb.size(), false);
  for (const std::string_view w : wa)
    for (size_t j = 0; j < wb.size(); ++j)
      if (!used[j] && wb[j] == w) {
        used[j] = true;
        ++result;
        break;
      }
  return static_cast<int16_t>(result);
}

int16_t ct_LingAnal::LinguisticCoefficient(const char* a, const char* b, ct_TermTranslations* terms, uint16_t first,
                                           uint16_t last) {
  return LinguisticCoefficient(GetAlignTable(), GetAlignDicts(), a, b, terms, first, last);
}

int16_t ct_LingAnal::LinguisticCoefficient(const ct_AlignTable& table, ct_AlignDicts& dicts, const char* a,
                                           const char* b, ct_TermTranslations* terms, uint16_t first,
                                           uint16_t last) {
  KB_REQUIRE(a != nullptr && b != nullptr, kb::mod::AlignLingAnal, 180);
  const ct_LangPair& pair = Pair();
  const ct_AlignOptions& options = table.Options();
  int16_t p = 50;
  OrCombine(p, table.Equals(), EqualWords(a, b));
  // The ids must also lie below the language count of the dictionaries passed in, which need not
  // be those the pair was set from.
  if (pair.i_DictUsable && options.EnableDict && dicts.IsLoaded() && pair.i_SourceId < dicts.NumLangs() &&
      pair.i_TargetId < dicts.NumLangs())
    OrCombine(p, table.Translations(),
              dicts.CountTranslations(a, b, pair.i_SourceId, pair.i_TargetId,
                                      options.UseVandelixDict ? terms : nullptr, first, last));
  int16_t wa = WordCount(a, pair.i_SourceType);
  const int16_t wb = WordCount(b, pair.i_TargetType);
  // Words on one side only rule the pair out, and no words on either side leave it neutral,
  // whatever p has gathered: "!" against "!" gives 50.
  if ((wa == 0) != (wb == 0)) return 0;
  if (wa == 0) return 50;
  if (options.UseStat) {
    wa = table.ExpectedWords(wa);
    if (wa == 0) wa = 1;
  }
  // Very short texts are exempt, as 1 word against 3 would already cost six steps. Half of a
  // setting of at most 200 keeps h within 100, so p cannot fall below 0.
  if (wa > 3 || wb > 3) CountPenalty(p, wa, wb, static_cast<int16_t>(table.WordsNum() / 2));
  int16_t la = ClampLength(std::strlen(a));
  const int16_t lb = ClampLength(std::strlen(b));
  if (options.UseStat) {
    la = table.ExpectedBytes(la);
    if (la == 0) la = 1;
  }
  if (la > 15 || lb > 15) CountPenalty(p, la, lb, static_cast<int16_t>(table.ByteCount() / 2));
  return p;
}
