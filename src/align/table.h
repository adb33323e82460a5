// The settings of the alignment (align.ini) and the tag table of the current
// file format, in one process-wide object whose base holds the learnt
// statistics of the language pair.
//
// align.ini is read and written through the initialisation-file functions.
// Every value the computations of the signatures and the linguistic
// coefficient cannot take is refused when the file is read, with the warning
// "Coefficient is out of range": the load then returns 0 and changes
// nothing, so no run starts on settings that would break a check later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "align/count.h"

// The options in the layout of the options page's transfer buffer.
struct ct_AlignOptions {
  int16_t AllSteps = 1;
  int16_t ConfirmBelow = 0;
  char ac_Probability[6] = {};
  int16_t Join = 0;
  int16_t Move = 0;
  int16_t EnableDict = 0;
  int16_t EnableMove = 0;
  int16_t AccStat = 0;
  int16_t UseStat = 0;
  int16_t UseVandelixDict = 0;
};
static_assert(sizeof(ct_AlignOptions) == 24);
static_assert(offsetof(ct_AlignOptions, ac_Probability) == 4 && offsetof(ct_AlignOptions, Join) == 10 &&
              offsetof(ct_AlignOptions, UseVandelixDict) == 22);

// The twelve scroll-bar records of the coefficients page: groups 1..8, then
// Equals, Translations, WordsNum, ByteCount.
struct ct_AlignCoeffs {
  struct Bar {
    int16_t low = 0, high = 100, pos = 0;
  };
  static constexpr int kCount = 12;
  // The ranges of the bars; the positions are filled from the settings.
  Bar a_Bars[kCount] = {{}, {}, {}, {}, {}, {}, {}, {}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}};
};

struct ct_Tag {
  enum Type : int16_t { kCodeWord = 0, kMarker = 1, kSymbol = 2 };
  std::string s_Name{};
  int16_t i_Coefficient = 0;
  int16_t i_Group = 0;
  int16_t i_Type = kCodeWord;
  int16_t i_AttrRelevant = 0;
};

class ct_AlignTable : public ct_AlignCount {
 public:
  static constexpr int kGroups = 8;
  static constexpr int kKeyListBytes = 4096;
  static constexpr int kValueBytes = 128;

  // Reads the option sections; a missing file or key gives its default.
  // 1 and loaded; 0 (nothing changed, not loaded) when a coefficient is out
  // of range: groups and Equals/Translations 0..100, WordsNum/ByteCount
  // 0..200.
  int16_t LoadOptions(const std::string& fileName);
  // Writes the option sections back (never the tag sections); 0 when no
  // file is known or a write failed (file error 4).
  int16_t SaveOptions();
  // Reads the four tag sections of the format into a fresh table. 0 on an
  // empty value or a value out of range (the table is then empty).
  int16_t LoadTagTables(const std::string& fileName, const std::string& formatName);

  int16_t FindTag(const char* name, int16_t type) const;
  int16_t FindTag(const std::string& name, int16_t type) const { return FindTag(name.c_str(), type); }
  int16_t FindTagAt(const char* text, int16_t& length) const;
  int16_t TagCoefficient(int16_t n) const;
  int16_t IsAttrEnd(char c) const;
  const ct_Tag& GetTag(int16_t n) const;
  int16_t TagCount() const { return static_cast<int16_t>(co_TagInfo.size()); }

  void GetOptions(ct_AlignOptions& out) const { out = co_Options; }
  void SetOptions(const ct_AlignOptions& in);
  void GetCoeffs(ct_AlignCoeffs& out) const;
  // 0 and nothing changed when a value is outside its range.
  int16_t SetCoeffs(const ct_AlignCoeffs& in);

  // The fields the alignment reads; each read requires loaded settings.
  const ct_AlignOptions& Options() const;
  int16_t Probability() const;
  int16_t Equals() const;
  int16_t Translations() const;
  int16_t WordsNum() const;
  int16_t ByteCount() const;
  int16_t GroupImportance(int g) const;
  int16_t FullTags() const;

  int16_t IsLoaded() const { return b_IsLoaded; }
  int16_t TablesLoaded() const { return i_TablesLoaded; }
  const std::string& SettingsFile() const { return s_SettingsFile; }
  const std::string& FormatName() const { return s_FormatName; }
  const std::string& AttrEnd() const { return s_AttrEnd; }

  // Back to the state at program start (tests, and a fresh program).
  void Reset() { *this = ct_AlignTable(); }

 private:
  std::vector<ct_Tag> co_TagInfo{};
  ct_AlignOptions co_Options{};
  int16_t i_Probability = 0;
  int16_t i_Equals = 0, i_Translations = 0, i_WordsNum = 0, i_ByteCount = 0;
  int16_t ai_Groups[kGroups] = {};
  std::string s_SettingsFile{};
  int16_t b_IsLoaded = 0;
  int16_t i_TablesLoaded = 0;
  std::string s_FormatName{};
  std::string s_AttrEnd{};
  int16_t i_FullTags = 0;
};

ct_AlignTable& GetAlignTable();
