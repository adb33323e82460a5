/*
 * Checks words against a Hunspell dictionary and keeps the state that Correct in
 * speller_dialog.cpp relies on. Open picks the dictionary from the language set earlier, fixes the
 * two encodings and feeds the user's words to the engine; CheckWord then has each word converted
 * by ToDictionary before the engine sees it. CheckWord leaves its finding and the preceding word
 * in members, so Correct has to run before the next CheckWord. Close writes the user's words if
 * some were added, then empties the lists.
 */
#include "platform/dusmora/speller.h"

#include <hunspell/hunspell.hxx>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dusmora/codepage_convert.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/safe_file.h"

namespace {

std::string g_DictionaryDir = "/usr/share/hunspell";

// A lone "." stays whole, so the result is empty only for an empty word.
std::string WithoutFullStop(const std::string& w) {
  return w.size() > 1 && w.back() == '.' ? w.substr(0, w.size() - 1) : w;
}

}  // namespace

namespace dusmora {

std::string DictionaryFor(const std::string& languageCode) {
  static const struct {
    const char* code;
    const char* dictionary;
  } table[] = {
      {"ENG", "en_US"}, {"ENU", "en_US"}, {"ENA", "en_US"}, {"DEU", "de_DE"}, {"GER", "de_DE"},
      {"DES", "de_DE"}, {"DEA", "de_DE"}, {"FRA", "fr_FR"}, {"FRB", "fr_FR"}, {"FRC", "fr_FR"},
  };
  for (const auto& row : table)
    if (strcasecmp(row.code, languageCode.c_str()) == 0) return row.dictionary;
  return {};
}

void SetDictionaryDir(const std::string& dir) { g_DictionaryDir = dir.empty() ? "/usr/share/hunspell" : dir; }

// Open puts the code into a file name, so dots and path separators must be refused.
bool IsValidProfileCode(const std::string& code) {
  if (code.empty() || code.size() > 8) return false;
  // The unsigned type keeps the argument of isalnum in its valid range; bytes from 0x80 are
  // refused even where the locale counts them as letters.
  for (unsigned char c : code)
    if (!std::isalnum(c) || c >= 0x80) return false;
  return true;
}

// Cuts at each LF and drops one CR before it. "cat\r\na b\ndog" gives "cat" and "dog": the blank
// rules out "a b", and the last line, having no LF, ends at the end of the bytes.
std::vector<std::string> ParseUserWords(std::string_view bytes) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t nl = bytes.find('\n', at);
    if (nl == std::string_view::npos) nl = bytes.size();
    std::string_view line = bytes.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without the cast, letters from 0x80 up would be negative where char is signed and would
    // count as control characters.
    const bool clean = std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (!line.empty() && line.size() <= 100 && clean) words.emplace_back(line);
    at = nl + 1;
  }
  return words;
}

}  // namespace dusmora

// Constructor and destructor are defined here because unique_ptr needs the complete Hunspell type,
// which the header only declares. The destructor saves nothing: added words reach the file only
// through Close.
ct_Speller::ct_Speller() = default;
ct_Speller::~ct_Speller() = default;

// A null or overlong code becomes empty, which DictionaryFor does not find, so Open then returns
// 0.
void ct_Speller::SetLanguage(const char* code) { s_Language = code && std::strlen(code) <= 8 ? code : ""; }

int16_t ct_Speller::Open(const char* profileCode) {
  // Closing first saves words added under the former dictionary, and leaves the speller closed if
  // a check below fails.
  Close();
  if (!profileCode || !dusmora::IsValidProfileCode(profileCode)) return 0;
  const std::string dictionary = dusmora::DictionaryFor(s_Language);
  if (dictionary.empty()) return 0;
  const std::string base = g_DictionaryDir + "/" + dictionary;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(base + ".aff", ec) || !std::filesystem::is_regular_file(base + ".dic", ec))
    return 0;
  auto engine = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
  std::string encoding = engine->get_dict_encoding();
  if (encoding.empty()) encoding = "ISO8859-1";
  if (!dusmora::IsKnownEncoding(encoding)) return 0;
  const ct_LangTable& table = GetLangTable();
  const uint16_t key = table.GetFontKey(s_Language.c_str());
  s_CodePage = dusmora::IconvName(key == 0 ? 1252 : table.GetRecord(key).u_CodePage);
  s_DictEncoding = encoding;
  // IsOpen goes by this pointer, so it is set only once the checks have passed. The loop below
  // needs it and both encodings.
  p_Engine = std::move(engine);
  // Both parts of the name come from checks and a fixed table, never from
  // the caller's text as it stands.
  s_UserFile = std::string(GetPaths().GetProgramPath()) + "userdict." + profileCode + "." + dictionary;
  std::string bytes;
  if (dusmora::ReadWholeFile(s_UserFile, bytes, 1u << 20)) co_UserWords = dusmora::ParseUserWords(bytes);
  // A word that cannot be converted stays in co_UserWords, so a later Close still writes it back.
  for (const std::string& w : co_UserWords) {
    std::string inDict;
    if (ToDictionary(w, inDict)) p_Engine->add(inDict);
  }
  return 1;
}

void ct_Speller::AddUserWord(const std::string& word) {
  std::string inDict;
  if (word.empty() || word.size() > 100 || !ToDictionary(word, inDict)) return;
  p_Engine->add(inDict);
  co_UserWords.push_back(word);
  b_UserWordsChanged = true;
}

void ct_Speller::Close() {
  if (b_UserWordsChanged && !s_UserFile.empty()) {
    std::string body;
    for (const std::string& w : co_UserWords) body += w + "\n";
    dusmora::WriteFileSafely(s_UserFile, body);  // a failure keeps the earlier list
  }
  b_UserWordsChanged = false;
  co_UserWords.clear();
  s_UserFile.clear();
  p_Engine.reset();
  co_IgnoreAll.clear();
  co_ChangeAll.clear();
  s_Previous.clear();
  s_PreviousAsIs.clear();
  i_LastFinding = 0;
  s_LastWord.clear();
}

bool ct_Speller::ToDictionary(const std::string& word, std::string& out) const {
  return dusmora::ConvertBytes(s_CodePage, s_DictEncoding, word, out);
}

// The form with the full stop is tried first, so an abbreviation listed with its stop is accepted
// before the stem is looked up.
bool ct_Speller::Known(const std::string& word) const {
  std::string inDict;
  if (ToDictionary(word, inDict) && p_Engine->spell(inDict)) return true;
  const std::string stem = WithoutFullStop(word);
  return stem != word && ToDictionary(stem, inDict) && p_Engine->spell(inDict);
}

std::vector<std::string> ct_Speller::Suggest(const std::string& word) const {
  std::vector<std::string> out;
  std::string inDict;
  if (!p_Engine || !ToDictionary(WithoutFullStop(word), inDict)) return out;
  for (const std::string& s : p_Engine->suggest(inDict)) {
    std::string back;
    if (dusmora::ConvertBytes(s_DictEncoding, s_CodePage, s, back) && !back.empty()) out.push_back(back);
  }
  return out;
}

int16_t ct_Speller::CheckWord(dusmora::SpellWord* word, int16_t context) {
  if (!word || !p_Engine) return 0;
  const std::string w = word->GetStr();
  const std::string stem = WithoutFullStop(w);
  // The former values are copied before the members move on to this word, which happens in each
  // context and whatever the finding.
  const std::string previous = s_Previous;
  const std::string previousAsIs = s_PreviousAsIs;
  s_Previous = stem;
  s_PreviousAsIs = w;
  s_LastWord = w;
  i_LastFinding = 0;
  // A full stop ends the sentence: what follows repeats nothing.
  if (context == 0 && !previous.empty() && previousAsIs.back() != '.' && strcasecmp(previous.c_str(), stem.c_str()) == 0) {
    // Correct offers the first occurrence: for "the The" this keeps "the" rather than "The".
    s_PreviousAsIs = previousAsIs;
    i_LastFinding = dusmora::kSpellRepeated;
    return i_LastFinding;
  }
  if (co_IgnoreAll.count(w) || co_IgnoreAll.count(stem)) return 0;
  // A word with a stored Change All replacement is reported even if the dictionary has it, so that
  // Correct gets to put the replacement in.
  if (co_ChangeAll.count(w) || Known(w) == false) {
    i_LastFinding = dusmora::kSpellUnknown;
    return i_LastFinding;
  }
  return 0;
}
