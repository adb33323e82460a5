// Small calls the program makes for their record or their class: the 3-D
// control library's calls in order, the letters of a language type, the
// names of the function keys F13 to F15.
#include "platform/win/user.h"
#include "platform/win/constants.h"
#include "win_test_support.h"

namespace {

using wintest::WinTest;

TEST_F(WinTest, Ctl3dCallsAreRecordedInTheirOrderAndChangeNothing) {
  win::ScriptedUser user;
  EXPECT_TRUE(Ctl3dRegister(1));
  EXPECT_TRUE(Ctl3dAutoSubclass(1));
  EXPECT_TRUE(Ctl3dUnregister(1));
  EXPECT_EQ(user.Seen().ctl3d, (std::vector<std::string>{"Ctl3dRegister", "Ctl3dAutoSubclass", "Ctl3dUnregister"}));
  user.ClearRecord();
  EXPECT_TRUE(user.Seen().ctl3d.empty());
}

TEST(CharClasses, IsCharAlphaFollowsTheCodePageOfTheLanguageType) {
  struct Case {
    unsigned char c;
    int type;
    bool letter;
  };
  const Case cases[] = {
      {'A', 0, true},   {'z', 0, true},   {'5', 0, false},  {' ', 0, false}, {'.', 0, false},
      {0xE9, 0, true},  // e acute in 1252
      {0xC0, -3, true},  // Cyrillic capital A in 1251
      {0xB9, -2, true},  // a ogonek in 1250
      {0xE9, 1, false},  // a double-byte type has letters only below 0x80
      {'k', 1, true},   {'7', -3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsCharAlpha(static_cast<char>(c.c), c.type) != 0, c.letter) << int(c.c) << " type " << c.type;
}

TEST(KeyCodes, TheFunctionKeysF13ToF15HaveTheirNumbers) {
  EXPECT_EQ(VK_F12 + 1, VK_F13);
  EXPECT_EQ(VK_F13, 0x7C);
  EXPECT_EQ(VK_F14, 0x7D);
  EXPECT_EQ(VK_F15, 0x7E);
  EXPECT_EQ(VK_F15 + 1, VK_F16);
}

}  // namespace
