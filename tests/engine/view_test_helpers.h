// Helpers for the tests of views, view positions, the cursor and the
// selection: small texts laid out without wrapping, so display lines end
// only at line feeds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/txtrows.h"
#include "engine/views.h"
#include "txt_helpers.h"

namespace viewtest {

inline ct_TextPos Pos(uint16_t seg, int16_t col) { return ct_TextPos{seg, col}; }

// Lines are laid out again from the start after the rows were filled.
inline void LayOutAfresh(ct_TxtRows& text) {
  text.SetWidth(-1, 1);  // 0xFFFF: no wrapping
  text.ResetLines();
}

// A text of one segment per line (each line gets its line feed), then the
// final line feed: n lines give n + 1 segments and n + 1 display lines.
inline std::unique_ptr<ct_TxtRows> LineText(const std::vector<std::string>& lines) {
  auto text = std::make_unique<ct_TxtRows>("lines.txt", 0, 1, 1, 0, 0);
  txttest::Prepare(*text, engine::MarkerKind::kLine);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  if (!bytes.empty()) txttest::Fill(*text, bytes);
  LayOutAfresh(*text);
  return text;
}

// n lines "line 1" ... "line n".
inline std::unique_ptr<ct_TxtRows> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return LineText(lines);
}

// A segmented text with markers «n» from the bytes as they lie in memory.
inline std::unique_ptr<ct_TxtRows> PairText(const std::string& bytes) {
  auto text = std::make_unique<ct_TxtRows>("pair.txt", 1, 1, 1, 0, 0);
  txttest::Prepare(*text, engine::MarkerKind::kPair);
  txttest::Fill(*text, bytes);
  LayOutAfresh(*text);
  return text;
}

// The positions of a text's list of marks that are not the stream's.
inline uint16_t HeldMarks(const ct_TxtRows& text) {
  return static_cast<uint16_t>(text.o_Marks.GetLen() - 1);
}

}  // namespace viewtest
