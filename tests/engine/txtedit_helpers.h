// Helpers for tests of the editing layer: a text of a language pair, its
// bytes as one string, and the checks every edit must leave true.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/txtedit.h"
#include "txt_helpers.h"

namespace edittest {

struct EditText : ct_TxtEdit {
  explicit EditText(uint16_t ctrlMode = 0, engine::MarkerKind kind = engine::MarkerKind::kPair,
                    uint16_t segmented = 1)
      : ct_TxtEdit(segmented) {
    txttest::Prepare(*this, kind, ctrlMode);
  }
  EditText(const std::string& bytes, uint16_t ctrlMode = 0) : EditText(ctrlMode) { txttest::Fill(*this, bytes); }
};

inline ct_TextPos Pos(uint16_t seg, int col) { return ct_TextPos{seg, static_cast<int16_t>(col)}; }

// Every segment, one after the other, as a file holds them (LF as in memory).
inline std::string Bytes(const ct_TxtBase& text) {
  std::string out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out += txttest::SegText(text, s);
  return out;
}

// Every segment but the last ends with exactly one marker; the segments,
// states and attributes are those a fresh parse of the same bytes gives;
// every held position is a valid one.
inline void ExpectConsistent(const EditText& text, const std::string& where) {
  SCOPED_TRACE(where);
  const uint16_t last = text.GetSegCount();
  for (uint16_t s = 1; s < last; ++s) {
    const std::string attrs = txttest::AttrMap(text.o_Rows[s]);
    const std::size_t first = attrs.find('M');
    ASSERT_NE(first, std::string::npos) << "segment " << s << " has no marker";
    EXPECT_EQ(attrs.find_first_not_of('m', first + 1), std::string::npos) << "segment " << s << ": " << attrs;
    EXPECT_EQ(attrs.find_first_of("mM"), first) << "segment " << s << ": " << attrs;
  }
  EditText fresh(text.u_CtrlMode);
  fresh.po_MarkerExpr = text.po_MarkerExpr;
  fresh.SetTagRegExprs(text.o_TagExprs);
  // Row by row, as each may be up to a row long: the parse joins a row
  // without a marker to the next one, as one long row would be cut.
  for (uint16_t s = 1; s <= last; ++s) {
    std::string seg = txttest::SegText(text, s);
    if (s == last) seg.pop_back();  // the final line feed the fresh text has
    if (!seg.empty()) fresh.InsertRow(static_cast<uint16_t>(fresh.GetSegCount() - 1), seg.data(), static_cast<uint16_t>(seg.size()));
  }
  EXPECT_EQ(txttest::SegTexts(text), txttest::SegTexts(fresh));
  EXPECT_EQ(txttest::States(text), txttest::States(fresh));
  EXPECT_EQ(txttest::AttrMaps(text), txttest::AttrMaps(fresh));
  for (auto h = text.o_Marks.First(); h != 0; h = text.o_Marks.Next(h))
    EXPECT_TRUE(text.IsValidPos(text.o_Marks[h])) << text.o_Marks[h].u_Seg << "," << text.o_Marks[h].i_Col;
}

}  // namespace edittest
