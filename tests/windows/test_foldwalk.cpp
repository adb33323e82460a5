// The fold run over a view: the four fold modes on a text of twelve
// segments, context counts that stay in their text, marked text, and the
// ranges and the show-all of the fold and remove-folding commands.
#include "windows/foldwalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/view_test_helpers.h"
#include "platform/dusmora/errorbox.h"

namespace {

// Eleven lines and the final segment; "alpha" stands in segment 5 and
// "omega" in segment 9.
std::vector<std::string> Twelve() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 11; ++i) lines.push_back("segment " + std::to_string(i));
  lines[4] += " alpha";
  lines[8] += " omega";
  return lines;
}

// One letter per segment: x folded, . shown.
std::string Folded(const ct_TxtRows& text) {
  std::string out;
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out += text.IsSegHidden(s) ? 'x' : '.';
  return out;
}

void Set(ct_FoldParams& f, int mode, const char* first, const char* second, int above, int below) {
  f.i_Mode = static_cast<int16_t>(mode);
  f.co_Expr1.Assign(first);
  f.co_Expr2.Assign(second);
  f.i_Above = static_cast<int16_t>(above);
  f.i_Below = static_cast<int16_t>(below);
  ASSERT_EQ(f.Compile(), 1);
}

TEST(FoldWalk, TheFourModesOnTwelveSegments) {
  struct Case {
    const char* name;
    int mode;
    const char* first;
    const char* second;
    int above, below;
    const char* folded;
  } cases[] = {
      {"1: the hit with one above and one below", 1, "alpha", "", 1, 1, "...xxx......"},
      {"1: the hit alone", 1, "alpha", "", 0, 0, "....x......."},
      {"2: all but the hit", 2, "alpha", "", 0, 0, "xxxx.xxxxxx."},
      {"2: all but the hit and its context", 2, "alpha", "", 2, 1, "xx....xxxxx."},
      {"2: no hit leaves only the last", 2, "nowhere", "", 0, 0, "xxxxxxxxxxx."},
      {"2: every segment a hit", 2, "segment", "", 0, 0, "............"},
      {"3: between both expressions", 3, "alpha", "omega", 0, 0, ".....xxx...."},
      {"3: between, widened by the counts", 3, "alpha", "omega", 1, 1, "....xxxxx..."},
      {"3: a first hit without a second", 3, "omega", "alpha", 0, 0, "............"},
      {"4: outside both expressions", 4, "alpha", "omega", 0, 0, "xxxx.....xx."},
      {"4: outside, the counts keep more", 4, "alpha", "omega", 1, 1, "xxx.......x."},
      // The rest behind the unmatched hit and its context stays folded.
      {"4: a first hit without a second", 4, "omega", "alpha", 0, 0, "xxxxxxxx.xx."},
  };
  for (const Case& c : cases) {
    auto text = viewtest::LineText(Twelve());
    ct_Views view(text.get());
    ct_Selection block(view);
    ct_FoldParams f;
    Set(f, c.mode, c.first, c.second, c.above, c.below);
    EXPECT_EQ(ct_FoldWalk(view, block).FoldMatches(f), 1) << c.name;
    EXPECT_EQ(Folded(*text), c.folded) << c.name;
    EXPECT_EQ(text->u_SomeHidden, c.folded != std::string("............") ? 1 : 0) << c.name;
  }
}

// The context of a hit never reaches into the next text, and the last
// segment of a text is never folded.
TEST(FoldWalk, ContextStaysInItsTextAndTheLastSegmentStaysShown) {
  auto a = viewtest::LineText({"one", "two", "hit three"});
  auto b = viewtest::LineText({"four hit", "five"});
  ct_Views view(a.get());
  view.Add(b.get());
  ct_Selection block(view);
  ct_FoldParams f;
  Set(f, 1, "hit", "", 1, 1);
  ASSERT_EQ(ct_FoldWalk(view, block).FoldMatches(f), 1);
  EXPECT_EQ(Folded(*a), ".xx.");
  EXPECT_EQ(Folded(*b), "xx.");

  // A hit in the final segment folds nothing there.
  auto c = std::make_unique<ct_TxtRows>("last.txt", 0, 1, 1, 0, 0);
  txttest::Prepare(*c, engine::MarkerKind::kLine);
  txttest::Fill(*c, "one\ntwo");
  viewtest::LayOutAfresh(*c);
  ct_Views single(c.get());
  ct_Selection none(single);
  for (const char* what : {"two", "one"}) {
    Set(f, 1, what, "", 0, 0);
    ct_FoldWalk(single, none).FoldMatches(f);
  }
  EXPECT_EQ(Folded(*c), "x.");
}

// The block limits where hits are searched, not which segments the ends
// of modes 2 and 4 fold; without a block the run has no scope.
TEST(FoldWalk, MarkedTextRestrictsTheSearch) {
  auto text = viewtest::LineText(Twelve());
  ct_Views view(text.get());
  ct_Selection block(view);
  ct_FoldParams f;
  Set(f, 1, "segment", "", 0, 0);
  f.i_Scope = 2;
  EXPECT_EQ(ct_FoldWalk(view, block).FoldMatches(f), 0);
  EXPECT_EQ(Folded(*text), "............");

  ct_ViewTP from(view), to(view);
  from.SetPart(view.First());
  from.SetPos(viewtest::Pos(3, 0));
  to.SetPart(view.First());
  to.SetPos(viewtest::Pos(6, 0));
  block.Start(from);
  block.Extend(to);
  EXPECT_EQ(ct_FoldWalk(view, block).FoldMatches(f), 1);
  EXPECT_EQ(Folded(*text), "..xxx.......");

  ct_FoldWalk::ShowAll(view);
  EXPECT_EQ(Folded(*text), "............");
  EXPECT_EQ(text->u_SomeHidden, 0);
  Set(f, 2, "alpha", "", 0, 0);
  EXPECT_EQ(ct_FoldWalk(view, block).FoldMatches(f), 1);
  EXPECT_EQ(Folded(*text), "xxxx.xxxxxx.");
}

TEST(FoldWalk, FoldRangeHidesUpToItsEnd) {
  auto a = viewtest::LineText({"1", "2", "3"});
  auto b = viewtest::LineText({"4", "5", "6"});
  ct_Views view(a.get());
  const uint16_t pb = view.Add(b.get());
  ct_ViewSeg from(view), to(view);
  from.u_Segment = 2;
  to.u_Part = pb;
  to.u_Segment = 3;
  ct_FoldWalk::FoldRange(from, to);
  EXPECT_EQ(Folded(*a), ".xx.");
  EXPECT_EQ(Folded(*b), "xx..");
  // An empty or reversed range hides nothing.
  ct_FoldWalk::ShowAll(view);
  ct_FoldWalk::FoldRange(to, from);
  ct_FoldWalk::FoldRange(from, from);
  EXPECT_EQ(Folded(*a) + Folded(*b), "........");
}

}  // namespace
