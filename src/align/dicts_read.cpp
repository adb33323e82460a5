// The reader of align.dct and the dictionary's loading.
#include <cstring>

#include "align/dicts.h"
#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/safe_file.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {

// A term holds at most this many bytes; one more is "Term too long".
constexpr size_t kMaxTerm = 62;
// A dictionary is a small text; a larger file is no dictionary.
constexpr size_t kReadLimit = 16u << 20;

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

struct DictionaryParser {
  ct_AlignDicts& d;
  std::string text{};
  size_t p = 0;

  bool AtEnd() const { return p >= text.size(); }

  void SkipLine() {
    while (!AtEnd() && text[p] != '\n') ++p;
    if (!AtEnd()) ++p;
  }

  // The index of the code, added when new; -1 for a 16th code.
  int Language(const char* code) {
    for (int i = 0; i < d.i_NumLangs; ++i) {
      bool same = true;
      for (int k = 0; k < 3 && same; ++k) same = FoldAscii(d.ac_Codes[i][k]) == FoldAscii(code[k]);
      if (same) return i;
    }
    if (d.i_NumLangs == ct_AlignDicts::MAXLANG) return -1;
    std::memcpy(d.ac_Codes[d.i_NumLangs], code, 3);
    d.ac_Codes[d.i_NumLangs][3] = '\0';
    return d.i_NumLangs++;
  }

  // An entry holds three terms; an empty term (or one cut empty by a NUL)
  // could never match and is dropped, as are terms beyond the third.
  static void AddTerm(ct_Term& entry, std::string term, bool suffix) {
    term.resize(std::strlen(term.c_str()));
    if (term.empty() || entry.i_Count >= ct_Term::kMaxTerms) return;
    if (suffix)
      for (char& c : term) c = ct_AlignDicts::FoldCase(c);
    entry.co_Terms[entry.i_Count++].Assign(term.c_str());
  }

  // The lines of one section, up to an empty line, a line starting with a
  // blank, or the end of the file.
  std::string Section(bool suffix) {
    ct_AlignDicts::Entries* arrays = suffix ? d.co_Suffix : d.co_Trans;
    for (int i = 0; i < ct_AlignDicts::MAXLANG; ++i) arrays[i].AddLast(nullptr);
    const unsigned entry = arrays[0].GetLen();
    while (!AtEnd() && text[p] != '\n' && text[p] != ' ') {
      // A line that the end of the file cuts inside its code names no
      // language.
      if (text.size() - p < 3) {
        p = text.size();
        break;
      }
      const int lang = Language(text.data() + p);
      if (lang < 0) return "Too many languages";
      p += 3;
      while (!AtEnd()) {
        const char c = text[p++];
        if (c == '\n') break;
        if (c != '"') continue;
        const size_t close = text.find('"', p);
        const size_t length = (close == std::string::npos ? text.size() : close) - p;
        if (length > kMaxTerm) return "Term too long";
        if (close == std::string::npos) {  // cut by the end of the file: dropped
          p = text.size();
          break;
        }
        AddTerm(arrays[lang][entry], text.substr(p, length), suffix);
        p = close + 1;
      }
    }
    return {};
  }

  std::string Parse() {
    while (!AtEnd()) {
      const char c = text[p++];
      if (c == ';') {
        SkipLine();
        continue;
      }
      if (c != '[') continue;
      const char kind = AtEnd() ? '\0' : text[p];
      if (kind != 'S' && kind != 'T') return "Invalid section";
      SkipLine();
      if (std::string fault = Section(kind == 'S'); !fault.empty()) return fault;
    }
    d.b_IsLoaded = 1;
    return {};
  }
};

namespace align_dct {

std::string ParseDictionary(std::string_view bytes, ct_AlignDicts& dicts) {
  dicts.FreeDictionary();
  DictionaryParser parser{dicts};
  // Read as text: a carriage return before a line feed belongs to the line
  // end.
  parser.text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) parser.text.push_back(bytes[i]);
  std::string fault = parser.Parse();
  if (!fault.empty()) {
    dicts.FreeDictionary();
    return fault;
  }
  return {};
}

}  // namespace align_dct

int16_t ct_AlignDicts::LoadDictionary(const std::string& fileName) {
  FreeDictionary();
  std::string bytes;
  if (!dusmora::ReadWholeFile(fileName, bytes, kReadLimit)) {
    GetErrorBox().FileError(1, fileName.c_str(), 0);
    return 0;
  }
  const std::string fault = align_dct::ParseDictionary(bytes, *this);
  if (!fault.empty()) {
    MessageBox(0, fault.c_str(), "Alignment tool dictionary", MB_OK);
    return 0;
  }
  return 1;
}

void ct_AlignDicts::FreeDictionary() {
  for (int i = 0; i < MAXLANG; ++i) {
    co_Trans[i].DelAll();
    co_Suffix[i].DelAll();
    std::memset(ac_Codes[i], 0, sizeof ac_Codes[i]);
  }
  i_NumLangs = 0;
  i_SuffixFlag = 0;
  b_IsLoaded = 0;
}

ct_AlignDicts& GetAlignDicts() {
  static ct_AlignDicts dicts;
  return dicts;
}
