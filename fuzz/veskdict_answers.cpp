// The compare link's two readers of what the terminology program hands back:
// the first input byte picks the reader. A lookup answer never yields more
// translations than it holds strings, and every translation is clean; a
// returned row is taken only when its text is the row's, and then changes
// nothing but the term marks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/row.h"
#include "engine/rowitems.h"
#include "fuzz_support.h"
#include "veskcmp/veskdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t n = size - 1;
  if (data[0] & 1) {
    ct_VeskDict::Text result;
    const int16_t count = ct_VeskDict::ReadAnswer(bytes, n, result);
    FUZZ_CHECK(count >= 0);
    const std::string text(result.GetStr(), result.GetLen());
    std::size_t pieces = 0;
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t to = text.find('\x1C', at);
      if (to == std::string::npos) to = text.size();
      const std::string piece = text.substr(at, to - at);
      if (!piece.empty()) {
        ++pieces;
        FUZZ_CHECK(piece.find_first_of("\x11\x12") == std::string::npos);
        FUZZ_CHECK(piece.front() != ' ' && piece.back() != ' ');
      }
      at = to + 1;
    }
    FUZZ_CHECK(pieces == static_cast<std::size_t>(count));
    return 0;
  }
  // The row is the record's own text when the record allows, so that the
  // take is reached; else a fixed one.
  std::string text = "den Stecker ziehen";
  if (engine::CheckFlatRecord(bytes, n) == engine::FlatCheck::kOk)
    text.assign(bytes + engine::kFlatHeaderBytes, engine::ReadFlatHeader(bytes).u_Length);
  ct_Row row;
  row.Init(text.data(), static_cast<uint16_t>(text.size()));
  for (uint16_t i = 0; i < row.GetLen(); ++i) row.GetAttrs()[i] = static_cast<uint8_t>(i * 37);
  const std::string before(reinterpret_cast<const char*>(row.GetAttrs()), row.GetLen());
  const uint16_t flags = row.GetFlags();
  const bool taken = ct_VeskDict::TakeMarkedRow(bytes, n, row, 1);
  FUZZ_CHECK(std::string(row.GetText(), row.GetLen()) == text);
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t kept = static_cast<uint8_t>(~(engine::kAttrHit | engine::kAttrFirst));
    FUZZ_CHECK((row.GetAttr(i) & kept) == (static_cast<uint8_t>(before[i]) & kept));
    if (!taken) FUZZ_CHECK(row.GetAttr(i) == static_cast<uint8_t>(before[i]));
  }
  if (!taken) FUZZ_CHECK(row.GetFlags() == flags);
  row.Free();
  return 0;
}
