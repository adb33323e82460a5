// A terminology program in a table, and the rows' attributes as letters, for
// the compare tests.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/row.h"
#include "veskcmp/termsource.h"

namespace cmptest {

// Marks every whole-word occurrence of its terms; answers lookups from a map
// (translations joined by 0x1C).
class TableTermSource final : public ct_CmpTermSource {
 public:
  std::vector<std::string> terms;
  std::map<std::string, std::vector<std::string>> translations;
  std::string answer;
  int lookups = 0;
  int closes = 0;

  void Close() override { ++closes; }

  void MarkTerms(ct_Row* row, int16_t flag) override {
    const std::string text(row->GetText(), row->GetLen());
    for (const std::string& term : terms) {
      for (std::size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + 1)) {
        const std::size_t end = at + term.size();
        const bool whole = (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                           (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])));
        if (!whole) continue;
        row->SetAttr(static_cast<uint16_t>(at), static_cast<uint16_t>(term.size()), engine::kAttrHit, 0);
        row->SetAttr(static_cast<uint16_t>(at), 1, engine::kAttrFirst, 0);
      }
    }
    if (flag) row->u_Flags |= engine::kRowHasHits;
  }

  const char* LookupTranslations(const char* term, int16_t& count) override {
    ++lookups;
    answer.clear();
    count = 0;
    auto found = translations.find(term);
    if (found == translations.end()) return answer.c_str();
    for (const std::string& t : found->second) {
      if (count > 0) answer += '\x1C';
      answer += t;
      ++count;
    }
    return answer.c_str();
  }
};

// One letter per character for its compare mark: '.' none, c changed,
// a added, r removed, m moved, p moved and added, q moved and changed,
// s moved and removed; upper case with the first-character bit ('^' when
// the bit stands alone).
inline std::string Marks(const ct_Row& row) {
  std::string out;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t a = row.GetAttr(i);
    static const char letters[] = ".caprqsm";
    char c = letters[(a & 0x70) >> 4];
    if (a & engine::kAttrFirst) c = c == '.' ? '^' : static_cast<char>(std::toupper(c));
    out += c;
  }
  return out;
}

// One letter per character for the other bits: '.' none, t transfer text,
// h term hit, b both, k marker.
inline std::string Bits(const ct_Row& row) {
  std::string out;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t a = row.GetAttr(i);
    const bool run = a & engine::kAttrRun;
    const bool hit = a & engine::kAttrHit;
    out += (a & engine::kAttrMarker) ? 'k' : run && hit ? 'b' : run ? 't' : hit ? 'h' : '.';
  }
  return out;
}

// The row's text with the transfer's brackets shown as [ and ].
inline std::string Shown(const ct_Row& row) {
  std::string out(row.GetText(), row.GetLen());
  for (char& c : out) c = c == '\x10' ? '[' : c == '\x11' ? ']' : c;
  return out;
}

}  // namespace cmptest
