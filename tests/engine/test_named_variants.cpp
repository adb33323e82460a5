// The operations that stand beside an owning one for callers that need
// other behaviour: the run step that keeps adjacent runs apart, the filter
// raise with chosen filters, the blank skip over markers, the 16-bit
// segment count.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cursor.h"
#include "txtstrm_helpers.h"
#include "view_test_helpers.h"

namespace {

using namespace engine;
using strmtest::M;
using strmtest::Pos;
using strmtest::StrmText;

// Two term runs side by side ("redbox": "red" and "box"), a tag inside a
// third run, and a plain character behind.
void MarkRuns(StrmText& text) {
  uint8_t* a = text.GetSegAttrs(1);
  const char* row = text.GetSegText(1);
  // red, box: columns 0-2 and 3-5; "a<b>c" at 7-11 one run with the tag inside.
  for (int c = 0; c <= 5; ++c) a[c] |= kAttrHit;
  a[0] |= kAttrFirst;
  a[3] |= kAttrFirst;
  for (int c = 7; c <= 11; ++c) a[c] |= kAttrHit;
  a[7] |= kAttrFirst;
  ASSERT_EQ(std::string(row, 13), "redbox a<b>cz");
}

TEST(NamedVariants, SkipOneRunStopsAtTheNextRunOfItsKindNotAtATagInside) {
  StrmText text("redbox a<b>cz" + M(1), 0, 0, true);
  MarkRuns(text);
  struct Case {
    const char* name;
    int from;
    int oneRun;   // where SkipOneRun stops
    int anyRun;   // where SkipTag(.., 1) stops
    int merged;   // where SkipTag(.., 0) stops
  } cases[] = {
      {"first of two adjacent runs", 0, 3, 3, 6},
      {"the second", 3, 6, 6, 6},
      {"a run with a tag inside", 7, 12, 8, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text.SetPos(Pos(1, c.from), 1);
    text.RaiseFilters(kAttrMarker, kAttrTag);
    EXPECT_EQ(text.SkipOneRun(kAttrHit), 1);
    EXPECT_EQ(text.GetPos().i_Col, c.oneRun);
    text.SetPos(Pos(1, c.from), 1);
    text.SkipTag(kAttrHit, 1);
    EXPECT_EQ(text.GetPos().i_Col, c.anyRun);
    text.SetPos(Pos(1, c.from), 1);
    text.SkipTag(kAttrHit, 0);
    EXPECT_EQ(text.GetPos().i_Col, c.merged);
    text.PopFilters();
  }
}

TEST(NamedVariants, RaiseFiltersSetsTheChosenFiltersOnlyOnTheFirstLevel) {
  StrmText text("a<b>c" + M(1), 0, 0, true);
  text.u_MarkerFilter = 0xFE;
  text.u_TagFilter = kAttrTag;
  text.RaiseFilters(kAttrMarker, 0xFD);
  EXPECT_EQ(text.u_MarkerFilter, kAttrMarker);
  EXPECT_EQ(text.u_TagFilter, 0xFD);
  text.RaiseFilters(0xFE, kAttrTag);  // nested: counts only
  EXPECT_EQ(text.u_TagFilter, 0xFD);
  text.PopFilters();
  EXPECT_EQ(text.u_TagFilter, 0xFD);
  text.PopFilters();
  EXPECT_EQ(text.u_MarkerFilter, 0xFE);
  EXPECT_EQ(text.u_TagFilter, kAttrTag);
  EXPECT_EQ(text.i_FilterNesting, 0);
}

// "  <b>a«1»", "  «2»" (nothing but blanks), "  b«3»", the final line feed.
TEST(NamedVariants, SkipBlanksAndMarkersPassesMarkersAndStopsOnATag) {
  auto text = std::make_unique<ct_TxtRows>("skip.txt", 1, 1, 1, 0, 0);
  txttest::Prepare(*text, MarkerKind::kPair);
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(*text, "  <b>a" + M(1) + "  " + M(2) + "  b" + M(3));
  viewtest::LayOutAfresh(*text);
  ct_Views view(text.get());
  ct_Cursor cur(view);
  struct Case {
    const char* name;
    ct_TextPos from;
    uint16_t stay;
    ct_TextPos end;
  } cases[] = {
      {"stops on the tag", Pos(1, 0), 1, Pos(1, 2)},
      {"an empty segment: stays on its marker's last character", Pos(2, 0), 1, Pos(2, 4)},
      {"an empty segment: goes on into the next", Pos(2, 0), 0, Pos(3, 2)},
      {"from a marker over the blanks and marker of the next", Pos(1, 6), 0, Pos(3, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cur.SetPartPos(view.First(), c.from.u_Seg, c.from.i_Col);
    cur.SkipBlanksAndMarkers(c.stay);
    EXPECT_EQ(cur.GetTextPos(), c.end);
  }
  // SkipBlanks stops on the marker of the empty segment instead.
  cur.SetPartPos(view.First(), 2, 0);
  cur.SkipBlanks(0);
  EXPECT_EQ(cur.GetTextPos(), Pos(2, 2));
}

TEST(NamedVariants, GetAbsSeg16CountsOverTheViewInSixteenBits) {
  auto a = viewtest::PairText("a" + M(1) + "b" + M(2));
  auto b = viewtest::PairText("c" + M(1));
  ct_Views view(a.get());
  const uint16_t pb = view.Add(b.get());
  ct_ViewTP p(view);
  p.SetPart(pb);
  p.SetPos(Pos(2, 0));
  EXPECT_EQ(p.GetAbsSeg(), 5u);  // three segments in a, then 2 of b
  EXPECT_EQ(p.GetAbsSeg16(), 5);
}

}  // namespace
