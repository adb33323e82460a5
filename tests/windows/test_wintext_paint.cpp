// Painting: what a window shows of its text, kept as pictures, and the
// rule that an incremental update draws the same pixels as a full repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>
#include <string>

#include "platform/win/gdi_log.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

class PaintPictures : public WinTextTest {
 protected:
  void SetUp() override {
    fontDevice = gdi::FontDevice::FreeType;
    WinTextTest::SetUp();
  }
};

TEST_F(PaintPictures, TheSamplePairsTargetWindowWithABlock) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept picture is drawn in DejaVu Sans";
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* target = Shown(WindowOfKind(wintext::kDst));
  ASSERT_NE(target, nullptr);
  // A block from the second segment's start into the third, as marking
  // leaves it; the window paints it on its next update.
  ct_ViewTP from(target->o_View), to(target->o_View);
  from.SetPart(target->o_View.First());
  from.SetPos(ct_TextPos{2, 0});
  to.SetPart(target->o_View.First());
  to.SetPos(ct_TextPos{3, 12});
  target->o_Block.Start(from);
  target->o_Block.Extend(to);
  target->InvalidateRange(from, to);
  target->UpdateAfterCommand(0);
  Pump();
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(target), goldentest::GoldenPath(__FILE__, "sample_target_block.png"),
                                        goldentest::Tolerance{24, 200}));
}

// Shift-JIS bytes: double-byte characters and half-width katakana.
constexpr char kJapanese[] = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x8E\xE6\x88\xB5\x90\xE0\x96\xBE\x8F\x91\x82\xC5\x82\xB7\x81\x42\x0D\x0A\x83\x89\x83\x78\x83\x8B\x83\x76\x83\x8A\x83\x93\x83\x5E\x81\x5B\x54\x4B\x2D\x32\x30\x30\x82\xF0\x82\xA8\x91\x49\x82\xD1\x82\xA2\x82\xBD\x82\xBE\x82\xAB\x81\x41\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4\x82\xB2\x82\xB4\x82\xA2\x82\xDC\x82\xB7\x81\x42\x0D\x0A\x8F\x89\x82\xDF\x82\xC4\x8E\x67\x82\xA4\x91\x4F\x82\xC9\x82\xB1\x82\xCC\x90\xE0\x96\xBE\x8F\x91\x82\xF0\x82\xA8\x93\xC7\x82\xDD\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\x0D\x0A\x94\xBC\x8A\x70\x83\x4A\x83\x69\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x46\xB1\xB2\xB3\xB4\xB5\x0D\x0A";

TEST_F(PaintPictures, ADoubleByteText) {
  auto face = render::FtFont::Open(render::FontRequest{"IPAGothic", -13});
  if (!face || face->FamilyName() != "IPAGothic") GTEST_SKIP() << "the kept picture is drawn in IPAGothic";
  // The profile's face for the code page, as the user chooses it.
  GetSettings().SetCodePageFace(932, "IPAGothic");
  GetSettings().ApplyCodePageFaces();
  ct_WinSet* w = OpenText("MANUAL.JPN", kJapanese);
  ASSERT_NE(w, nullptr);
  EXPECT_GT(w->CursorText()->i_MainScript, 0);
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(w), goldentest::GoldenPath(__FILE__, "double_byte_text.png"),
                                        goldentest::Tolerance{24, 200}));
}

}  // namespace

namespace {

// A text of many lines of differing lengths, with tabs and long lines.
std::string ManyLines(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string out;
  for (int i = 1; i <= count; ++i) {
    out += "Line " + std::to_string(i) + ":";
    const int words = static_cast<int>(rng() % 25);
    for (int k = 0; k < words; ++k) out += (rng() % 7 == 0 ? "\t" : " ") + std::string(1 + rng() % 9, 'a' + rng() % 26);
    out += "\r\n";
  }
  return out;
}

class IncrementalPaint : public WinTextTest {
 protected:
  // The picture now, and the one a full repaint gives: they must agree.
  ::testing::AssertionResult SameAsFullRepaint(ct_WinText* w, const std::string& step) {
    Pump();
    auto incremental = Picture(w);
    w->Redraw();
    Pump();
    auto full = Picture(w);
    const int differing = DifferingPixels(*incremental, *full);
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string stem = ::testing::TempDir() + "incremental_" + std::to_string(getpid());
    incremental->WritePng(stem + "_step.png");
    screen->Screen().WritePng(stem + "_screen.png");
    full->WritePng(stem + "_full.png");
    return ::testing::AssertionFailure() << differing << " pixels differ after " << step << "; see " << stem
                                         << "_step.png and _full.png";
  }

  void RandomSteps(ct_WinSet* w, uint32_t seed, int steps) {
    std::mt19937 rng(seed);
    ct_TxtRows* text = w->CursorText();
    for (int i = 0; i < steps; ++i) {
      std::string step;
      switch (rng() % 7) {
        case 0: {
          const WPARAM codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_TOP, SB_BOTTOM};
          const WPARAM code = codes[rng() % 7];
          const LPARAM thumb = static_cast<LPARAM>(1 + rng() % 200);
          Send(w, WM_VSCROLL, code, thumb);
          step = "vertical scroll " + std::to_string(code);
          break;
        }
        case 1: {
          const WPARAM code = rng() % 8;
          Send(w, WM_HSCROLL, code, static_cast<LPARAM>(1 + rng() % 40));
          step = "horizontal scroll " + std::to_string(code);
          break;
        }
        case 2: {
          const int width = 120 + static_cast<int>(rng() % 400), height = 80 + static_cast<int>(rng() % 300);
          MoveWindow(w->HWindow, 0, 0, width, height, TRUE);
          step = "resize to " + std::to_string(width) + "x" + std::to_string(height);
          break;
        }
        case 3: {
          const uint16_t n = static_cast<uint16_t>(1 + rng() % 30);
          if (rng() % 2) w->o_Cursor.ViewLinesDown(n);
          else w->o_Cursor.ViewLinesUp(n);
          w->UpdateAfterCommand(0);
          step = "cursor by " + std::to_string(n) + " lines";
          break;
        }
        case 4: {
          const std::string typed(1 + rng() % 40, static_cast<char>('A' + rng() % 26));
          text->Insert(w->o_Cursor.GetTextPos(), typed.c_str(), static_cast<uint16_t>(typed.size()), 1, 0);
          w->UpdateAfterCommand(0);
          step = "insert of " + std::to_string(typed.size());
          break;
        }
        case 5: {
          const ct_TextPos at = w->o_Cursor.GetTextPos();
          const int16_t len = static_cast<int16_t>(text->GetRow(at.u_Seg).GetLen());
          const int16_t to = static_cast<int16_t>(std::min<int>(len - 1, at.i_Col + 1 + static_cast<int>(rng() % 20)));
          if (to > at.i_Col) text->Delete(at, ct_TextPos{at.u_Seg, to}, 0);
          w->UpdateAfterCommand(0);
          step = "delete";
          break;
        }
        default: {
          const uint16_t n = static_cast<uint16_t>(1 + rng() % 60);
          w->o_Cursor.CharsRight(n);
          w->UpdateAfterCommand(0);
          step = "cursor right by " + std::to_string(n);
          break;
        }
      }
      ASSERT_TRUE(SameAsFullRepaint(w, "step " + std::to_string(i) + ", " + step + " (seed " + std::to_string(seed) + ")"));
    }
  }
};

TEST_F(IncrementalPaint, RandomScrollsResizesAndEditsWithLineBreak) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(300, 7));
  ASSERT_NE(w, nullptr);
  for (uint32_t seed : {1u, 2u, 3u}) RandomSteps(w, seed, 80);
}

TEST_F(IncrementalPaint, RandomScrollsResizesAndEditsWithoutLineBreak) {
  ct_WinSet* w = OpenText("WIDE.TXT", ManyLines(300, 11));
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  for (uint32_t seed : {4u, 5u, 6u}) RandomSteps(w, seed, 80);
}

}  // namespace

namespace {

class PaintOps : public WinTextTest {
 protected:
  // The rows the log's text outputs fell in, without repeats.
  std::set<int> RowsDrawn(const gdi::GdiLogScope& log, const ct_WinText* w) const {
    std::set<int> rows;
    for (const gdi::GdiOp& op : log.Ops())
      if (op.kind == gdi::GdiOp::Kind::ExtTextOut && op.hwnd == w->HWindow) rows.insert(op.rect.top / w->u_LineHeight);
    return rows;
  }
  std::vector<gdi::GdiOp> Scrolls(const gdi::GdiLogScope& log, const ct_WinText* w) const {
    std::vector<gdi::GdiOp> out;
    for (const gdi::GdiOp& op : log.Ops())
      if (op.kind == gdi::GdiOp::Kind::ScrollDC && op.hwnd == w->HWindow) out.push_back(op);
    return out;
  }
};

TEST_F(PaintOps, ALineDownMovesTheRowsAndDrawsOnlyTheNewOnes) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(200, 3));
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->u_Rows, 3);
  gdi::GdiLogScope log;
  Send(w, WM_VSCROLL, SB_LINEDOWN, 0);
  Pump();
  const auto scrolls = Scrolls(log, w);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].y, -static_cast<int>(w->u_LineHeight));
  // The last full row and the partly visible one came into view; the
  // rows above them only moved.
  for (int row : RowsDrawn(log, w)) EXPECT_GE(row, w->u_Rows - 1) << "row " << row << " was drawn again";
}

TEST_F(PaintOps, APageUpMovesTheRowsThatStayDown) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(200, 4));
  ASSERT_NE(w, nullptr);
  Send(w, WM_VSCROLL, SB_PAGEDOWN, 0);
  Send(w, WM_VSCROLL, SB_PAGEDOWN, 0);
  Pump();
  gdi::GdiLogScope log;
  Send(w, WM_VSCROLL, SB_PAGEUP, 0);
  Pump();
  const auto scrolls = Scrolls(log, w);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].y, (w->u_Rows - 1) * w->u_LineHeight);
  // Only the top row stayed on the screen: it moved to the last full row.
  EXPECT_EQ(RowsDrawn(log, w).count(w->u_Rows - 1), 0u);
}

TEST_F(PaintOps, AnEditInOneLineDrawsOnlyTheLinesLaidOutAgain) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(200, 5));
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);  // one line per segment
  Pump();
  w->o_Cursor.ViewLinesDown(2);
  w->UpdateAfterCommand(0);
  Pump();
  gdi::GdiLogScope log;
  ct_TxtRows* text = w->CursorText();
  text->Insert(w->o_Cursor.GetTextPos(), "xy", 2, 1, 0);
  w->UpdateAfterCommand(0);
  Pump();
  EXPECT_TRUE(Scrolls(log, w).empty());
  // The text lays out again from the lines before the change to where the
  // lines meet the old ones, and marks what it laid out; nothing further
  // down is drawn.
  const std::set<int> rows = RowsDrawn(log, w);
  EXPECT_EQ(rows.count(2), 1u);
  EXPECT_LE(*rows.rbegin(), 3);
}

TEST_F(PaintOps, BeforeTheFirstPaintCommandsDrawNothing) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(20, 6));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->u_UpdateState, wintext::kUpdateNormal);
  w->u_UpdateState = wintext::kUpdateBeforePaint;
  gdi::GdiLogScope log;
  w->UpdateAfterCommand(0);
  EXPECT_TRUE(RowsDrawn(log, w).empty());
  // The first Paint only leaves the state and asks for the sizes.
  w->Redraw();
  EXPECT_EQ(w->u_UpdateState, wintext::kUpdateNormal);
  EXPECT_TRUE(RowsDrawn(log, w).empty());
  Pump();
  EXPECT_FALSE(RowsDrawn(log, w).empty());
}

}  // namespace

namespace {

TEST_F(IncrementalPaint, RandomStepsOverAViewOfTwoTexts) {
  ct_WinSet* w = OpenText("FIRST.TXT", ManyLines(40, 21));
  ct_WinSet* other = OpenText("SECOND.TXT", ManyLines(60, 22));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(other, nullptr);
  // The second text becomes the second part of the first window's view.
  w->o_View.Add(other->CursorText());
  Shown(w);
  w->Rewrap(w->u_LineBreak, 1, 1, 0);
  for (uint32_t seed : {31u, 32u}) RandomSteps(w, seed, 80);
  w->o_View.Remove(other->CursorText());
}

}  // namespace

namespace {

TEST_F(PaintOps, ARunLongerThanTheBufferIsDrawnInPieces) {
  // One base character with 1,100 combining marks: one character of the
  // text, longer than the run buffer.
  const std::string cluster = "\xA1" + std::string(1100, '\xD4');
  ct_WinSet* w = OpenText("MARKS.THA", cluster + "\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->i_MainScript, -1);
  gdi::GdiLogScope log;
  w->Redraw();
  Pump();
  std::size_t bytes = 0;
  int pieces = 0;
  for (const gdi::GdiOp& op : log.Ops())
    if (op.kind == gdi::GdiOp::Kind::ExtTextOut && op.hwnd == w->HWindow && op.rect.top == 0) {
      EXPECT_LE(op.bytes.size(), wintext::kRunBufferSize);
      bytes += op.bytes.size();
      ++pieces;
    }
  EXPECT_GE(pieces, 2);
  // The whole cluster; the marks' widths take the row past the client
  // width, so the line feed is not reached.
  EXPECT_EQ(bytes, cluster.size());
}

}  // namespace

namespace {

TEST_F(PaintOps, ANewLineMovesTheRowsBelowItDownAndDrawsOnlyWhatChanged) {
  ct_WinSet* w = OpenText("MANY.TXT", ManyLines(200, 8));
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  Pump();
  ct_TxtRows* text = w->CursorText();
  const uint16_t segments = text->GetSegCount();
  gdi::GdiLogScope log;
  // A line feed in the middle of the third line splits it in two.
  text->Insert(ct_TextPos{3, 4}, "\n", 1, 1, 0);
  ASSERT_EQ(text->GetSegCount(), segments + 1);
  w->UpdateAfterCommand(0);
  Pump();
  const auto scrolls = Scrolls(log, w);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].y, static_cast<int>(w->u_LineHeight));
  // The rows below the split only moved; the split line's two halves and
  // the lines laid out again around them are drawn.
  const std::set<int> rows = RowsDrawn(log, w);
  EXPECT_EQ(rows.count(2), 1u);
  EXPECT_EQ(rows.count(3), 1u);
  EXPECT_LE(*rows.rbegin(), 4);
  auto incremental = Picture(w);
  w->Redraw();
  Pump();
  EXPECT_EQ(DifferingPixels(*incremental, *Picture(w)), 0);
}

}  // namespace
