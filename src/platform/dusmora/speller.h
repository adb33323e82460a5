// The speller: words of a text checked against a Hunspell dictionary of the
// text's language, in the language's code page (converted to and from the
// dictionary's encoding with iconv), and the decision dialog that offers the
// dictionary's suggestions. One object for the whole run (GetSpeller).
//
// Calling order: SetLanguage, Open, then CheckWord for each word and, after
// a finding, Correct; Close at the end of the run. The Change All and Ignore
// All lists last from Open to Close; the words the user adds go into the
// profile's word list for the dictionary ("userdict.<profile>.<dictionary>"
// in the program directory), which Open reads and Close writes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kelbrin/str.h"
#include "platform/win/types.h"

class Hunspell;

namespace dusmora {

using SpellWord = gStr<Bn_Bl, unsigned>;

inline constexpr UINT kSpellDialog = 30630;

// Decisions Correct answers.
inline constexpr int16_t kSpellLeave = 0;
inline constexpr int16_t kSpellChange = 1;
inline constexpr int16_t kSpellChangeCheck = 2;  // the user typed the correction: check it again
inline constexpr int16_t kSpellEnd = 3;
inline constexpr int16_t kSpellIgnoreAll = 4;
inline constexpr int16_t kSpellChangeAll = 5;

// Findings CheckWord answers besides 0.
inline constexpr int16_t kSpellUnknown = 1;
inline constexpr int16_t kSpellRepeated = 2;  // the word repeats the previous one: the range takes both

// The dictionary of a language code ("ENG" -> "en_US", "DEU" -> "de_DE",
// "FRA" -> "fr_FR", any letter case); empty for a code without one. Codes
// go through this fixed table only, never into a path.
std::string DictionaryFor(const std::string& languageCode);
// Where the dictionaries are (default /usr/share/hunspell).
void SetDictionaryDir(const std::string& dir);
// A profile code the speller takes: 1 to 8 letters or digits.
bool IsValidProfileCode(const std::string& code);

// The words of a user word list: one a line (LF or CR LF); empty lines,
// lines with blanks or control characters and lines longer than 100 bytes
// are left out.
std::vector<std::string> ParseUserWords(std::string_view bytes);

}  // namespace dusmora

class ct_Speller {
 public:
  ct_Speller();
  ~ct_Speller();
  ct_Speller(const ct_Speller&) = delete;
  ct_Speller& operator=(const ct_Speller&) = delete;

  // The window whose text is checked; it owns the decision dialog.
  HWND h_Window = 0;

  // The text's language code (its file extension without the dot).
  void SetLanguage(const char* code);
  // Loads the dictionary of the language; non-zero when the speller is open.
  int16_t Open(const char* profileCode);
  // 0 accepted; kSpellRepeated when the word repeats the previous one (only
  // in context 0, where the previous word is adjacent); kSpellUnknown for a
  // word the dictionary lacks. A word may end in a full stop, which is tried
  // with and without.
  int16_t CheckWord(dusmora::SpellWord* word, int16_t context);
  // The decision about the last finding (kSpell*); may put the correction
  // into the word.
  int16_t Correct(dusmora::SpellWord* word);
  void Close();

  bool IsOpen() const { return p_Engine != nullptr; }
  // The dictionary's suggestions for a word, in the language's code page;
  // those the code page cannot show are left out.
  std::vector<std::string> Suggest(const std::string& word) const;

 private:
  bool Known(const std::string& word) const;
  void AddUserWord(const std::string& word);
  bool ToDictionary(const std::string& word, std::string& out) const;

  std::string s_Language{};
  std::string s_CodePage{"CP1252"};
  std::string s_DictEncoding{};
  std::unique_ptr<Hunspell> p_Engine{};
  std::set<std::string> co_IgnoreAll{};
  std::map<std::string, std::string> co_ChangeAll{};
  std::string s_Previous{};        // the last word checked, without a full stop
  std::string s_PreviousAsIs{};    // that word as the text has it
  std::string s_UserFile{};
  std::vector<std::string> co_UserWords{};
  bool b_UserWordsChanged = false;
  int16_t i_LastFinding = 0;
  std::string s_LastWord{};
};

ct_Speller& GetSpeller();
