// Helpers for tests of the text classes: filling a fresh text and showing its
// segments and attributes in a form a table can hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/txtbase.h"

namespace txttest {

// A fresh text of the given marker kind.
template <class Text>
void Prepare(Text& text, engine::MarkerKind kind, uint16_t ctrlMode = 0) {
  text.po_MarkerExpr = &engine::SharedMarkerExpr(kind);
  text.u_CtrlMode = ctrlMode;
}

// Puts the bytes (line feeds as in memory) in front of the final line feed
// of a fresh text and parses them.
inline void Fill(ct_TxtBase& text, const std::string& bytes) {
  text.InsertRow(0, bytes.c_str(), static_cast<uint16_t>(bytes.size()));
}

inline std::string SegText(const ct_TxtBase& text, uint16_t s) {
  const ct_Row& row = text.o_Rows[s];
  return std::string(row.GetText(), row.GetLen());
}

inline std::vector<std::string> SegTexts(const ct_TxtBase& text) {
  std::vector<std::string> out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out.push_back(SegText(text, s));
  return out;
}

inline std::vector<uint16_t> States(const ct_TxtBase& text) {
  std::vector<uint16_t> out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out.push_back(text.o_Rows[s].GetState());
  return out;
}

// One letter per character: '.' none, 'm' marker, 'M' its first character,
// 't' tag-pattern match, 'T' its first character, 'r' delimited run,
// 'h' hit; '?' for any other combination.
inline std::string AttrMap(const ct_Row& row) {
  std::string out;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    switch (row.GetAttr(i)) {
      case 0: out += '.'; break;
      case 1: out += 'm'; break;
      case 129: out += 'M'; break;
      case 2: out += 't'; break;
      case 130: out += 'T'; break;
      case 8: out += 'r'; break;
      case 4: out += 'h'; break;
      default: out += '?'; break;
    }
  }
  return out;
}

inline std::vector<std::string> AttrMaps(const ct_TxtBase& text) {
  std::vector<std::string> out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out.push_back(AttrMap(text.o_Rows[s]));
  return out;
}

}  // namespace txttest
