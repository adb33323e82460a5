// Language services: scripts of codes, the script conversion hook, the
// screen metrics of the language table, histories, the bars' colours and
// the expression error box.
#include <gtest/gtest.h>

#include <string>

#include "platform/dusmora/colortable.h"
#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/history.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/settings.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/farptr.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

TEST(LangServices, ScriptsOfLanguageCodes) {
  struct Case {
    const char* code;
    int16_t script;
  };
  // Codes match whatever their case: "kor" finds script 4. A code the table does not know and a
  // null pointer both give 0, the same script as DEU.
  const Case cases[] = {{"DEU", 0}, {"eng", 0}, {"THA", -1}, {"VIT", -10}, {"JPN", 1}, {"kor", 4}, {"XYZ", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetLangScript(c.code), c.script) << (c.code ? c.code : "null");
}

TEST(LangServices, ConversionIsTheIdentityUntilAConverterIsInstalled) {
  dusmora::Text text("abc\xE4");
  ConvertForScript(&text, 1);
  ConvertFromScript(&text);
  EXPECT_STREQ(text.GetStr(), "abc\xE4");
  // Static, so that the lambdas reach it without a capture. No call below passes 99, so reading
  // -10 and then 0 proves that a converter ran.
  static int16_t seen = 99;
  dusmora::SetScriptConverters([](dusmora::Text& t, int16_t script) { t.Assign("for"); seen = script; },
                               [](dusmora::Text& t, int16_t script) { t.Assign("from"); seen = script; });
  ConvertForScript(&text, -10);
  EXPECT_STREQ(text.GetStr(), "for");
  EXPECT_EQ(seen, -10);
  // This call names no script; the converter is handed 0, not the -10 of the call before.
  ConvertFromScript(&text);
  EXPECT_STREQ(text.GetStr(), "from");
  EXPECT_EQ(seen, 0);
  ConvertForScript(nullptr, 1);  // nothing to convert: nothing happens
  // The converters stay installed across calls, so they are taken out again here; the next call
  // then leaves "from" as it stands.
  dusmora::SetScriptConverters(nullptr, nullptr);
  ConvertForScript(&text, 1);
  EXPECT_STREQ(text.GetStr(), "from");
}

TEST(LangServices, InitMetricsMeasuresEveryRecordOnTheScreen) {
  win::ResetForTest();
  ct_LangTable table;
  const HDC dc = GetDC(0);
  table.InitMetrics(dc);
  ReleaseDC(0, dc);
  EXPECT_GT(table.GetPixelsY(), 0);
  for (uint16_t n = 1; n <= table.GetCount(); ++n) {
    EXPECT_GT(table.GetRecord(n).i_Height, 0) << n;
    EXPECT_GT(table.GetRecord(n).i_AveWidth, 0) << n;
  }
  table.InitMetrics(0);  // no device: the metrics stay
  EXPECT_GT(table.GetRecord(1).i_Height, 0);
  win::ResetForTest();
}

TEST(LangServices, HistoriesKeepTheNewestFirstAndFillComboBoxes) {
  win::ResetForTest();
  ct_History& history = GetHistory();
  history.Clear();
  history.Add(2, "alpha");
  history.Add(2, "beta");
  history.Add(2, "alpha");  // again: moves to the head
  history.Add(2, "");
  history.Add(3, "gamma");
  history.Add(0, "nowhere");
  history.Add(9, "nowhere");
  // The second "alpha" is moved, not stored twice, so beta, alpha becomes alpha, beta. The empty
  // text and the entries for lists 0 and 9 leave no trace.
  EXPECT_EQ(history.Get(2), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(history.Get(3), (std::vector<std::string>{"gamma"}));
  EXPECT_TRUE(history.Get(9).empty());
  // With gamma this makes 31 additions to a list that holds kHistoryDepth entries. The surplus
  // drops off the old end, and r29, added last, stands in front.
  for (int n = 0; n < 30; ++n) history.Add(3, ("r" + std::to_string(n)).c_str());
  EXPECT_EQ(history.Get(3).size(), dusmora::kHistoryDepth);
  EXPECT_EQ(history.Get(3).front(), "r29");

  const HWND combo = CreateWindow("ComboBox", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 80,
                                  CreateWindow("Static", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr), 1, 0, nullptr);
  ASSERT_NE(combo, 0);
  win::PointerLoan old("old");
  // This entry shows that Fill empties the box first: two items afterwards, not three.
  SendMessage(combo, CB_ADDSTRING, 0, old.Token());
  history.Fill(2, combo);
  ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
  // CB_GETLBTEXT is told no buffer size, so the buffer must have room for the whole item: "alpha"
  // and its terminator take 6 of the 16 bytes.
  char item[16] = {};
  win::PointerLoan buffer(item);
  SendMessage(combo, CB_GETLBTEXT, 0, buffer.Token());
  EXPECT_STREQ(item, "alpha");
  history.Clear();
  win::ResetForTest();
}

TEST(LangServices, TheColourTableReloadsTheSchemeInForce) {
  ct_ColorTable& table = GetColorTable();
  // The table is shared, so the count is compared with its value on entry, not with a fixed
  // number.
  const uint32_t before = table.GetReloadCount();
  ct_ColorScheme3D dark;
  dark.cr_Face = RGB(40, 40, 40);
  dusmora::SetSystemColors(dark);
  EXPECT_NE(table.Get().cr_Face, RGB(40, 40, 40));  // until told
  table.Reload();
  EXPECT_EQ(table.Get().cr_Face, RGB(40, 40, 40));
  EXPECT_EQ(table.GetReloadCount(), before + 1);
  // Setting the colours alone does not reach the table. The default scheme needs a Reload as well,
  // or later tests would still find the dark face.
  dusmora::SetSystemColors(ct_ColorScheme3D{});
  table.Reload();
}

TEST(LangServices, TheExpressionErrorBoxInEachLanguage) {
  struct Case {
    int16_t base;
    const char* text;
  };
  const Case cases[] = {
      {dusmora::kUiEnglish, "The expression \"[a-\" is not valid."},
      {dusmora::kUiGerman, "Der Ausdruck \"[a-\" ist ung\xFCltig."},
      {dusmora::kUiFrench, "L'expression \"[a-\" n'est pas valide."},
  };
  const int16_t base = GetSettings().i_UiBase;
  for (const Case& c : cases) {
    dusmora::RecordingFileErrors boxes;
    GetSettings().i_UiBase = c.base;
    GetErrorBox().Message(dusmora::kBadExpression, "[a-", 7);
    ASSERT_EQ(boxes.said.size(), 1u);
    EXPECT_EQ(boxes.said[0].code, 408);
    EXPECT_EQ(boxes.said[0].text, c.text);
    EXPECT_EQ(boxes.said[0].owner, 7);
  }
  // Put back before the second half, which expects the English text; the loop leaves the base at
  // French.
  GetSettings().i_UiBase = base;
  // Without a recorder the box is a message box the user answers.
  win::ResetForTest();
  win::ScriptedUser user;
  // The answer is queued before Message runs, because the box waits for one.
  user.AnswerNextBox(IDOK);
  GetErrorBox().Message(dusmora::kBadExpression, "(x", 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "The expression \"(x\" is not valid.");
  // The mask keeps just the icon bits, so buttons and other flags do not matter. A question icon
  // would give 0x20 instead of 0x30 and fail.
  EXPECT_EQ(user.Boxes()[0].flags & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
  win::ResetForTest();
}
