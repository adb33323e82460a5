// The bookmarks file from outside: "count bytes", where count (one byte)
// gives the segments of the text the bookmarks belong to and the rest is
// the bookmarks file.
//
// Checks: every bookmark read is a position of the text or unset; saving
// writes exactly the pairs held, and a fresh text reads back the same
// bookmarks.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "text_support.h"

namespace {

std::string TextOf(unsigned segments) {
  std::string out;
  for (unsigned s = 1; s <= segments; ++s)
    out += std::string(s % 7, 'w') + "\xAB" + std::to_string(s) + "\xBB" + (s % 3 == 0 ? "\r\n" : "");
  return out + "tail";
}

std::string PairsOf(const ct_TxtBase& text) {
  std::string out;
  for (uint16_t n = 1; n <= text.o_Bookmarks.GetLen() && n != 0; ++n) {
    const ct_TextPos p = text.GetBookmark(n);
    const auto col = static_cast<uint16_t>(p.i_Col);
    out += static_cast<char>(p.u_Seg & 0xFF);
    out += static_cast<char>(p.u_Seg >> 8);
    out += static_cast<char>(col & 0xFF);
    out += static_cast<char>(col >> 8);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const unsigned segments = in.Byte();
  const std::string idx = in.Rest();
  fuzz::ClearScratch();
  const std::string path = fuzz::ScratchDir() + "/MARKS.DEU";
  fuzz::WriteFile(path, TextOf(segments));
  fuzz::WriteFile(fuzz::ScratchDir() + "/MARKS.idx", idx);
  dusmora::RecordingFileErrors errors;

  std::string held;
  {
    auto text = fuzz::OpenText(path, true, engine::MarkerKind::kPair);
    text->Load();
    FUZZ_CHECK(errors.shown.empty());
    text->LoadBookmarks();
    FUZZ_CHECK(text->o_Bookmarks.GetLen() <= idx.size() / 4);
    for (uint16_t n = 1; n <= text->o_Bookmarks.GetLen() && n != 0; ++n) {
      const ct_TextPos p = text->GetBookmark(n);
      FUZZ_CHECK(text->IsValidPos(p) || (p.u_Seg == 0 && p.i_Col == 0));
    }
    held = PairsOf(*text);
    FUZZ_CHECK(text->SaveBookmarks(0) == 1);
    if (!held.empty()) FUZZ_CHECK(fuzz::ReadFile(fuzz::ScratchDir() + "/MARKS.idx") == held);
  }
  auto again = fuzz::OpenText(path, true, engine::MarkerKind::kPair);
  again->Load();
  again->LoadBookmarks();
  FUZZ_CHECK(PairsOf(*again) == held);
  return 0;
}
