// The tag class table from outside: "section NUL tag NUL file", where file
// is the content of vostrel.ini and tag a tag text to classify.
//
// Checks: every entry holds a valid expression and a name without '=', there
// are no more entries than lines, a second load gives the same table, and
// classifying gives the name of an entry whose expression matches the whole
// tag, or leaves the tag as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tagclass.h"
#include "fuzz_support.h"
#include "platform/dusmora/paths.h"

namespace {

std::vector<std::string> NamesOf(ct_TagClassTable& table) {
  std::vector<std::string> out;
  for (uint16_t i = table.First(); i != 0; i = table.Next(i)) out.emplace_back(table[i].co_Name.GetStr());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  fuzz::Input in(data, size);
  const std::string section = in.Until('\0');
  const std::string tag = in.Until('\0');
  const std::string file = in.Rest();
  fuzz::ClearScratch();
  GetPaths().SetProgramPath(fuzz::ScratchDir().c_str());
  fuzz::WriteFile(fuzz::ScratchDir() + "/vostrel.ini", file);

  ct_TagClassTable& table = *GetTagClassTable();
  table.Load(section.c_str());
  size_t lines = 1;
  for (char c : file) lines += c == '\n';
  FUZZ_CHECK(table.GetLen() <= lines);
  const std::vector<std::string> names = NamesOf(table);
  for (uint16_t i = table.First(); i != 0; i = table.Next(i)) {
    FUZZ_CHECK(table[i].o_Regex.i_Valid == 1);
    FUZZ_CHECK(std::string(table[i].co_Name.GetStr()).find('=') == std::string::npos);
  }
  table.Load(section.c_str());
  FUZZ_CHECK(NamesOf(table) == names);

  ct_TagClassTable::Text text(tag.c_str());
  if (table.Classify(text)) {
    bool named = false;
    for (const std::string& name : names) named = named || name == text.GetStr();
    FUZZ_CHECK(named);
  } else {
    FUZZ_CHECK(std::string(text.GetStr()) == std::string(tag.c_str()));
  }
  table.Clear();
  return 0;
}
