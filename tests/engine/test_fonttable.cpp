/*
 * Checks the font table against a fixed-metric GDI device whose byte widths follow a simple rule,
 * so that measured widths and heights can be predicted exactly. Entry 1 is the profile font owned
 * by the settings; AddFont makes, measures and leaves selected one further font per language key,
 * and GetPrinterFont makes printer fonts on demand from the point size that RebuildFonts worked
 * out. The settings and the language table are global, so the fixture saves and restores what the
 * tests change in them. Handles are noted before a call that should delete them and tested
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/fonttable.h"
#include "internal_error.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/settings.h"
#include "platform/win/gdi_fonts.h"

namespace {

constexpr char kVaried[] = "FixedVaried";

// The fixed-metric device's rule for the face FixedVaried of byte width w.
int16_t VariedWidth(int w, int b) { return static_cast<int16_t>(std::max(1, w - 2 + b % 5)); }

// A font handle that still names a font, and its logical font.
bool Alive(HGDIOBJ h) {
  // GetObject returns the number of bytes it copied and 0 for a handle that names nothing, so a
  // full LOGFONT's worth proves that the font still exists.
  LOGFONT lf;
  return h != 0 && GetObject(h, sizeof lf, &lf) == static_cast<int>(sizeof lf);
}
LOGFONT FontOf(HFONT h) {
  LOGFONT lf;
  GetObject(h, sizeof lf, &lf);
  return lf;
}
std::string Face(HDC dc) {
  // Reads the face of the font now selected, which lets a test see whether a call changed the DC's
  // selection.
  char face[LF_FACESIZE] = {};
  GetTextFace(dc, LF_FACESIZE, face);
  return face;
}

// A profile font of the face FixedVaried (height -16, so byte width 8) and a
// 96-dpi measuring DC on the fixed-metric device; the profile, the language
// table's records and its character set are given back afterwards.
class FontTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ct_Settings& s = GetSettings();
    o_SavedFont = s.lf_Font;
    o_SavedBack = s.cr_Back;
    // The records are copied as a whole because a test cuts them to five, which would leave later
    // tests without the languages behind them.
    o_SavedRecords = GetLangTable().records;
    b_SavedCharSet = GetLangTable().b_CharSet;
    s.lf_Font = dusmora::DefaultProfileFont();
    std::strcpy(s.lf_Font.lfFaceName, kVaried);
    dc = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 96);
  }
  void TearDown() override {
    Deselect();
    DeleteDC(dc);
    ct_Settings& s = GetSettings();
    s.lf_Font = o_SavedFont;
    s.cr_Back = o_SavedBack;
    GetLangTable().records = o_SavedRecords;
    GetLangTable().b_CharSet = b_SavedCharSet;
  }
  // Lets go of the font the table left selected, so a deleted font is gone.
  void Deselect() { SelectObject(dc, GetStockObject(SYSTEM_FONT)); }

  HDC dc = 0;
  LOGFONT o_SavedFont{};
  COLORREF o_SavedBack = 0;
  std::vector<ct_LangRecord> o_SavedRecords{};
  BYTE b_SavedCharSet = 0;
};

TEST_F(FontTableTest, StartsWithTheProfileFontUnmeasured) {
  // The settings' font handle must be made before the table, which takes it over as entry 1 when
  // it is constructed.
  GetSettings().MakeFont();
  ct_FontTable table;
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetKey(1), 0);
  const ct_FontData* e = table.GetEntry(1);
  EXPECT_EQ(e->h_Screen, GetSettings().h_Font);
  EXPECT_EQ(e->h_Printer, 0);
  // Widths stay 0 until RebuildFonts supplies a DC to measure with.
  for (int b = 0; b < 256; ++b) ASSERT_EQ(e->ai_Widths[b], 0) << b;
  EXPECT_EQ(table.GetBrush(), 0);
  EXPECT_EQ(table.GetProfilePointSize(), 0);
  EXPECT_EQ(table.GetCodePageInfo(1), 0);
}

TEST_F(FontTableTest, RebuildMeasuresTheProfileFontAndItsPointSize) {
  struct Case {
    int16_t height;
    int dpi;
    int16_t points;  // MulDiv rounding, never negative
  };
  // Points are the height's magnitude times 72 over the dpi: 16 * 72 / 96 = 12 exactly, 13 * 72 /
  // 96 = 9.75 gives 10, 11 * 72 / 96 = 8.25 gives 8, and 16 * 72 / 120 = 9.6 gives 10.
  const Case cases[] = {{-16, 96, 12}, {20, 96, 15}, {-13, 96, 10}, {-11, 96, 8}, {-16, 120, 10}, {-25, 300, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " at " << c.dpi);
    GetSettings().lf_Font.lfHeight = c.height;
    HDC screen = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, c.dpi);
    ct_FontTable table;
    table.RebuildFonts(screen);
    EXPECT_EQ(table.GetProfilePointSize(), c.points);
    const ct_FontData* e = table.GetEntry(1);
    EXPECT_EQ(e->h_Screen, GetSettings().h_Font);
    // The device's byte width is half the height's magnitude in whole pixels: -13 gives 6 and -25
    // gives 12. The sign plays no part.
    const int w = (c.height < 0 ? -c.height : c.height) / 2;
    // Byte 0 keeps its own width in entry 1.
    for (int b = 0; b < 256; ++b) ASSERT_EQ(e->ai_Widths[b], VariedWidth(w, b)) << b;
    // The next case's RebuildFonts replaces this font, so it must not stay selected in a DC.
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    DeleteDC(screen);
  }
}

TEST_F(FontTableTest, EachLanguageFontIsMadeForItsRecordAndMeasured) {
  struct Case {
    const char* code;
    int16_t key;
    BYTE charSet;
    int16_t script;
    // Language entries keep the width of a sample byte pair, 0xE1 and 0xA1, in slot 0. At byte
    // width 8 these two measure 6 + 225 % 5 = 6 and 6 + 161 % 5 = 7, together 13; as one
    // double-byte character they take 2 * 8 = 16.
    int16_t pairWidth;  // double-byte charsets: 2W; else the two bytes' own widths
  };
  const Case cases[] = {
      {"PLK", 2, EASTEUROPE_CHARSET, -2, 13}, {"rus", 3, RUSSIAN_CHARSET, -3, 13},
      {"VIT", 5, VIETNAMESE_CHARSET, -10, 13}, {"THA", 6, THAI_CHARSET, -1, 13},
      {"JPN", 7, SHIFTJIS_CHARSET, 1, 16},     {"CHS", 8, GB2312_CHARSET, 2, 16},
      {"CHT", 9, CHINESEBIG5_CHARSET, 3, 16},  {"KOR", 10, HANGEUL_CHARSET, 4, 16},
  };
  ct_FontTable table;
  table.RebuildFonts(dc);
  uint16_t expectedIndex = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const uint16_t index = table.AddFont(c.code, dc);
    ASSERT_EQ(index, expectedIndex++);
    EXPECT_EQ(table.GetCount(), index);
    EXPECT_EQ(table.GetKey(index), c.key);
    EXPECT_EQ(table.GetCodePageInfo(index), c.script);
    EXPECT_EQ(Face(dc), kVaried);  // the new font stays selected
    const ct_FontData* e = table.GetEntry(index);
    EXPECT_EQ(e->h_Printer, 0);
    const LOGFONT lf = FontOf(e->h_Screen);
    EXPECT_EQ(lf.lfCharSet, c.charSet);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_STREQ(lf.lfFaceName, kVaried);
    EXPECT_EQ(e->ai_Widths[0], c.pairWidth);
    for (int b = 1; b < 256; ++b) ASSERT_EQ(e->ai_Widths[b], VariedWidth(8, b)) << b;
  }
  // Entry 1 keeps the width of byte 0 and the profile's own font.
  EXPECT_EQ(table.GetEntry(1)->ai_Widths[0], VariedWidth(8, 0));
  EXPECT_EQ(FontOf(table.GetEntry(1)->h_Screen).lfCharSet, ANSI_CHARSET);
}

TEST_F(FontTableTest, LanguagesWithoutAFontOfTheirOwnUseEntryOneAndLeaveTheDcAlone) {
  ct_FontTable table;
  table.RebuildFonts(dc);
  // With the stock font selected, a font wrongly made and selected by AddFont would show as a
  // change of face. Without this the DC would already hold the profile's face and the comparison
  // would prove nothing.
  Deselect();
  const std::string before = Face(dc);
  for (const char* code : {"DEU", "enu", "XYZ", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(table.FindFont(code), 1) << (code ? code : "null");
    EXPECT_EQ(table.AddFont(code, dc), 1) << (code ? code : "null");
  }
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(Face(dc), before);
}

TEST_F(FontTableTest, LanguagesOfOneKeyShareAnEntryMadeOnce) {
  ct_FontTable table;
  table.RebuildFonts(dc);
  // 0 means that the language has a font key of its own but no entry yet. Languages without such a
  // key get 1 instead.
  EXPECT_EQ(table.FindFont("PLK"), 0);
  EXPECT_EQ(table.FindFont("CSY"), 0);
  EXPECT_EQ(table.GetCount(), 1);  // finding never adds
  ASSERT_EQ(table.AddFont("PLK", dc), 2);
  const HFONT font = table.GetEntry(2)->h_Screen;
  Deselect();
  const std::string before = Face(dc);
  // Another language of record 2: the same entry, neither made nor measured again.
  EXPECT_EQ(table.AddFont("CSY", dc), 2);
  // Codes are matched without regard to case.
  EXPECT_EQ(table.AddFont("plk", dc), 2);
  EXPECT_EQ(Face(dc), before);
  EXPECT_EQ(table.GetEntry(2)->h_Screen, font);
  // HUN was never added, but it shares key 2 with PLK and so finds that entry.
  EXPECT_EQ(table.FindFont("HUN"), 2);
  EXPECT_EQ(table.FindFont("JPN"), 0);
  EXPECT_EQ(table.AddFont("JPN", dc), 3);
  EXPECT_EQ(table.FindFont("jpn"), 3);
  EXPECT_EQ(table.GetCount(), 3);
}

TEST_F(FontTableTest, ClearFontsKeepsEntryOneAndDeletesTheOthers) {
  ct_FontTable table;
  table.RebuildFonts(dc);
  const ct_FontData first = *table.GetEntry(1);
  table.ClearFonts();  // only entry 1: nothing changes
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(std::memcmp(table.GetEntry(1), &first, sizeof first), 0);

  table.AddFont("JPN", dc);
  table.AddFont("RUS", dc);
  // The handles are taken now because their entries are gone after ClearFonts.
  const HFONT jpn = table.GetEntry(2)->h_Screen;
  const HFONT rus = table.GetEntry(3)->h_Screen;
  table.ClearFonts();
  Deselect();
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_FALSE(Alive(jpn));
  EXPECT_FALSE(Alive(rus));
  EXPECT_TRUE(Alive(GetSettings().h_Font));
  EXPECT_EQ(std::memcmp(table.GetEntry(1), &first, sizeof first), 0);
  EXPECT_EQ(table.FindFont("RUS"), 0);
  EXPECT_EQ(table.AddFont("RUS", dc), 2);  // indexes start again at 2
}

TEST_F(FontTableTest, PrinterFontsHaveTheProfilePointSizeAtThePrinterResolution) {
  GetSettings().lf_Font.lfWidth = 7;            // screen width; printer fonts scale by height alone
  GetLangTable().b_CharSet = RUSSIAN_CHARSET;  // the system's own texts
  ct_FontTable table;
  // This must come before the printer fonts: it sets the point size, and their height is worked
  // out from it as 12 * 300 / 72 = 50.
  table.RebuildFonts(dc);  // 12 points
  table.AddFont("JPN", dc);
  HDC printer = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 300);
  struct Case {
    uint16_t index;
    BYTE charSet;
  };
  for (const Case& c : {Case{1, RUSSIAN_CHARSET}, Case{2, SHIFTJIS_CHARSET}}) {
    SCOPED_TRACE(c.index);
    // What comes back is the address of a handle, so the value behind it is compared with the
    // entry's own.
    const HFONT* made = table.GetPrinterFont(c.index, printer);
    ASSERT_NE(*made, 0);
    EXPECT_EQ(table.GetEntry(c.index)->h_Printer, *made);
    const LOGFONT lf = FontOf(*made);
    EXPECT_EQ(lf.lfHeight, -50);  // MulDiv(12, 300, 72), negative like the profile's
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfCharSet, c.charSet);
    EXPECT_EQ(*table.GetPrinterFont(c.index, printer), *made);  // made once
  }
  EXPECT_EQ(FontOf(table.GetEntry(1)->h_Screen).lfWidth, 7);

  const HFONT old1 = table.GetEntry(1)->h_Printer;
  const HFONT old2 = table.GetEntry(2)->h_Printer;
  table.ReleasePrinterFonts();
  EXPECT_EQ(table.GetEntry(1)->h_Printer, 0);
  EXPECT_EQ(table.GetEntry(2)->h_Printer, 0);
  EXPECT_FALSE(Alive(old1));
  EXPECT_FALSE(Alive(old2));
  EXPECT_TRUE(Alive(table.GetEntry(1)->h_Screen));
  const HFONT again = *table.GetPrinterFont(2, printer);
  EXPECT_TRUE(Alive(again));
  // A new font is made after the release; the stale handle is not handed out again.
  EXPECT_NE(again, old2);
  table.ReleasePrinterFonts();
  DeleteDC(printer);
}

TEST_F(FontTableTest, PrinterHeightFollowsTheSignOfTheProfileHeight) {
  struct Case {
    int16_t profileHeight;
    int dpi;
    int16_t printerHeight;
  };
  // 20 px at 96 dpi is 15 points; -13 px is 9.75, rounded to 10.
  const Case cases[] = {{20, 300, 63}, {-13, 600, -83}, {-16, 72, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profileHeight);
    GetSettings().lf_Font.lfHeight = c.profileHeight;
    ct_FontTable table;
    table.RebuildFonts(dc);
    HDC printer = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, c.dpi);
    EXPECT_EQ(FontOf(*table.GetPrinterFont(1, printer)).lfHeight, c.printerHeight);
    table.ReleasePrinterFonts();
    DeleteDC(printer);
  }
  // Before the first rebuild the point size is 0, and so is the height.
  ct_FontTable unmeasured;
  HDC printer = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 300);
  EXPECT_EQ(FontOf(*unmeasured.GetPrinterFont(1, printer)).lfHeight, 0);
  unmeasured.ReleasePrinterFonts();
  DeleteDC(printer);
}

TEST_F(FontTableTest, RebuildRemakesScreenFontsAndKeepsIndexesKeysAndPrinterFonts) {
  ct_FontTable table;
  table.RebuildFonts(dc);
  table.AddFont("KOR", dc);
  table.AddFont("ELL", dc);
  HDC printer = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 300);
  const HFONT printed = *table.GetPrinterFont(2, printer);
  const HFONT oldProfile = GetSettings().h_Font;
  const HFONT oldKor = table.GetEntry(2)->h_Screen;
  const HFONT oldEll = table.GetEntry(3)->h_Screen;

  GetSettings().lf_Font.lfHeight = -20;  // byte width 10
  table.RebuildFonts(dc);
  Deselect();
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.GetKey(2), 10);
  EXPECT_EQ(table.GetKey(3), 4);
  EXPECT_EQ(table.FindFont("KOR"), 2);
  EXPECT_EQ(table.FindFont("ELL"), 3);
  EXPECT_EQ(table.GetProfilePointSize(), 15);
  EXPECT_FALSE(Alive(oldProfile));
  EXPECT_FALSE(Alive(oldKor));
  EXPECT_FALSE(Alive(oldEll));
  EXPECT_EQ(table.GetEntry(1)->h_Screen, GetSettings().h_Font);
  // Rebuilding renews screen fonts alone; the printer font made for the earlier 12 points stays
  // until ReleasePrinterFonts.
  EXPECT_EQ(table.GetEntry(2)->h_Printer, printed);
  EXPECT_TRUE(Alive(printed));
  struct Expect {
    uint16_t index;
    BYTE charSet;
    int16_t width0;
  };
  // At byte width 10, entry 1 has byte 0's own width of 8, Korean the double-byte 2 * 10 = 20, and
  // Greek the sum of the sample pair's two widths, 8 + 9 = 17.
  for (const Expect& x : {Expect{1, ANSI_CHARSET, VariedWidth(10, 0)}, Expect{2, HANGEUL_CHARSET, 20},
                          Expect{3, GREEK_CHARSET, 17}}) {
    SCOPED_TRACE(x.index);
    const ct_FontData* e = table.GetEntry(x.index);
    ASSERT_TRUE(Alive(e->h_Screen));
    const LOGFONT lf = FontOf(e->h_Screen);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfCharSet, x.charSet);
    EXPECT_EQ(e->ai_Widths[0], x.width0);
    for (int b = 1; b < 256; ++b) ASSERT_EQ(e->ai_Widths[b], VariedWidth(10, b)) << b;
  }
  table.ReleasePrinterFonts();
  DeleteDC(printer);
}

TEST_F(FontTableTest, UpdateBrushPaintsTheProfileBackgroundAndReplacesTheOldBrush) {
  GetSettings().cr_Back = RGB(10, 200, 30);
  ct_FontTable table;
  const HBRUSH first = table.UpdateBrush();
  EXPECT_EQ(table.GetBrush(), first);
  GetSettings().cr_Back = RGB(250, 240, 0);
  const HBRUSH second = table.UpdateBrush();
  EXPECT_NE(second, first);
  EXPECT_EQ(table.GetBrush(), second);
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bits = CreateCompatibleBitmap(mem, 2, 2);
  SelectObject(mem, bits);
  const RECT all{0, 0, 2, 2};
  // FillRect returns 0 when its brush handle is no longer valid, which shows that UpdateBrush
  // deleted the first one.
  EXPECT_EQ(FillRect(mem, &all, first), 0);  // the old brush is gone
  FillRect(mem, &all, second);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(250, 240, 0));
  // The DC goes first, since a bitmap cannot be deleted while it is selected into one.
  DeleteDC(mem);
  DeleteObject(bits);
}

TEST_F(FontTableTest, DestructionDeletesWhatTheTableOwns) {
  GetSettings().MakeFont();
  HFONT language = 0;
  HBRUSH brush = 0;
  {
    ct_FontTable table;
    table.RebuildFonts(dc);
    table.AddFont("CHT", dc);
    language = table.GetEntry(2)->h_Screen;
    brush = table.UpdateBrush();
    // This has to happen inside the block, before the table's destructor runs, or the DC would
    // still hold the language font when it is deleted.
    Deselect();
  }
  EXPECT_FALSE(Alive(language));
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bits = CreateCompatibleBitmap(mem, 1, 1);
  SelectObject(mem, bits);
  const RECT all{0, 0, 1, 1};
  EXPECT_EQ(FillRect(mem, &all, brush), 0);
  DeleteDC(mem);
  DeleteObject(bits);
  EXPECT_TRUE(Alive(GetSettings().h_Font));  // the profile's handle belongs to the settings
}

TEST_F(FontTableTest, IndexesOutsideTheTableAreInternalErrors) {
  ct_FontTable table;
  table.RebuildFonts(dc);
  table.AddFont("THA", dc);
  HDC printer = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 300);
  // Indexes count from 1, and the table has two entries here, so 0 and 3 are the nearest ones
  // outside it.
  EXPECT_ASSERT_CODE(table.GetEntry(0), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(table.GetEntry(3), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(table.GetPrinterFont(0, printer), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(table.GetPrinterFont(3, printer), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(table.GetCodePageInfo(0), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(table.GetCodePageInfo(3), "COLL/ARRAY H94");
  // A key beyond the language table's records.
  GetLangTable().records.resize(5);
  // THA has key 6, which the five remaining records do not reach. The lookup goes to the language
  // table at each call, so an entry added earlier fails too.
  EXPECT_ASSERT_CODE(table.GetCodePageInfo(2), "COLL/ARRAY H94");
  EXPECT_EQ(table.GetCodePageInfo(1), 0);  // entry 1 never asks the language table
  EXPECT_EQ(table.GetCount(), 2);
  DeleteDC(printer);
}

TEST_F(FontTableTest, IndexZeroEndsTheProgram) {
  ct_FontTable table;
  EXPECT_INTERNAL_ERROR(table.GetEntry(0), "COLL/ARRAY H94");
}

TEST(FontTableGlobal, OneTableForTheProgram) {
  ct_FontTable& table = GetFontTable();
  EXPECT_EQ(&table, &GetFontTable());
  // At least 1, not exactly 1: the table is shared by the whole program, and other code may have
  // added entries.
  EXPECT_GE(table.GetCount(), 1);
  EXPECT_EQ(table.GetKey(1), 0);
}

// The real device: font versions vary, so only what any font must give.
TEST_F(FontTableTest, FreeTypeDeviceSmoke) {
  ct_Settings& s = GetSettings();
  std::strcpy(s.lf_Font.lfFaceName, "DejaVu Sans");
  HDC real = gdi::CreateMeasuringDC(gdi::FontDevice::FreeType, 96);
  ct_FontTable table;
  table.RebuildFonts(real);
  ASSERT_EQ(table.AddFont("PLK", real), 2);
  for (uint16_t i : {1, 2}) {
    SCOPED_TRACE(i);
    const ct_FontData* e = table.GetEntry(i);
    // Exact widths depend on the installed font, so it is enough that capitals have a width and
    // that 'W' is wider than 'i'.
    for (int b = 'A'; b <= 'Z'; ++b) EXPECT_GT(e->ai_Widths[b], 0) << b;
    EXPECT_GT(e->ai_Widths['W'], e->ai_Widths['i']);
  }
  const ct_FontData* plk = table.GetEntry(2);
  // A single-byte font: the sample pair is two characters of its own.
  EXPECT_EQ(plk->ai_Widths[0], plk->ai_Widths[0xE1] + plk->ai_Widths[0xA1]);
  // A copy is needed because the rebuild measures into the same table; measuring the same font
  // twice must give identical widths.
  const ct_FontData before = *plk;
  table.RebuildFonts(real);
  EXPECT_EQ(std::memcmp(&before.ai_Widths, &table.GetEntry(2)->ai_Widths, sizeof before.ai_Widths), 0);
  SelectObject(real, GetStockObject(SYSTEM_FONT));
  DeleteDC(real);
}

}  // namespace
