// What the terminology program leaves in the link's blocks, as the link
// reads it back. The first input byte picks the block: 0 the searched row
// (block 0), 1 the lookup answers (block 1), 2 the chosen term (block 2);
// the rest of the input is the block's content (zeros behind it).
//
// Checks: a row is taken only with its own length, never changes the
// text, and keeps every attribute bit but the hit marks; the answers and
// the term lie within the block.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/win/kernel_global.h"
#include "translation/termlink.h"

namespace {

void Fill(HGLOBAL block, const uint8_t* data, size_t size) {
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  const size_t room = GlobalSize(block);
  std::memset(p, 0, room);
  std::memcpy(p, data, size < room ? size : room);
  GlobalUnlock(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static ct_TermLink* link = [] {
    auto* l = new ct_TermLink();
    l->SetActiveClient(1);
    return l;
  }();
  const int which = data[0] % 3;
  Fill(link->GetBlock(which), data + 1, size - 1);
  if (which == 0) {
    const char text[] = "Dachziegel auf dem Haus";
    ct_Row row{};
    row.Init(text, sizeof text - 1);
    row.u_Flags = 0x2010;
    for (uint16_t i = 0; i < row.GetLen(); ++i) row.FillAttr(i, 1, static_cast<uint8_t>(i * 37));
    std::string before(reinterpret_cast<const char*>(row.GetAttrs()), row.GetLen());
    link->ReadSegment(row);
    FUZZ_CHECK(std::memcmp(row.GetText(), text, sizeof text - 1) == 0);
    FUZZ_CHECK((row.GetFlags() & 0x3FFF) == 0x2010);
    for (uint16_t i = 0; i < row.GetLen(); ++i)
      FUZZ_CHECK((row.GetAttr(i) & 0x7B) == (static_cast<uint8_t>(before[i]) & 0x7B));
    row.Free();
  } else if (which == 1) {
    size_t total = 0;
    for (const std::string& a : link->LookupAnswers()) {
      FUZZ_CHECK(!a.empty() && a.find('\0') == std::string::npos);
      total += a.size() + 1;
    }
    FUZZ_CHECK(total <= ct_TermLink::kTextBlockBytes);
  } else {
    FUZZ_CHECK(link->ChosenTerm().size() < ct_TermLink::kTextBlockBytes);
  }
  return 0;
}
