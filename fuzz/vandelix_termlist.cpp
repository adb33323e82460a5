// The term-list reader and import: any bytes. Every refusal names a line of
// the input; what is read imports whole, and its export reads back without
// a refusal and imports to the same export again.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "vandelix/termlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const vandelix::ct_TermList list = vandelix::ParseTermList(bytes);
  std::size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  for (const auto& e : list.errors) FUZZ_CHECK(e.lineNo >= 1 && e.lineNo <= lines && !e.reason.empty());
  for (const auto& l : list.lines) {
    FUZZ_CHECK(!l.source.empty() && l.source.size() <= vandelix::kMaxTermBytes);
    FUZZ_CHECK(l.source.find('\t') == std::string::npos && l.target.find('\t') == std::string::npos);
  }
  vandelix::ct_TermBase base;
  FUZZ_CHECK(base.Open(":memory:", true));
  vandelix::ct_ImportCount count;
  std::string error;
  FUZZ_CHECK(vandelix::ImportTermList(base, list.lines, count, error));
  FUZZ_CHECK(count.entries + count.targets + count.known >= list.lines.size());
  std::string exported;
  FUZZ_CHECK(vandelix::ExportTermList(base, exported));
  const vandelix::ct_TermList again = vandelix::ParseTermList(exported);
  FUZZ_CHECK(again.errors.empty());
  vandelix::ct_TermBase second;
  FUZZ_CHECK(second.Open(":memory:", true));
  FUZZ_CHECK(vandelix::ImportTermList(second, again.lines, count, error));
  std::string twice;
  FUZZ_CHECK(vandelix::ExportTermList(second, twice));
  FUZZ_CHECK(twice == exported);
  return 0;
}
