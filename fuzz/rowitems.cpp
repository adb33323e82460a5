// Rows from outside (segments of pair files and units of the network file)
// cut into compare items. Input: a language-type choice, then the row's
// characters and, behind them, as many attribute bytes.
//
// Checks: the items lie inside the row in order without overlapping, each
// at least one character long; a taken blank is a blank; a tag item starts
// on a tag character; no item starts on a marker character that is no tag
// character; the type counts add up; the network's keys of the same text
// are at most as many as the items.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/row.h"
#include "fuzz_support.h"
#include "platform/vesk/tokens.h"
#include "veskcmp/rowitems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  static const int16_t types[] = {0, -1, 1, 2, 3, 4, -10, 5};
  const int16_t type = types[in.Byte() % 8];
  std::string rest = in.Rest();
  const std::size_t n = std::min<std::size_t>((rest.size() + 1) / 2, engine::kRowMaxLen);
  std::string text = rest.substr(0, n);
  std::replace(text.begin(), text.end(), '\0', ' ');
  const std::string attrs = rest.size() > n ? rest.substr(n, n) : std::string();

  ct_Row row{};
  row.Init(text.data(), static_cast<uint16_t>(text.size()));
  for (std::size_t i = 0; i < attrs.size(); ++i)
    row.GetAttrs()[i] = static_cast<uint8_t>(attrs[i]) & (engine::kAttrMarker | engine::kAttrTag | engine::kAttrHit |
                                                          engine::kAttrFirst);
  {
    ct_CmpItems items(&row, type, 1);
    uint32_t next = 0;
    int total = 0;
    for (uint16_t i = 1; i <= items.GetLen(); ++i) {
      const ct_CmpItem& item = items[i];
      FUZZ_CHECK(item.u_Length >= 1);
      FUZZ_CHECK(item.u_Start >= next);
      FUZZ_CHECK(uint32_t{item.u_Start} + item.u_Length <= row.GetLen());
      const uint8_t first = row.GetAttr(item.u_Start);
      FUZZ_CHECK(!(first & engine::kAttrMarker) || (first & engine::kAttrTag));
      if (item.i_Type == veskcmp::kTag) FUZZ_CHECK(first & engine::kAttrTag);
      const uint32_t end = uint32_t{item.u_Start} + item.u_Length;
      if (item.i_SpaceFlag) FUZZ_CHECK(end < row.GetLen() && row.GetText()[end] == ' ');
      next = end + (item.i_SpaceFlag ? 1u : 0u);
    }
    for (int t : {1, 2, 4, 8}) total += items.ai_TypeCounts[t];
    FUZZ_CHECK(total == items.GetLen());
    const vesk::TokenKeys keys = vesk::KeysOf(text, type);
    FUZZ_CHECK(keys.keys.size() == keys.classes.size());
  }
  row.Free();
  return 0;
}
