// The dictionary window's list from answers that come from the terminology
// program: "term NUL answer NUL answer NUL NUL term ..." as the lookups of
// one segment's terms would give them, then the letters and words asked
// back.
//
// Checks: the text keeps its read-only flag, every letter that names a
// line answers with a text without line feeds, and asking never reads
// outside the rows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "fuzz_support.h"
#include "translation/dicthits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const bool shortEntries = (in.Byte() & 1) != 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> terms;
  while (!in.Empty() && terms.size() < 64) {
    std::string term = in.Until('\0');
    std::vector<std::string> answers;
    for (std::string a = in.Until('\0'); !a.empty() && answers.size() < 64; a = in.Until('\0')) answers.push_back(a);
    terms.emplace_back(term, answers);
  }
  ct_TxtRows text("fuzz.DIC", 1, 1, 1, 0, 0);
  text.po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kDictionary);
  text.ClearText();
  text.u_ReadOnly = 1;
  dicthits::ct_DictList list;
  size_t asked = 0;
  for (auto& [term, answers] : terms) {
    std::string exchange = term;
    const auto& these = answers;
    list.MarkTerm(text, exchange, [&](const std::string&) { return these; }, shortEntries);
    ++asked;
  }
  if (list.s_Pending.size() < 30000) list.Flush(text);
  FUZZ_CHECK(text.u_ReadOnly == 1);
  FUZZ_CHECK(asked == terms.size());
  for (char letter : std::string("AZ09az?:@")) {
    std::string e(1, letter);
    if (dicthits::ct_DictList::Translation(text, e)) FUZZ_CHECK(e.find('\n') == std::string::npos);
  }
  for (auto& [term, answers] : terms) {
    std::string e = term;
    dicthits::ct_DictList::Translation(text, e);
  }
  return 0;
}
