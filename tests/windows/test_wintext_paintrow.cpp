// One row as PaintRow draws it: the runs of equal attribute, colour class
// and font, their glyph bytes and colours, read off the drawing log.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/rowitems.h"
#include "platform/win/gdi_log.h"
#include "windows/displaychar.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

// One text output of the log, cut down to what the tests read. The bytes are glyph bytes as they
// are drawn, after the display map, and not the bytes of the text.
struct DrawnRun {
  std::string bytes;
  COLORREF text = 0;
  COLORREF back = 0;
  HFONT font = 0;
};

class PaintRowTest : public WinTextTest {
 protected:
  // The runs drawn in the window's first row by a full repaint.
  std::vector<DrawnRun> FirstRow(ct_WinText* w) {
    // The log has to be open before the redraw, as the painting happens in Redraw and Pump. The
    // runs keep the order of the log. The filter on the window and on top 0 leaves out other
    // windows and lower rows.
    gdi::GdiLogScope log;
    w->Redraw();
    Pump();
    std::vector<DrawnRun> runs;
    for (const gdi::GdiOp& op : log.Ops())
      if (op.kind == gdi::GdiOp::Kind::ExtTextOut && op.hwnd == w->HWindow && op.rect.top == 0)
        runs.push_back(DrawnRun{op.bytes, op.text, op.back, op.font});
    return runs;
  }
  static std::vector<std::string> Bytes(const std::vector<DrawnRun>& runs) {
    std::vector<std::string> out;
    for (const DrawnRun& r : runs) out.push_back(r.bytes);
    return out;
  }
  // The glyph is looked up at the call and not written as a fixed byte, because UpdateDisplayChars
  // can change the map.
  static std::string Lf() { return std::string(1, static_cast<char>(DisplayCharMap['\n'])); }
  // The range is half open, with segments counted from 1 and columns from 0: {1, 1} to {1, 3}
  // marks columns 1 and 2, the "bc" of "abcd".
  void Mark(ct_WinText* w, ct_TextPos from, ct_TextPos to, uint8_t bits) {
    w->CursorText()->SetAttr(from, to, bits, 1);
  }
};

TEST_F(PaintRowTest, APlainLineIsOneRun) {
  ct_WinSet* w = OpenText("PLAIN.TXT", "abc\r\nnext\r\n");
  ASSERT_NE(w, nullptr);
  const auto runs = FirstRow(w);
  // The carriage return of the file leaves no glyph: the row is three letters and the line feed's
  // glyph, in one run.
  EXPECT_EQ(Bytes(runs), (std::vector<std::string>{"abc" + Lf()}));
  EXPECT_EQ(runs[0].text, GetSettings().GetTextColor(0));
  EXPECT_EQ(runs[0].back, GetSettings().GetBackColor(0, 0));
}

TEST_F(PaintRowTest, TagsKeepTheirColoursOnlyWhileProtected) {
  ct_WinSet* w = OpenText("TAGS.TXT", "abcd\r\n");
  ASSERT_NE(w, nullptr);
  Mark(w, ct_TextPos{1, 1}, ct_TextPos{1, 3}, engine::kAttrTag);
  // The mask decides which attribute bits count when the row is split. With the tag on columns 1
  // and 2 and the line feed as a marker, "abcd" falls into four runs.
  w->CursorText()->u_ProtectedMask = engine::kAttrMarker | engine::kAttrTag;
  auto runs = FirstRow(w);
  // The line feed ends the segment: a marker character, in its own colour.
  ASSERT_EQ(Bytes(runs), (std::vector<std::string>{"a", "bc", "d", Lf()}));
  EXPECT_EQ(runs[1].text, GetSettings().GetTextColor(engine::kAttrTag));
  EXPECT_EQ(runs[3].text, GetSettings().GetTextColor(engine::kAttrMarker));
  // Without protection the tag is plain text; the run-start bit never counts.
  w->CursorText()->u_ProtectedMask = 0;
  runs = FirstRow(w);
  EXPECT_EQ(Bytes(runs), (std::vector<std::string>{"abcd" + Lf()}));
  EXPECT_EQ(runs[0].text, GetSettings().GetTextColor(0));
}

TEST_F(PaintRowTest, TheBlockUsesItsOwnAttributeForBothColours) {
  ct_WinSet* w = OpenText("BLOCK.TXT", "abcd\r\n");
  ASSERT_NE(w, nullptr);
  // The hit covers column 1 alone, the block columns 1 and 2. If the hit still counted inside the
  // block, "b" and "c" would be two runs, so the single run "bc" shows that the block's attribute
  // replaces it.
  Mark(w, ct_TextPos{1, 1}, ct_TextPos{1, 2}, engine::kAttrHit);
  ct_ViewTP a(w->o_View), b(w->o_View);
  a.SetPart(w->o_View.First());
  a.SetPos(ct_TextPos{1, 1});
  b.SetPart(w->o_View.First());
  b.SetPos(ct_TextPos{1, 3});
  w->o_Block.Start(a);
  w->o_Block.Extend(b);
  const auto runs = FirstRow(w);
  ASSERT_EQ(Bytes(runs), (std::vector<std::string>{"a", "bc", "d" + Lf()}));
  EXPECT_EQ(runs[1].text, GetSettings().GetTextColor(0x80));
  EXPECT_EQ(runs[1].back, GetSettings().GetBackColor(0x80, 0));
}

TEST_F(PaintRowTest, TheActiveSegmentIsMarkedOnlyInTheCursorsPart) {
  ct_WinSet* w = OpenText("ONE.TXT", "first\r\n");
  ct_WinSet* other = OpenText("TWO.TXT", "second\r\n");
  ASSERT_NE(other, nullptr);
  // The second text still belongs to its own window and is only borrowed for this view, so it is
  // removed again at the end of the test.
  w->o_View.Add(other->CursorText());
  Shown(w);
  w->u_MarkActiveSeg = 0xFFFF;
  w->Rewrap(w->u_LineBreak, 1, 1, 0);
  gdi::GdiLogScope log;
  w->Redraw();
  Pump();
  std::vector<COLORREF> firstPart, secondPart;
  for (const gdi::GdiOp& op : log.Ops())
    if (op.kind == gdi::GdiOp::Kind::ExtTextOut && op.hwnd == w->HWindow) {
      // The two parts stand in different rows, so FirstRow is of no use here; rfind with position
      // 0 tests whether the run begins with the word.
      if (op.bytes.rfind("first", 0) == 0) firstPart.push_back(op.back);
      if (op.bytes.rfind("second", 0) == 0) secondPart.push_back(op.back);
    }
  ASSERT_EQ(firstPart.size(), 1u);
  ASSERT_EQ(secondPart.size(), 1u);
  EXPECT_EQ(firstPart[0], GetSettings().GetBackColor(0, 5));
  EXPECT_EQ(secondPart[0], GetSettings().GetBackColor(0, 0));
  w->o_View.Remove(other->CursorText());
}

TEST_F(PaintRowTest, TheGlyphsOfTheDelimitersByScript) {
  struct Case {
    const char* file;
    std::string bytes;
    std::vector<std::string> runs;
  };
  // Attribute and font stay the same, so each row is one run even where a delimiter takes two
  // bytes. In the Japanese case six characters become eight bytes: two delimiters of two bytes,
  // three letters and the line feed.
  const Case cases[] = {
      // Single-byte: the display map.
      {"DELIM.TXT", "x\x1E" "y\x10" "z", {std::string("x\xAB" "y\x9B" "z") + "\xB6"}},
      // Japanese: the double-byte glyphs of the table.
      {"DELIM.JPN", "x\x1E" "y\x11" "z", {std::string("x\x81\xE1" "y\x81\x83" "z") + "\xB6"}},
      // A combining-mark script: angles of the map, two for a marker.
      {"DELIM.THA", "x\x1E" "y\x10" "z", {std::string("x<<y>z") + "\xB6"}},
  };
  for (const Case& c : cases) {
    ct_WinSet* w = OpenText(c.file, c.bytes + "\r\n");
    ASSERT_NE(w, nullptr) << c.file;
    EXPECT_EQ(Bytes(FirstRow(w)), c.runs) << c.file;
  }
}

TEST_F(PaintRowTest, ACharacterBehindThePrefixStartsARunInTheAlternateFont) {
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, "c"
  // and "d" would become part of the escape.
  ct_WinSet* w = OpenText("ALT.TXT", "ab\x1C" "cd\r\n");
  ASSERT_NE(w, nullptr);
  // The prefix itself is not drawn; the character behind it is a run.
  EXPECT_EQ(Bytes(FirstRow(w)), (std::vector<std::string>{"ab", "c", "d" + Lf()}));
}

TEST_F(PaintRowTest, AHorizontalOffsetStartsTheRowThatManyCharactersIn) {
  ct_WinSet* w = OpenText("OFFSET.TXT", "abcdef\r\nxy\r\n");
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  // The offset is set directly, without a scroll command; the full repaint in FirstRow picks it
  // up. Four characters in, "abcdef" has "ef" and the line feed left. With the line feed the row
  // has seven characters, so an offset of 9 leaves nothing to draw.
  w->i_HorzOffset = 4;
  EXPECT_EQ(Bytes(FirstRow(w)), (std::vector<std::string>{"ef" + Lf()}));
  // A line shorter than the offset shows only the background.
  w->i_HorzOffset = 9;
  EXPECT_TRUE(FirstRow(w).empty());
}

TEST(DisplayChars, TheProfileGlyphsChangeOnlyBlankLineFeedAndTab) {
  // A copy, not a reference: the map itself is rewritten by UpdateDisplayChars below. The settings
  // and the map are global, so the old glyphs are put back at the end; the checks are EXPECT so
  // that a failure still reaches that step.
  const std::array<uint8_t, 256> before = DisplayCharMap;
  ct_Settings& settings = GetSettings();
  const uint8_t saved[3] = {settings.b_GlyphBlank, settings.b_GlyphLineFeed, settings.b_GlyphTab};
  settings.b_GlyphBlank = 0xB7;
  settings.b_GlyphLineFeed = '~';
  settings.b_GlyphTab = 0xAC;
  UpdateDisplayChars();
  for (int b = 0; b < 256; ++b) {
    if (b == ' ' || b == '\n' || b == '\t') continue;
    EXPECT_EQ(DisplayCharMap[b], before[b]) << b;
  }
  EXPECT_EQ(DisplayCharMap[' '], 0xB7);
  EXPECT_EQ(DisplayCharMap['\n'], '~');
  EXPECT_EQ(DisplayCharMap['\t'], 0xAC);
  settings.b_GlyphBlank = saved[0];
  settings.b_GlyphLineFeed = saved[1];
  settings.b_GlyphTab = saved[2];
  UpdateDisplayChars();
}

TEST(DisplayChars, TheDoubleByteDelimiterGlyphs) {
  struct Case {
    int script;
    uint8_t code;
    uint8_t lead, trail;
  };
  const Case cases[] = {
      {1, 0x1E, 0x81, 0xE1}, {1, 0x1F, 0x81, 0xE2}, {1, 0x10, 0x81, 0x84}, {1, 0x11, 0x81, 0x83},
      {2, 0x1E, 0xA1, 0xB6}, {2, 0x11, 0xA1, 0xB4}, {3, 0x1F, 0xA1, 0x6E}, {3, 0x10, 0xA1, 0xE1},
      {4, 0x1E, 0xA1, 0xEC}, {4, 0x11, 0xA3, 0xBC}, {0, 0x1E, 0, 0},       {5, 0x1E, 0, 0},
      {1, 'a', 0, 0},
  };
  for (const Case& c : cases) {
    // Where there is no glyph, as for scripts 0 and 5 or for a letter, the result is still a
    // readable pair, of two zeros.
    const uint8_t* g = DbcsDelimiterGlyph(c.script, c.code);
    EXPECT_EQ(g[0], c.lead) << c.script << " " << int{c.code};
    EXPECT_EQ(g[1], c.trail) << c.script << " " << int{c.code};
  }
}

}  // namespace
