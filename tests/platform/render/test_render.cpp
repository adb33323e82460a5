// The drawing backend on its own: surfaces, code pages, bitmap files, fonts, PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/render/bmp.h"
#include "platform/render/codepage.h"
#include "platform/render/ft_font.h"
#include "platform/render/pdf.h"
#include "platform/render/surface.h"

namespace {

using render::Box;

TEST(Surface, ResizeKeepsSharedPixelsAndFillsTheRest) {
  render::Surface s(4, 3, 0x000000);
  s.Fill({1, 1, 3, 2}, 0x123456);
  // Drops the boxes marked so far, so that the list checked below holds just what Resize adds.
  s.TakeDirty();
  // Going from 4x3 to 5x2 loses row 2 and gains column 4, which takes the fill colour. The whole
  // new area becomes one dirty box.
  s.Resize(5, 2, 0xFFFFFF);
  EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
  EXPECT_EQ(s.Pixel(0, 0), 0x000000u);
  EXPECT_EQ(s.Pixel(4, 0), 0xFFFFFFu);  // new column
  EXPECT_EQ(s.Pixel(9, 9), 0u);         // outside
  ASSERT_EQ(s.Dirty().size(), 1u);
  EXPECT_EQ(s.Dirty()[0], (Box{0, 0, 5, 2}));
}

TEST(Surface, DirtyBoxesAreClippedAndMerged) {
  render::Surface s(10, 10);
  s.TakeDirty();
  s.MarkDirty({-5, -5, 2, 2});
  s.MarkDirty({1, 1, 2, 2});  // inside the first: no new box
  // Clipped to the 10x10 surface this becomes {8, 8, 10, 10}. It doesn't touch the first box, so
  // it stays separate.
  s.MarkDirty({8, 8, 20, 20});
  EXPECT_EQ(s.TakeDirty(), (std::vector<Box>{{0, 0, 2, 2}, {8, 8, 10, 10}}));
  EXPECT_TRUE(s.Dirty().empty());
}

struct CodePageCase {
  int codePage;
  std::string bytes;
  std::string utf8;
};

TEST(CodePage, BytesRoundTripThroughUnicode) {
  // Some literals are split because a hex escape swallows the hex digits after it: without the
  // break, the e after \xDF would become part of the escape.
  const CodePageCase cases[] = {
      {1252, "Gr\xFC\xDF" "e \x80", "Gr\u00FC\u00DFe \u20AC"},
      {1250, "\x8A\xE8", "\u0160\u010D"},
      {1251, "\xC4\xE0", "\u0414\u0430"},
      {1253, "\xC1\xE1", "\u0391\u03B1"},
      {932, "a\x82\xA0", "a\u3042"},  // one double-byte hiragana
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(render::ToUtf8(c.codePage, c.bytes), c.utf8);
    EXPECT_EQ(render::FromUtf8(c.codePage, c.utf8), c.bytes);
  }
}

TEST(CodePage, UnmappableCharactersAndBytesAreMarked) {
  EXPECT_EQ(render::FromUtf8(1252, "a\u4E00b"), "a?b");
  EXPECT_EQ(render::ByteToUnicode(1252, 0x81), 0xFFFDu);  // a hole of the page
  EXPECT_EQ(render::ByteToUnicode(932, 0x82), 0xFFFDu);   // a lead byte alone
  EXPECT_EQ(render::ByteToUnicode(1252, 0), 0u);
  EXPECT_TRUE(render::IsLeadByte(932, 0x81));
  EXPECT_FALSE(render::IsLeadByte(932, 0xA1));  // half-width katakana
  EXPECT_FALSE(render::IsLeadByte(1252, 0x81));
  // The first byte of a two-byte sequence with nothing after it decodes to one replacement
  // character.
  EXPECT_EQ(render::DecodeUtf8("\xC3"), std::u32string(1, 0xFFFD));
}

// A 3x2 bitmap of 8 bits per pixel, bottom-up rows padded to 4 bytes.
std::string SmallBmp() {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Written low byte first, 0xFF0000 becomes 00 00 FF 00, which is the blue, green, red, reserved
  // order of a BMP palette entry.
  std::string pal = u32(0x000000) + u32(0xFF0000) + u32(0x00FF00);
  // The second group is the top row: its indexes 2, 2, 1 make pixel (0, 0) green and (2, 0) red.
  // The last 0 of each group is padding.
  std::string pixels = std::string{0, 1, 2, 0} + std::string{2, 2, 1, 0};  // bottom row first
  // The colour count of 3 tells the decoder that the palette has three entries instead of the 256
  // that 8 bits would imply.
  std::string info = u32(40) + u32(3) + u32(2) + u16(1) + u16(8) + u32(0) + u32(0) + u32(0) + u32(0) + u32(3) + u32(0);
  // 14 bytes of file header, 40 of info header and 12 of palette put the pixels at 66. Two rows of
  // 4 bytes make the file 74 bytes long.
  const uint32_t off = 14 + 40 + static_cast<uint32_t>(pal.size());
  return "BM" + u32(off + 8) + u32(0) + u32(off) + info + pal + pixels;
}

TEST(Bmp, DecodesPaletteRowsBottomUp) {
  auto s = render::DecodeBmp(SmallBmp());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Width(), 3);
  EXPECT_EQ(s->Height(), 2);
  EXPECT_EQ(s->Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(s->Pixel(2, 0), 0xFF0000u);
  EXPECT_EQ(s->Pixel(0, 1), 0x000000u);
  EXPECT_EQ(s->Pixel(1, 1), 0xFF0000u);
}

TEST(Bmp, RefusesDamagedFiles) {
  const std::string good = SmallBmp();
  std::string badOffset = good;
  // Byte 10 is the low byte of the pixel offset: 66 becomes 127, past the end of the 74 bytes.
  badOffset[10] = '\x7F';
  std::string badBits = good;
  // Byte 28 is the low byte of the bits per pixel, 14 bytes into the info header.
  badBits[28] = 7;
  // The cuts cover an empty file, one that ends inside the palette (bytes 54 to 65) and one that
  // lacks just its last pixel byte.
  for (const std::string& bytes : {std::string(), good.substr(0, 60), good.substr(0, good.size() - 1), badOffset, badBits}) {
    EXPECT_EQ(render::DecodeBmp(bytes), nullptr) << bytes.size();
  }
  EXPECT_EQ(render::ReadBmp("no-such-file.bmp"), nullptr);
}

TEST(FtFont, DejaVuSansMeasuresSensibly) {
  // The sign of the height matters: -16 must give a line at least 16 high, while the positive 20
  // below asks for the whole cell and may miss it by one pixel.
  auto font = render::FtFont::Open({"DejaVu Sans", -16, 400, false});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
  EXPECT_GT(font->Advance(U'W'), font->Advance(U'i'));
  EXPECT_GT(font->Advance(U'i'), 0);
  EXPECT_EQ(font->Advance(U'W'), font->Advance(U'W'));
  const auto& m = font->Metrics();
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_GE(m.height, 16);
  auto bold = render::FtFont::Open({"DejaVu Sans", 20, 700, false});
  ASSERT_TRUE(bold);
  EXPECT_LE(bold->Metrics().height, 21);  // a cell height of 20 asked for
  EXPECT_GE(bold->Metrics().height, 19);
}

TEST(Pdf, AbortRemovesTheFile) {
  const std::string path = ::testing::TempDir() + "render_abort.pdf";
  auto doc = render::PdfDocument::Create(path, 200, 200);
  ASSERT_TRUE(doc);
  doc->ShowPage();
  doc->Abort();
  EXPECT_FALSE(std::ifstream(path).good());
  // The same path is used again after the abort, this time with Finish, which must leave the file
  // in place.
  auto done = render::PdfDocument::Create(path, 200, 200);
  done->ShowPage();
  EXPECT_TRUE(done->Finish());
  EXPECT_TRUE(std::ifstream(path).good());
  std::remove(path.c_str());
}

}  // namespace
