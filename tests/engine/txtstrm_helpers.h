// Helpers for tests of the character stream: a text of a language pair with
// its stream, filled from bytes, and short ways to walk the stream and show
// where it went.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/txtstrm.h"
#include "txt_helpers.h"

namespace strmtest {

// A name no file carries, so the text starts empty.
inline constexpr char kNoFile[] = "/nonexistent-corvane-dir/STREAM.TXT";

// Tag-pattern matches of the tests: anything in angle brackets.
inline constexpr char kAngleTags[] = "<[!>]*>";

struct StrmText : ct_TxtStrm {
  // bytes go in front of the final line feed; a pair text's segments end
  // with markers such as "\xAB" "1\xBB".
  explicit StrmText(const std::string& bytes = "", int16_t mainScript = 0, int16_t altScript = 0,
                    bool angleTags = false)
      : ct_TxtStrm(kNoFile, 1) {
    txttest::Prepare(*this, engine::MarkerKind::kPair, 0);
    i_MainScript = mainScript;
    i_AltScript = altScript;
    if (angleTags) AddTagRegExpr(ct_RegExpr(kAngleTags, 0, 0));
    if (!bytes.empty()) txttest::Fill(*this, bytes);
  }
};

// The end marker of segment n of a pair text.
inline std::string M(int n) { return "\xAB" + std::to_string(n) + "\xBB"; }

inline ct_TextPos Pos(uint16_t seg, int col) { return ct_TextPos{seg, static_cast<int16_t>(col)}; }

inline std::string Show(ct_TextPos p) { return std::to_string(p.u_Seg) + ":" + std::to_string(p.i_Col); }

// Steps forward with Next(prefix) from start until the end flag: the column
// of every character the stream stands on, "/ segment:column" where Next
// reported another segment, "end" when the flag came.
inline std::string WalkNext(StrmText& text, ct_TextPos start, int16_t prefix) {
  text.SetPos(start, prefix);
  std::string out = std::to_string(text.GetPos().i_Col);
  for (int guard = 0; guard < 500; ++guard) {
    const int16_t changed = text.Next(prefix);
    if (text.u_EndFlag) return out + " end";
    out += changed ? " / " + Show(text.GetPos()) : " " + std::to_string(text.GetPos().i_Col);
  }
  return out + " ...";
}

// Steps back with step from start until a step does not move the stream
// back: every position it stands on, the last one included when it moved.
template <class Step>
std::string WalkBack(StrmText& text, ct_TextPos start, Step step) {
  text.SetPos(start, 1);
  std::string out = Show(text.GetPos());
  for (int guard = 0; guard < 500; ++guard) {
    const ct_TextPos before = text.GetPos();
    step(text);
    if (text.GetPos() != before) out += " " + Show(text.GetPos());
    if (!(text.GetPos() < before)) return out;
  }
  return out + " ...";
}

}  // namespace strmtest
