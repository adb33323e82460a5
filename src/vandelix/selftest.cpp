/*
 * Stores one term pair, marks a flat row that holds the term in the plural, then looks it up in
 * other letter case; the first step that fails returns its message.
 */
#include "vandelix/selftest.h"

#include <cstring>
#include <vector>

#include "engine/rowitems.h"
#include "vandelix/answer.h"
#include "vandelix/matcher.h"

namespace vandelix {

std::string RunSelfTest() {
  ct_Dictionaries dicts;
  std::string error;
  if (!dicts.Add(":memory:", true, error)) return error;
  ct_TermBase& base = *dicts.First();
  const int64_t id = base.AddEntry("power cable", {}, true);
  if (id == 0 || !base.AddTarget(id, "Netzkabel")) return base.Error();

  const char text[] = "Unplug the power cables.";
  // Leaves out the closing NUL: 25 - 1 = 24 characters.
  const uint16_t n = sizeof text - 1;
  const uint16_t cap = engine::RowCapacityFor(n);
  std::vector<uint8_t> row(engine::kFlatHeaderBytes + cap, 0);
  engine::PutFlatU16(row.data() + 2, cap);
  engine::PutFlatU16(row.data() + 4, n);
  std::memcpy(row.data() + engine::kFlatHeaderBytes, text, n);
  const ct_MarkResult r = dicts.MarkFlatRow(row.data(), row.size());
  const uint8_t* attrs = row.data() + engine::kFlatHeaderBytes + cap / 2;
  if (r.check != engine::FlatCheck::kOk || r.terms != 1) return "marking found no term";
  // "power" starts at 11 and the "e" of "cables" is at 21, so the match covers 11 to 21 and the
  // plural "s" at 22 stays unmarked.
  if (attrs[11] != (engine::kAttrHit | engine::kAttrFirst) || (attrs[21] & engine::kAttrHit) == 0 ||
      (attrs[22] & engine::kAttrHit) != 0)
    return "marking set the wrong attributes";
  if ((engine::GetFlatU16(row.data()) & 0xC000) != 0xC000) return "marking left the flags";
  const ct_Answer a = BuildLookupAnswer(dicts.Lookup("Power Cables"), kTextBlockBytes);
  // The length 11 is nine letters and two NULs.
  if (a.bytes != std::string("Netzkabel\0", 11)) return "lookup gave the wrong answer";
  return {};
}

}  // namespace vandelix
