// The macro-file reader on any bytes: what it reads writes back and reads
// the same again (names a dialog could not make aside), and every key
// string it holds parses without reading past its end.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/keystring.h"
#include "app/macrofile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<ct_MacroRecord> macros;
  ct_AutoTextList autotext;
  app::ReadMacroFile(bytes, macros, autotext);

  std::vector<ct_MacroRecord> back;
  ct_AutoTextList backText;
  app::ReadMacroFile(app::WriteMacroFile(macros, autotext), back, backText);
  FUZZ_CHECK(back.size() == macros.size());
  for (std::size_t i = 0; i < macros.size(); ++i) {
    FUZZ_CHECK(back[i].keys == macros[i].keys);
    // A tab or "<" inside a name read from a file can take the place of a
    // hot key when it is written back; the dialog lets no such name in.
    if (app::IsStorableMacroName(macros[i].name)) {
      FUZZ_CHECK(back[i].name == macros[i].name);
      FUZZ_CHECK(back[i].hotKey == macros[i].hotKey);
      if (macros[i].hotKey != 0) FUZZ_CHECK(back[i].modifiers == macros[i].modifiers);
    }
    std::vector<uint16_t> events;
    app::ParseKeyString(macros[i].keys, events);
    FUZZ_CHECK(events.size() <= app::kMaxKeyEvents);
  }
  FUZZ_CHECK(backText.Count() == autotext.Count());
  for (int i = 1; i <= autotext.Count(); ++i) {
    FUZZ_CHECK(backText.Get(i).name == autotext.Get(i).name);
    FUZZ_CHECK(backText.Get(i).text == autotext.Get(i).text);
  }
  return 0;
}
