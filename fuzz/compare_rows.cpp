// The associative compare on any triple of rows: stored source segments,
// the segment being translated and stored translations all come from pair
// files and network units, and a terminology program may answer anything.
// Input: choices (language types, match value, transfer, term marking), then
// three rows, each a 16-bit length, its characters and as many attribute
// bytes.
//
// Checks: the source rows keep their characters and their marker and tag
// bits; the target row stays within a row's limit; the work stays within
// the compare's bound.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/row.h"
#include "fuzz_support.h"
#include "veskcmp/compare.h"

namespace {

// Words that begin with a capital are terms; a term has as many
// translations as its length modulo 3, each the term's first letters.
class FuzzTerms final : public ct_CmpTermSource {
 public:
  void MarkTerms(ct_Row* row, int16_t flag) override {
    const char* text = row->GetText();
    for (uint16_t i = 0; i < row->GetLen(); ++i) {
      if (text[i] < 'A' || text[i] > 'Z' || (i > 0 && text[i - 1] != ' ')) continue;
      uint16_t end = i;
      while (end < row->GetLen() && text[end] != ' ') ++end;
      row->SetAttr(i, static_cast<uint16_t>(end - i), engine::kAttrHit, 0);
      row->SetAttr(i, 1, engine::kAttrFirst, 0);
    }
    if (flag) row->u_Flags |= engine::kRowHasHits;
  }
  const char* LookupTranslations(const char* term, int16_t& count) override {
    const std::string t(term);
    answer.clear();
    count = static_cast<int16_t>(t.size() % 3);
    for (int16_t k = 0; k < count; ++k) {
      if (k > 0) answer += '\x1C';
      answer += t.substr(0, t.size() - static_cast<std::size_t>(k));
    }
    return answer.c_str();
  }
  std::string answer;
};

struct Rows {
  std::string text;
  std::string attrs;
};

Rows ReadRow(fuzz::Input& in) {
  const std::size_t wanted = std::min<std::size_t>(in.Word(), engine::kRowMaxLen);
  const std::size_t n = std::min(wanted, (in.Size() + 1) / 2);
  Rows out;
  for (std::size_t k = 0; k < n; ++k) {
    char c = static_cast<char>(in.Byte());
    out.text += c == '\0' ? ' ' : c;
  }
  for (std::size_t k = 0; k < n; ++k)
    out.attrs += static_cast<char>(in.Byte() & (engine::kAttrMarker | engine::kAttrTag | engine::kAttrHit |
                                                engine::kAttrFirst));
  return out;
}

void Fill(ct_Row& row, const Rows& rows) {
  row.Init(rows.text.data(), static_cast<uint16_t>(rows.text.size()));
  for (std::size_t i = 0; i < rows.attrs.size(); ++i) row.GetAttrs()[i] = static_cast<uint8_t>(rows.attrs[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  static const int16_t types[] = {0, -1, 1, 2};
  static const int16_t matches[] = {0, 50, 99, 100, 101, 101, 100, 80};
  const uint8_t choice = in.Byte();
  const int16_t sourceType = types[choice & 3];
  const int16_t targetType = types[(choice >> 2) & 3];
  const int16_t match = matches[(choice >> 4) & 7];
  const int16_t transfer = (choice & 0x80) ? 0 : 1;
  const uint8_t more = in.Byte();
  Rows parts[3];
  for (Rows& part : parts) part = ReadRow(in);

  ct_Row oldRow{};
  ct_Row newRow{};
  ct_Row target{};
  Fill(oldRow, parts[0]);
  Fill(newRow, parts[1]);
  Fill(target, parts[2]);
  FuzzTerms terms;
  ct_VeskCompare compare;
  compare.Connect(nullptr, (more & 1) ? &terms : nullptr);
  compare.i_TermMarking = (more & 2) ? 1 : 0;
  compare.Compare(&oldRow, &newRow, &target, sourceType, targetType, match, transfer);

  constexpr uint8_t kKept = engine::kAttrMarker | engine::kAttrTag;
  for (auto [row, part] : {std::pair{&oldRow, &parts[0]}, std::pair{&newRow, &parts[1]}}) {
    FUZZ_CHECK(std::string(row->GetText(), row->GetLen()) == part->text);
    for (uint16_t i = 0; i < row->GetLen(); ++i)
      FUZZ_CHECK((row->GetAttr(i) & kKept) == (static_cast<uint8_t>(part->attrs[i]) & kKept));
  }
  FUZZ_CHECK(target.GetLen() <= engine::kRowMaxLen);
  if (!transfer && match < 100) FUZZ_CHECK(std::string(target.GetText(), target.GetLen()) == parts[2].text);
  FUZZ_CHECK(compare.Steps() <= ct_VeskCompare::kStepBound);
  oldRow.Free();
  newRow.Free();
  target.Free();
  return 0;
}
