// The segment access of the text windows that the alignment runs over: what
// the members read of the window's text, how they mark a block, and that
// each of their edits is one edit of the text, renumbered and undone as
// one; and a whole run between two windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "align/alignment.h"
#include "align/table.h"
#include "engine/txtedit.h"
#include "windows/winalign.h"
#include "wintext_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// "One.«1»Two.«2»..." from the segment texts.
std::string Marked(const Strings& texts) {
  std::string bytes;
  for (size_t i = 0; i < texts.size(); ++i) bytes += texts[i] + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}

// Nine segments and the text's last: a count of 10.
Strings Nine() {
  Strings s;
  for (int i = 1; i <= 9; ++i) s.push_back("S" + std::to_string(i) + " x.");
  return s;
}

class WinTextAlign : public wintexttest::WinTextTest {
 protected:
  // A pair of the sample project (German into English) made of the two
  // texts, opened with its windows; sets source and target.
  void OpenLakePair(const std::string& name, const Strings& german, const Strings& english) {
    const std::filesystem::path project = home / "SAMPLE.PRJ";
    std::ofstream(project / (name + ".DEU"), std::ios::binary) << Marked(german);
    std::ofstream(project / (name + ".ENG"), std::ios::binary) << Marked(english);
    ASSERT_NE(OpenPair(project / (name + ".ENG")), nullptr);
    source = WindowOfKind(wintext::kSrc);
    target = WindowOfKind(wintext::kDst);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_STREQ(source->TextFileExtension(), "DEU");
    ASSERT_STREQ(target->TextFileExtension(), "ENG");
    opened.push_back(source->CursorText());
    opened.push_back(target->CursorText());
  }
  // The pairs are closed as the frame closes them, their changes dropped,
  // so that every document goes with the frame.
  void TearDown() override {
    for (ct_TxtRows* text : opened) text->u_Modified = 0;
    frame->CloseChildren();
    Pump();
    WinTextTest::TearDown();
  }
  std::vector<ct_TxtRows*> opened{};
  // The source window of a pair whose two texts are the same.
  ct_WinSet* Open(const std::string& name, const Strings& texts) {
    OpenLakePair(name, texts, texts);
    return source;
  }
  ct_WinSet* source = nullptr;
  ct_WinSet* target = nullptr;
  // The segments' rows, each with its marker, the text's last left out.
  static Strings Rows(ct_WinText* w) {
    Strings out;
    const ct_TxtRows& t = *w->CursorText();
    for (uint16_t s = 1; s < t.GetSegCount(); ++s) out.emplace_back(t.GetRow(s).GetText(), t.GetRow(s).GetLen());
    return out;
  }
  static std::string Row(int n, const std::string& text) { return text + "\xAB" + std::to_string(n) + "\xBB"; }
  static int UndoAll(ct_WinText* w) {
    int undone = 0;
    ct_TextPos out{};
    while (undone < 100 && w->CursorText()->Undo(out) != engine::kReplayNothing) ++undone;
    return undone;
  }
};

TEST_F(WinTextAlign, ReadsOfferEverySegmentButTheLast) {
  ct_WinSet* w = Open("NINE", Nine());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SegmentCount(), 10);
  EXPECT_STREQ(w->SegmentText(9), "S9 x.");
  EXPECT_STREQ(w->SegmentRecord(9), "S9 x.\xAB" "9\xBB");
  EXPECT_EQ(w->SegmentText(10), nullptr);
  EXPECT_EQ(w->SegmentRecord(0), nullptr);
  EXPECT_EQ(w->CurrentSegmentNumber(), 1);
}

TEST_F(WinTextAlign, ABlockGivesTheSameNumbersWhicheverWayItWasMarked) {
  ct_WinSet* w = Open("NINE", Nine());
  ASSERT_NE(w, nullptr);
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    w->o_Block.Clear();
    w->o_Cursor.SetPos(ct_TextPos{static_cast<uint16_t>(backwards ? 9 : 4), 0});
    w->o_Block.Start(w->o_Cursor);
    w->o_Cursor.SetPos(ct_TextPos{static_cast<uint16_t>(backwards ? 4 : 9), 1});
    w->o_Block.Extend(w->o_Cursor);
    EXPECT_EQ(w->CurrentSegmentNumber(), 9);
    uint16_t numbers[5] = {};
    EXPECT_EQ(w->SelectedSegmentNumbers(numbers, 3), 3);
    EXPECT_EQ((std::vector<uint16_t>(numbers, numbers + 3)), (std::vector<uint16_t>{4, 5, 6}));
  }
}

TEST_F(WinTextAlign, SelectingMarksTheSegmentsAndBackwardsRemovesTheBlock) {
  ct_WinSet* w = Open("NINE", Nine());
  ASSERT_NE(w, nullptr);
  w->SelectSegments(3, 5);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(w->CurrentSegmentNumber(), 5);
  uint16_t numbers[5] = {};
  ASSERT_EQ(w->SelectedSegmentNumbers(numbers, 5), 3);
  EXPECT_EQ(numbers[0], 3);
  EXPECT_EQ(w->o_Cursor.GetTextPos().u_Seg, 5);
  w->SelectSegments(5, 4);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(w->CurrentSegmentNumber(), 5);  // the cursor stays
  EXPECT_EQ(w->SelectedSegmentNumbers(numbers, 5), 1);
  // The last segment is never offered: a selection stops before it.
  w->SelectSegments(8, 10);
  EXPECT_EQ(w->CurrentSegmentNumber(), 9);
}

TEST_F(WinTextAlign, EachEditRenumbersTheMarkersAndOneUndoTakesItBack) {
  struct Case {
    const char* name;
    void (*edit)(ct_WinText*);
    Strings after;
  };
  const Case cases[] = {
      {"join 2", [](ct_WinText* w) { w->JoinSegmentAt(2); }, {Row(1, "A."), Row(2, "B.C."), Row(3, "D.")}},
      {"split 3", [](ct_WinText* w) { w->SplitSegmentAt(3); },
       {Row(1, "A."), Row(2, "B."), Row(3, ""), Row(4, "C."), Row(5, "D.")}},
      {"delete 2", [](ct_WinText* w) { w->DeleteSegment(2); }, {Row(1, "A."), Row(2, "C."), Row(3, "D.")}},
      {"move 2 behind 3", [](ct_WinText* w) { w->MoveSegment(2, 3); },
       {Row(1, "A."), Row(2, "C."), Row(3, "B."), Row(4, "D.")}},
      {"move 4 behind 1", [](ct_WinText* w) { w->MoveSegment(4, 1); },
       {Row(1, "A."), Row(2, "D."), Row(3, "B."), Row(4, "C.")}},
      {"delete past the end", [](ct_WinText* w) { w->DeleteSegment(5); },
       {Row(1, "A."), Row(2, "B."), Row(3, "C."), Row(4, "D.")}},
  };
  // One pair for every case: each case's undo brings the text back for the next.
  ct_WinSet* w = Open("ABCD", {"A.", "B.", "C.", "D."});
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->CursorText()->u_Modified = 0;
    c.edit(w);
    Pump();
    EXPECT_EQ(Rows(w), c.after);
    const bool changed = TextBytes(w) != before;
    EXPECT_EQ(w->CursorText()->u_Modified != 0, changed) << "an edit marks the text changed";
    EXPECT_EQ(UndoAll(w), changed ? 1 : 0);
    EXPECT_EQ(TextBytes(w), before);
  }
}

TEST_F(WinTextAlign, MovingTwoBehindFiveInTenSegments) {
  ct_WinSet* w = Open("NINE", Nine());
  ASSERT_NE(w, nullptr);
  w->MoveSegment(2, 5);
  const Strings rows = Rows(w);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[3], Row(4, "S5 x."));
  EXPECT_EQ(rows[4], Row(5, "S2 x."));  // between the old 5 and 6
  EXPECT_EQ(rows[5], Row(6, "S6 x."));
  EXPECT_EQ(rows[1], Row(2, "S3 x."));
}

TEST_F(WinTextAlign, ADeletionLeavesAReadOnlyTextEditable) {
  ct_WinSet* w = Open("RO", {"A.", "B.", "C."});
  ASSERT_NE(w, nullptr);
  w->CursorText()->u_ReadOnly = 1;
  w->DeleteSegment(1);
  EXPECT_EQ(Rows(w), (Strings{Row(1, "B."), Row(2, "C.")}));
  EXPECT_EQ(w->CursorText()->u_ReadOnly, 0);
}

TEST_F(WinTextAlign, JoiningOrSplittingTheLastSegmentIsAnInternalError) {
  ct_WinSet* w = Open("AB", {"A.", "B."});
  ASSERT_NE(w, nullptr);
  EXPECT_DEATH(w->JoinSegmentAt(3), "WINTEXT3 C117");
  EXPECT_DEATH(w->SplitSegmentAt(3), "WINTEXT3 C190");
  EXPECT_DEATH(w->MoveSegment(3, 1), "WINTEXT3 C158");
}

TEST_F(WinTextAlign, ARunBetweenTwoWindowsJoinsInTheTargetAndUndoRestoresIt) {
  const std::string ini = (dir / "align.ini").string();
  {
    std::ofstream out(ini);
    out << "[Confirmation]\nAllSteps=1\n[Options]\nEnableDict=0\nUseStat=0\n";
  }
  ct_AlignTable& settings = GetAlignTable();
  settings.Reset();
  ASSERT_EQ(settings.LoadOptions(ini), 1);
  ASSERT_EQ(settings.LoadTagTables(ini, "HTML"), 1);
  const Strings german = {"Der See ist 12 km lang.", "Die Boote fahren um 9:30 und 14:00 ab.", "Karten kosten 8 Euro.",
                          "Kinder unter 6 fahren gratis."};
  const Strings english = {"The lake is 12 km long.", "Boats leave at 9:30.", "A second one leaves at 14:00.",
                           "Tickets cost 8 euros.", "Children under 6 travel free."};
  OpenLakePair("LAKE", german, english);
  const std::string targetBefore = TextBytes(target);
  struct Yes : ct_AlignUser {
    int16_t Ask(int16_t question, const std::string&) override {
      asked.push_back(question);
      return 1;
    }
    std::vector<int16_t> asked{};
  } user;
  {
    ct_WinTextAccess src(*source), dst(*target);
    src.SelectSegments(1, 1);
    dst.SelectSegments(1, 1);
    ct_Alignment run(src, dst, user, dir.string() + "/");
    int steps = 0;
    while (steps++ < 20 && run.Step() >= 0) {
    }
  }
  Pump();
  EXPECT_EQ(user.asked, std::vector<int16_t>{ct_AlignUser::kJoin});
  EXPECT_EQ(Rows(target), (Strings{Row(1, english[0]), Row(2, english[1] + english[2]), Row(3, english[3]),
                                   Row(4, english[4])}));
  EXPECT_EQ(UndoAll(target), 1);
  EXPECT_EQ(TextBytes(target), targetBefore);
  settings.Reset();
}

}  // namespace
