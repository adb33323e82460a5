// Key strings: the events a string types, its errors, the key names and the
// hot-key texts of the macro file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keystring.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

constexpr uint16_t Sh = 16, Ct = 17, Al = 18, F5 = 116, Np = 96;

class KeyStringTest : public ::testing::Test {
 protected:
  void SetUp() override { win::ResetForTest(); }  // layout US
  void TearDown() override { win::ResetForTest(); }
};

struct Case {
  std::string keys;
  int result = 0;
  std::vector<uint16_t> events{};
};

TEST_F(KeyStringTest, StringsTypeTheseEvents) {
  const Case cases[] = {
      {"Ab<CTRL_SHIFT_F5>", 0, {Sh, 'A', Sh, 'B', Sh, Ct, F5, Ct, Sh}},
      // Prefixes count in capitals only; names in any case.
      {"<ctrl_f5>", 0, {F5}},
      {"<Return><tab>", 0, {13, 9}},
      {"<<>", 0, {Sh, 188, Sh, Sh, 190, Sh}},
      {"a>b", 0, {'A', Sh, 190, Sh, 'B'}},
      // No key gives it: Alt, keypad 0 and the decimal code on the keypad.
      {"\xE9", 0, {Al, Np, Np + 2, Np + 3, Np + 3, Al}},
      {"\xA0", 0, {Al, Np, Np + 1, Np + 6, Np + 0, Al}},
      // KEY is no key: the modifier alone.
      {"<CTRL_KEY><ALT_KEY>", 0, {Ct, Ct, Al, Al}},
      {"<SHIFT_CTRL_ALT_DELETE>", 0, {Sh, Ct, Al, 46, Al, Ct, Sh}},
      // A one-character name outside the table is its key, without its shift.
      {"<CTRL_+>", 0, {Ct, 187, Ct}},
      {"", 0, {}},
      {"<F5", 1, {}},
      {"ab<", 1, {}},
      {"<FOO>", 2, {}},
      {"<>", 2, {}},
      {"<CTRL_>", 2, {}},
      {"<CTRL_\xE9>", 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> events;
    EXPECT_EQ(app::ParseKeyString(c.keys, events), c.result) << c.keys;
    if (c.result == 0) {
      EXPECT_EQ(events, c.events) << c.keys;
    }
  }
}

TEST_F(KeyStringTest, EventLimitIsTwoThousandFortyEight) {
  std::vector<uint16_t> events;
  EXPECT_EQ(app::ParseKeyString(std::string(682, 'Q'), events), 0);
  EXPECT_EQ(events.size(), 2046u);
  EXPECT_EQ(app::ParseKeyString(std::string(683, 'Q'), events), 5);
  EXPECT_EQ(app::ParseKeyString(std::string(2048, 'q'), events), 0);
  EXPECT_EQ(app::ParseKeyString(std::string(2048, 'q') + "<F5>", events), 5);
}

TEST_F(KeyStringTest, TokensBeyondTheOldBufferNameNoKey) {
  std::vector<uint16_t> events;
  // 72 characters fit the old buffer with its zero; one more does not.
  std::string prefixes;
  for (int i = 0; i < 11; ++i) prefixes += "SHIFT_";
  ASSERT_EQ((prefixes + "CTRL_A").size(), app::kKeyTokenRoom - 1);
  EXPECT_EQ(app::ParseKeyString("<" + prefixes + "CTRL_A>", events), 0);
  EXPECT_EQ(events, (std::vector<uint16_t>{Sh, Ct, 'A', Ct, Sh}));
  EXPECT_EQ(app::ParseKeyString("<" + prefixes + "CTRL_F5>", events), 2);
  EXPECT_EQ(app::ParseKeyString("<" + std::string(100000, 'A') + ">", events), 2);
}

TEST_F(KeyStringTest, KeyNamesByCode) {
  const std::pair<unsigned, const char*> names[] = {
      {0, "KEY"},      {8, "BACKSPACE"}, {13, "RETURN"},   {27, "ESCAPE"},     {33, "PGUP"},  {40, "DOWN"},
      {41, "SELECT"},  {44, "SNAPSHOT"}, {45, "INSERT"},   {46, "DELETE"},     {47, "HELP"},  {48, "0"},
      {57, "9"},       {65, "A"},        {90, "Z"},        {96, "NUMPAD0"},    {105, "NUMPAD9"},
      {108, "SEPARATOR"}, {111, "DIVIDE"}, {112, "F1"},    {127, "F16"},       {1, ""},       {91, ""},
      {128, ""},       {255, ""},
  };
  for (auto [code, name] : names) EXPECT_STREQ(app::KeyNameOf(code), name) << code;
  EXPECT_EQ(app::FindKeyName("pgdn"), 34);
  EXPECT_EQ(app::FindKeyName(""), -1);
  EXPECT_EQ(app::FindKeyName("FX"), -1);
}

TEST_F(KeyStringTest, HotKeyTexts) {
  struct HotKeyCase {
    const char* text;
    uint8_t code;
    uint16_t modifiers;
  } cases[] = {
      {"<SHIFT_CTRL_F5>", 116, 3}, {"<ctrl_f5>", 116, 2}, {"<ALT_A>", 'A', 4}, {"F5", 116, 0},
      {"<SHIFT_>", 0, 1},          {"<NOKEY>", 0, 0},     {"<", 0, 0},         {"SHIFT_a", 'A', 1},
  };
  for (const HotKeyCase& c : cases) {
    uint8_t code = 99;
    uint16_t modifiers = 99;
    app::ParseHotKeyText(c.text, code, modifiers);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(modifiers, c.modifiers) << c.text;
  }
  EXPECT_EQ(app::HotKeyToken(116, 7), "<SHIFT_CTRL_ALT_F5>");
  EXPECT_EQ(app::HotKeyToken('Q', 0), "<Q>");
}

}  // namespace
