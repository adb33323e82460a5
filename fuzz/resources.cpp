// Resource files from outside: the input is the file's text.
//
// Checks: the parser reports success exactly when it lists no error; every
// error names the file, a line of it and what is wrong; a second parse gives
// the same errors and resources; and parsing the text again into the set
// that already holds it adds nothing, as the first definition stays.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/win/res_parse.h"

namespace {

const char kName[] = "fuzz.resources";

struct Counts {
  size_t strings = 0, menus = 0, dialogs = 0, accelerators = 0, files = 0, names = 0;
  bool operator==(const Counts&) const = default;
};

Counts CountsOf(const win::ResourceSet& set) {
  return {set.strings.size(), set.menus.size(), set.dialogs.size(), set.accelerators.size(), set.files.size(),
          set.names.size()};
}

std::vector<std::string> Texts(const std::vector<win::ResourceError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.Text());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
  int lines = 1;
  for (char c : text) lines += c == '\n';

  win::ResourceSet set;
  std::vector<win::ResourceError> errors;
  const bool ok = win::ParseResources(text, kName, set, errors);
  FUZZ_CHECK(ok == errors.empty());
  for (const auto& e : errors) {
    FUZZ_CHECK(e.file == kName);
    FUZZ_CHECK(e.line >= 1 && e.line <= lines);
    FUZZ_CHECK(!e.message.empty());
  }

  win::ResourceSet again;
  std::vector<win::ResourceError> againErrors;
  FUZZ_CHECK(win::ParseResources(text, kName, again, againErrors) == ok);
  FUZZ_CHECK(Texts(againErrors) == Texts(errors));
  FUZZ_CHECK(CountsOf(again) == CountsOf(set));

  const Counts before = CountsOf(set);
  std::vector<win::ResourceError> twiceErrors;
  win::ParseResources(text, kName, set, twiceErrors);
  FUZZ_CHECK(CountsOf(set) == before);
  return 0;
}
