// Renumbering rewrites a marker's digits: they keep the run and tag
// attributes of the place they stand in, as a fresh parse gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "txtedit_helpers.h"

namespace {

using edittest::EditText;

std::vector<std::string> RawAttrs(const ct_TxtBase& text) {
  std::vector<std::string> out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
    const ct_Row& row = text.o_Rows[s];
    std::string attrs;
    for (uint16_t i = 0; i < row.GetLen(); ++i) attrs += std::to_string(row.GetAttr(i)) + " ";
    out.push_back(attrs);
  }
  return out;
}

void ExpectAsParsed(const EditText& text, bool tags) {
  std::string bytes = edittest::Bytes(text);
  bytes.pop_back();  // the final LF the fresh text has
  EditText fresh(bytes);
  if (tags) {
    fresh.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    for (uint16_t s = 1; s <= fresh.GetSegCount(); ++s) fresh.Reparse(s);
  }
  EXPECT_EQ(txttest::SegTexts(text), txttest::SegTexts(fresh));
  EXPECT_EQ(RawAttrs(text), RawAttrs(fresh));
}

TEST(TxtBaseRenumber, NewDigitsKeepTheRunAndTagTheyStandIn) {
  struct Case {
    const char* name;
    std::string bytes;
    bool tags;
  } cases[] = {
      {"marker inside a run", "\x9B" "ab\xAB" "1\x8B\xBB", false},
      {"run around the whole marker", "\x9B" "a\xAB" "1\xBB" "b\x8B" "c\xAB" "2\xBB", false},
      {"marker inside a tag", "<a\xAB" "1\xBB" "b>\xAB" "2\xBB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text;
    if (c.tags) text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    txttest::Fill(text, c.bytes);
    text.u_ProtectedMask = 0;
    // A new first segment renumbers every marker behind it.
    ASSERT_EQ(text.InsertSegMark({1, 0}, 0, ""), 1);
    text.EndEditStep();
    ExpectAsParsed(text, c.tags);
    ct_TextPos out{};
    ASSERT_NE(text.Undo(out), 0);
    text.EndEditStep();
    ExpectAsParsed(text, c.tags);
  }
}

}  // namespace
