// The key-string parser on any bytes: a known result, never more events
// than the limit, and after a parse that succeeds every modifier is let go
// as often as it was pressed. Hot-key texts parse without harm, and a hot
// key written as a token reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/keystring.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view keys(reinterpret_cast<const char*>(data), size);
  std::vector<uint16_t> events;
  const int r = app::ParseKeyString(keys, events);
  FUZZ_CHECK(r == app::kKeysPlayed || r == app::kKeysUnclosed || r == app::kKeysUnknownName ||
             r == app::kKeysTooMany);
  FUZZ_CHECK(events.size() <= app::kMaxKeyEvents);
  if (r == app::kKeysPlayed) {
    int toggles[3] = {};
    for (uint16_t e : events) {
      FUZZ_CHECK(e < 256);
      if (e >= 16 && e <= 18) ++toggles[e - 16];
    }
    for (int t : toggles) FUZZ_CHECK(t % 2 == 0);
  }
  uint8_t code = 0;
  uint16_t modifiers = 0;
  app::ParseHotKeyText(keys, code, modifiers);
  FUZZ_CHECK(modifiers <= 7);
  if (code != 0) {
    uint8_t again = 0;
    uint16_t againMods = 0;
    app::ParseHotKeyText(app::HotKeyToken(code, modifiers), again, againMods);
    FUZZ_CHECK(again == code && againMods == modifiers);
  }
  return 0;
}
