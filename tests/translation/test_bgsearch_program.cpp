// The background search against the real terminology program over the
// sample pair: the full cycle (from a segment in the middle to the end, then
// from the start: every segment handed over once, the known terms marked),
// a result for a segment edited while it was away (dropped, the segment
// asked for again, the new text marked), and two pairs taking the link from
// each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "platform/carriage/messages.h"
#include "program_fixture.h"
#include "translation/bgsearch.h"

namespace {

using namespace programtest;
using engine::kAttrHit;
using engine::kRowHasHits;
using engine::kRowSearched;

constexpr UINT kSearchNext = 0x4401;
constexpr UINT kSegResult = 0x4402;
constexpr UINT kClientLost = 0x440F;

// A source window as the search sees it: a text in a view, a window for the
// link's messages, and a record of what the search asked of it.
struct ct_SearchWindow : ct_SearchHost {
  ct_SearchWindow(ct_TxtRows& text, ct_TermLink& link)
      : o_View(&text), o_Window(MakeWindow("SearchTestWindow")), o_Search(o_View, *this, link) {
    o_Window->handler = [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
      if (m == kSearchNext) {
        handed.push_back(o_Search.o_SearchPos.u_Segment);
        o_Search.OnSearchReady();
        if (afterHanding) afterHanding(o_Search.o_SearchPos.u_Segment);
      }
      if (m == kSegResult) o_Search.OnSearchResult(l);
      if (m == kClientLost) {
        ++lost;
        o_Search.OnClientLost();
      }
      return 0;
    };
  }
  HWND SearchWindow() const override { return o_Window->hwnd; }
  bool IsTranslatedInTarget(uint16_t, uint16_t) override { return false; }
  bool IsCursorSegment(uint16_t segment, uint16_t) override { return segment == cursorSegment; }
  void ShowSegmentTerms(const ct_ViewSeg& pos, int) override { shown.push_back(pos.u_Segment); }
  void SegmentMarked(uint16_t segment, uint16_t) override { marked.push_back(segment); }

  ct_Views o_View;
  std::unique_ptr<ct_TestWindow> o_Window;
  ct_BackgroundSearch o_Search;
  uint16_t cursorSegment = 0;
  std::vector<uint16_t> handed, shown, marked;
  int lost = 0;
  std::function<void(uint16_t)> afterHanding{};
};

std::string SegText(ct_TxtRows& t, uint16_t s) { return std::string(t.GetSegText(s), t.GetRow(s).GetLen()); }

// The characters of segment s that carry the hit bit, runs apart by '|'.
std::string HitText(ct_TxtRows& t, uint16_t s) {
  std::string out;
  const ct_Row& row = t.GetRow(s);
  bool in = false;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const bool hit = (row.GetAttr(i) & kAttrHit) != 0;
    if (hit && (!in || (row.GetAttr(i) & engine::kAttrFirst) != 0) && !out.empty()) out += '|';
    if (hit) out += row.GetText()[i];
    in = hit;
  }
  return out;
}

uint16_t SegmentHolding(ct_TxtRows& t, const std::string& what) {
  for (uint16_t s = 1; s <= t.GetSegCount(); ++s)
    if (SegText(t, s).find(what) != std::string::npos) return s;
  return 0;
}

class BackgroundSearch : public ProgramFixture {};

TEST_F(BackgroundSearch, GoesOnceOverEverySegmentFromTheCursorWrapsAndCompletes) {
  auto text = LoadSample("MANUAL.ENG");
  ASSERT_GT(text->GetSegCount(), 20);
  ct_SearchWindow src(*text, *o_Link);
  src.cursorSegment = 10;
  src.o_Search.StartSearchAt(10, src.o_View.First());
  src.o_Search.BecomeActiveClient();
  LoopUntil([&] { return src.o_Search.u_Complete == 1; });

  EXPECT_EQ(src.o_Search.u_Wrapped, 1);
  ASSERT_EQ(src.handed.size(), text->GetSegCount());
  EXPECT_EQ(src.handed.front(), 10);  // from the cursor on, then from the start
  EXPECT_EQ(src.handed[text->GetSegCount() - 10 + 1], 1);
  for (uint16_t s = 1; s <= text->GetSegCount(); ++s)
    EXPECT_NE(text->GetRow(s).GetFlags() & kRowSearched, 0) << "segment " << s;
  // The sample's terms, marked where they stand.
  const uint16_t printer = SegmentHolding(*text, "use the printer for the first time");
  ASSERT_NE(printer, 0);
  EXPECT_NE(text->GetRow(printer).GetFlags() & kRowHasHits, 0);
  EXPECT_NE(HitText(*text, printer).find("printer"), std::string::npos) << HitText(*text, printer);
  const uint16_t title = SegmentHolding(*text, "label printer: quick guide");
  EXPECT_NE(HitText(*text, title).find("label printer"), std::string::npos) << HitText(*text, title);
  // The cursor's segment was shown when its result came.
  EXPECT_EQ(src.shown, std::vector<uint16_t>{10});
  EXPECT_FALSE(src.marked.empty());

  // Everything searched: a new start hands nothing over.
  src.handed.clear();
  src.o_Search.StartSearchAt(5, src.o_View.First());
  EXPECT_EQ(src.o_Search.u_Complete, 1);
  EXPECT_TRUE(src.handed.empty());
}

TEST_F(BackgroundSearch, AResultForASegmentEditedWhileAwayIsDroppedAndAskedAgain) {
  auto text = LoadSample("MANUAL.ENG");
  ct_SearchWindow src(*text, *o_Link);
  const uint16_t edited = 3;
  bool editedOnce = false;
  src.afterHanding = [&](uint16_t s) {
    if (s != edited || editedOnce) return;
    editedOnce = true;
    // The translator types in the segment while the program has it.
    ASSERT_NE(text->Insert(ct_TextPos{edited, 0}, "Every label ", 12, 1, 0), 0);
    src.o_Search.Edited(src.o_View.First(), edited, edited + 1);
  };
  src.o_Search.StartSearchAt(edited, src.o_View.First());
  src.o_Search.BecomeActiveClient();
  LoopUntil([&] { return src.o_Search.u_Complete == 1; });

  ASSERT_TRUE(editedOnce);
  ASSERT_GE(src.handed.size(), 2u);
  EXPECT_EQ(src.handed[0], edited);
  EXPECT_EQ(src.handed[1], edited);  // asked again at once
  EXPECT_NE(text->GetRow(edited).GetFlags() & kRowSearched, 0);
  // The marks fit the text as it is now: the new word is a term too.
  const std::string hits = HitText(*text, edited);
  EXPECT_EQ(hits.substr(0, 5), "label") << hits;
  EXPECT_NE(hits.find("printer"), std::string::npos) << hits;
}

TEST_F(BackgroundSearch, TwoPairsTakeTheLinkFromEachOther) {
  auto first = LoadSample("MANUAL.ENG");
  auto second = LoadSample("MANUAL.ENG");
  ct_SearchWindow a(*first, *o_Link);
  ct_SearchWindow b(*second, *o_Link);
  a.o_Search.StartSearchAt(1, a.o_View.First());
  b.o_Search.StartSearchAt(1, b.o_View.First());
  a.o_Search.BecomeActiveClient();
  // A searches a few segments, then the second pair gets the focus.
  LoopUntil([&] { return a.handed.size() >= 3; });
  b.o_Search.BecomeActiveClient();
  EXPECT_EQ(a.lost, 1);
  EXPECT_EQ(a.o_Search.u_Active, 0);
  EXPECT_EQ(o_Link->GetClient(), b.o_Window->hwnd);
  LoopUntil([&] { return b.o_Search.u_Complete == 1; });
  const size_t aHanded = a.handed.size();
  EXPECT_LT(aHanded, first->GetSegCount());
  EXPECT_EQ(b.handed.size(), second->GetSegCount());

  // Back to the first pair: it goes on where it stopped.
  a.o_Search.BecomeActiveClient();
  EXPECT_EQ(b.lost, 1);
  LoopUntil([&] { return a.o_Search.u_Complete == 1; });
  for (uint16_t s = 1; s <= first->GetSegCount(); ++s)
    ASSERT_NE(first->GetRow(s).GetFlags() & kRowSearched, 0) << "segment " << s;
  EXPECT_LE(a.handed.size(), first->GetSegCount() + 1);  // at most the one that was away again
}

}  // namespace
