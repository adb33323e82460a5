// The alignment dictionary reader on any bytes: what it accepts keeps every
// array of a kind equally long and every term non-empty and short, and
// counting translations with it never breaks a check; a refused file
// leaves the dictionary empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "align/dicts.h"
#include "fuzz_support.h"

namespace {

void CheckTerms(const ct_AlignDicts::Entries& entries, unsigned length) {
  FUZZ_CHECK(entries.GetLen() == length);
  for (unsigned k = 1; k <= entries.GetLen(); ++k) {
    const ct_Term& t = entries[k];
    FUZZ_CHECK(t.i_Count >= 0 && t.i_Count <= ct_Term::kMaxTerms && t.i_Active == 1);
    for (int i = 0; i < t.i_Count; ++i) {
      const size_t n = std::strlen(t.co_Terms[i].GetStr());
      FUZZ_CHECK(n >= 1 && n <= 62);
    }
  }
}

class Echo : public ct_TermTranslations {
 public:
  explicit Echo(std::string s) : s_Text(std::move(s)) {}
  std::vector<std::string> GetTermTranslations(uint16_t, uint16_t) override { return {s_Text, ""}; }
  std::string s_Text{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ct_AlignDicts d;
  const std::string fault = align_dct::ParseDictionary(bytes, d);
  if (!fault.empty()) {
    FUZZ_CHECK(fault == "Invalid section" || fault == "Too many languages" || fault == "Term too long");
    FUZZ_CHECK(d.IsLoaded() == 0 && d.NumLangs() == 0);
    return 0;
  }
  FUZZ_CHECK(d.IsLoaded() == 1 && d.NumLangs() <= ct_AlignDicts::MAXLANG);
  for (int lang = 0; lang < ct_AlignDicts::MAXLANG; ++lang) {
    CheckTerms(d.Translations(lang), d.Translations(0).GetLen());
    CheckTerms(d.Suffixes(lang), d.Suffixes(0).GetLen());
  }
  // The file's own bytes as source and target texts.
  const std::string text(bytes.c_str());
  const std::string half(text.substr(text.size() / 2));
  Echo terms(half);
  const int langs = d.NumLangs() < 4 ? d.NumLangs() : 4;
  for (int s = 0; s < langs; ++s)
    for (int t = 0; t < langs; ++t) {
      d.b_SkipLeadingNonLetters = (s + t) % 2 == 0;
      const int16_t hits = d.CountTranslations(text.c_str(), half.c_str(), static_cast<int16_t>(s),
                                               static_cast<int16_t>(t), &terms, 1, 1);
      FUZZ_CHECK(hits >= 0);
      FUZZ_CHECK(d.LanguageId(d.Code(s)) >= 0);
    }
  return 0;
}
