/*
 * Follows a language code to its font key, from the key to a record of the language table, and
 * from the record to a LOGFONT that can be made into a font. The table and the profile font are
 * shared objects, so the tests adjust copies of the font and leave the originals alone. The last
 * test works on a settings object of its own and checks who deletes the font handle when the
 * profile font is made again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dusmora/langtable.h"
#include "platform/dusmora/settings.h"

namespace {

// Compares the bytes behind the end of the face name too, so an adjustment has to leave the same
// bytes there each time.
bool SameFont(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0; }

}  // namespace

TEST(LangTable, FontKeysAndScriptsOfTheDefaultTable) {
  const ct_LangTable& table = GetLangTable();
  struct Case {
    const char* code;
    uint16_t key;
    int16_t script;
    uint16_t codePage;
  };
  const Case cases[] = {
      {"DEU", 0, 0, 1252}, {"enu", 0, 0, 1252}, {"Fra", 0, 0, 1252}, {"PLK", 2, -2, 1250},
      {"RUS", 3, -3, 1251}, {"ELL", 4, -4, 1253}, {"VIT", 5, -10, 1258}, {"THA", 6, -1, 874},
      {"JPN", 7, 1, 932},   {"CHS", 8, 2, 936},   {"CHT", 9, 3, 950},   {"KOR", 10, 4, 949},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(table.GetFontKey(c.code), c.key);
    EXPECT_EQ(table.GetScript(c.code), c.script);
    // Key 0 stands for the default font and is no record number; its data is in record 1. "DEU"
    // has key 0 and so is checked against code page 1252 there.
    const uint16_t record = c.key == 0 ? 1 : c.key;
    EXPECT_EQ(table.GetRecord(record).u_CodePage, c.codePage);
    EXPECT_EQ(table.GetRecord(record).i_Script, c.script);
  }
  for (const char* unknown : {"XYZ", "", "DE", "DEUT"}) {
    EXPECT_EQ(table.GetFontKey(unknown), 0) << unknown;
    EXPECT_EQ(table.GetScript(unknown), 0) << unknown;
  }
  EXPECT_EQ(table.GetFontKey(nullptr), 0);
  EXPECT_EQ(table.GetCount(), 10);
  EXPECT_EQ(table.GetCharSet(), ANSI_CHARSET);
}

// The font table adjusts a fresh copy of the profile font for a new entry
// and, when it rebuilds, carries one copy from entry to entry: both must
// give the same font for each key.
TEST(LangTable, FontAdjustmentIsIdempotent) {
  const ct_LangTable& table = GetLangTable();
  const LOGFONT profile = GetSettings().lf_Font;
  LOGFONT chained = profile;
  for (uint16_t key = 2; key <= table.GetCount(); ++key) {
    LOGFONT fresh = profile;
    table.AdjustFont(fresh, key);
    // At key 3 this font has already been through key 2, while the fresh one has not. They agree
    // only if AdjustFont sets each field that an earlier key may have changed.
    table.AdjustFont(chained, key);
    EXPECT_TRUE(SameFont(fresh, chained)) << "key " << key;
    EXPECT_EQ(fresh.lfCharSet, table.GetRecord(key).b_CharSet);
    LOGFONT again = fresh;
    table.AdjustFont(again, key);
    EXPECT_TRUE(SameFont(again, fresh));
    table.AdjustPrinterFont(again);
    LOGFONT printer = again;
    table.AdjustPrinterFont(printer);
    EXPECT_TRUE(SameFont(printer, again));
  }
  LOGFONT unchanged = profile;
  // Key 0 and a key beyond the ten records leave the font as it is.
  table.AdjustFont(unchanged, 0);
  table.AdjustFont(unchanged, 99);
  EXPECT_TRUE(SameFont(unchanged, profile));
}

TEST(LangTable, CreatedFontsCarryTheLogicalFont) {
  LOGFONT font = GetSettings().lf_Font;
  GetLangTable().AdjustFont(font, GetLangTable().GetFontKey("JPN"));
  const HFONT made = GetLangTable().CreateFont(font);
  ASSERT_NE(made, 0);
  LOGFONT back;
  ASSERT_EQ(GetObject(made, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_TRUE(DeleteObject(made));
}

TEST(Settings, MakeFontReplacesTheProfileFont) {
  ct_Settings settings;
  EXPECT_EQ(settings.i_UiBase, dusmora::kUiEnglish);
  EXPECT_EQ(settings.GetBackColor(0, 0), RGB(255, 255, 255));
  settings.MakeFont();
  const HFONT first = settings.h_Font;
  ASSERT_NE(first, 0);
  settings.lf_Font.lfHeight = -20;
  settings.MakeFont();
  ASSERT_NE(settings.h_Font, 0);
  LOGFONT back;
  ASSERT_EQ(GetObject(settings.h_Font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -20);
  LOGFONT gone;
  // GetObject returns 0 for a handle that no longer names an object.
  EXPECT_EQ(GetObject(first, sizeof gone, &gone), 0);  // the old font was deleted
  // The font made last is deleted by the test itself.
  DeleteObject(settings.h_Font);
}
