// Helpers for tests of the character stream: a text of a language pair with
// its stream, filled from bytes, and short ways to place and read the stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/txtstrm.h"
#include "txt_helpers.h"

namespace strmtest {

// A name no file carries, so the text starts empty.
inline constexpr char kNoFile[] = "/nonexistent-corvane-dir/STREAM.TXT";

struct StrmText : ct_TxtStrm {
  explicit StrmText(const std::string& bytes = "", int16_t mainScript = 0, int16_t altScript = 0,
                    engine::MarkerKind kind = engine::MarkerKind::kPair)
      : ct_TxtStrm(kNoFile, 1) {
    txttest::Prepare(*this, kind, 0);
    i_MainScript = mainScript;
    i_AltScript = altScript;
    if (!bytes.empty()) txttest::Fill(*this, bytes);
  }
};

inline ct_TextPos Pos(uint16_t seg, int col) { return ct_TextPos{seg, static_cast<int16_t>(col)}; }

inline std::string ShowPos(ct_TextPos p) {
  return "(" + std::to_string(p.u_Seg) + "," + std::to_string(p.i_Col) + ")";
}

}  // namespace strmtest
