// The sample pair opened through the frame under its own project: the
// project's tag patterns reach the pair's texts, and the windows show the
// marked tags in their colours.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/rowitems.h"
#include "platform/dusmora/project.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

class PairTags : public WinTextTest {};

// The first row of a text and the attributes of its first characters.
std::string AttrsOf(const ct_TxtRows& text, uint16_t seg, uint16_t count) {
  std::string out;
  const ct_Row& row = text.GetRow(seg);
  for (uint16_t c = 0; c < count && c < row.GetLen(); ++c) out += std::to_string(row.GetAttr(c)) + " ";
  return out;
}

void ExpectTagsMarked() {
  for (ct_TextList* list : {&co_SrcList, &co_DstList}) {
    ct_TxtRows* text = list->First();
    ASSERT_NE(text, nullptr);
    const ct_Row& row = text->GetRow(1);
    ASSERT_EQ(std::string(row.GetText(), 4), "<h1>");
    EXPECT_NE(row.GetAttr(0) & engine::kAttrTag, 0) << text->o_Name.GetStr() << ": " << AttrsOf(*text, 1, 6);
    EXPECT_NE(row.GetAttr(3) & engine::kAttrTag, 0) << AttrsOf(*text, 1, 6);
    EXPECT_EQ(row.GetAttr(4) & engine::kAttrTag, 0) << AttrsOf(*text, 1, 6);
  }
}

TEST_F(PairTags, TheProjectsPatternsMarkTheTagsOfBothTexts) {
  ASSERT_EQ(GetProjectSettings().Load((home / "SAMPLE.PRJ").string().c_str()), 1);
  ASSERT_EQ(GetProjectSettings().a_TagPatterns.size(), 1u);
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ExpectTagsMarked();
  const std::string shot = Screenshot(WindowOfKind(wintext::kDst), "pair_tags_target");
  std::cout << "target window: " << shot << "\n";
}

// Patterns put in the record by hand (as the project dialog and the network
// window do) after the previous ones were compiled reach the next texts.
TEST_F(PairTags, PatternsChangedInTheRecordReachTheNextPair) {
  ct_ProjectSettings& project = GetProjectSettings();
  ASSERT_EQ(project.Load((home / "SAMPLE.PRJ").string().c_str()), 1);
  const std::vector<ct_TagPattern> sample = project.a_TagPatterns;
  project.a_TagPatterns.clear();
  EXPECT_EQ(project.GetTagRegExprs().GetLen(), 0);
  project.a_TagPatterns = sample;
  EXPECT_EQ(project.GetTagRegExprs().GetLen(), 1);
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ExpectTagsMarked();
  // A pattern changed in place is compiled anew as well.
  project.a_TagPatterns[0].s_Pattern = "<h[0-9]>";
  EXPECT_EQ(project.GetTagRegExprs().GetLen(), 1);
  EXPECT_EQ(project.GetTagRegExprs()[project.GetTagRegExprs().First()].i_Valid, 1);
}

}  // namespace
