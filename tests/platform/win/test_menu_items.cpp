// Menu records: loading from the templates, reading states, and changing
// items by command and by position.
#include <gtest/gtest.h>

#include "test_menu_support.h"

namespace {

// Checks the menu calls against menu 100 of the test template, which is loaded afresh for each
// test, so no test sees another's changes. SetUp keeps handles of the bar, of its File popup at
// position 0 and of Recent at position 3 of File. Tests may change an item through one handle and
// read it through another, because a command search from the bar also reaches into the popups. A
// handle goes stale once its menu is destroyed.
class MenuItems : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    menutest::UseTestResources();
    bar = LoadMenu(0, 100);
    ASSERT_NE(bar, 0);
    file = GetSubMenu(bar, 0);
    recent = GetSubMenu(file, 3);
  }
  // The bar goes while the test resources are still in force. A test that destroys the bar itself
  // sets it to 0 first.
  void TearDown() override {
    DestroyMenu(bar);
    win::UseProgramResources();
    WinTest::TearDown();
  }
  // Texts are cut to 63 characters. An item that does not exist has to leave an empty string in
  // buf, which the table of the first test relies on.
  std::string Text(HMENU m, UINT item, UINT flags) {
    char buf[64];
    GetMenuString(m, item, buf, sizeof buf, flags);
    return buf;
  }
  HMENU bar = 0;
  HMENU file = 0;
  HMENU recent = 0;
};

TEST_F(MenuItems, LoadedMenuFollowsItsTemplate) {
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(GetMenuItemCount(file), 6);
  EXPECT_EQ(GetMenuItemCount(recent), 2);
  EXPECT_EQ(LoadMenu(0, 4711), 0);  // no such menu

  struct Case {
    HMENU* menu;
    UINT item;
    UINT by;
    // The whole word is compared. For a popup the high byte is its item count, so File with 6
    // items gives 0x0600 | MF_POPUP = 0x0610.
    UINT state;
    UINT id;  // GetMenuItemID for positions
    const char* text;
  };
  // Command rows leave id at 0, since only position rows are checked for it. A popup has no
  // command, so its id reads 0xFFFF, the same answer as a position past the end, while a separator
  // reads 0.
  const Case cases[] = {
      {&bar, 0, MF_BYPOSITION, MF_POPUP | (6u << 8), 0xFFFF, "&File"},
      {&bar, 2, MF_BYPOSITION, 0, 40, "&Help"},
      {&file, 0, MF_BYPOSITION, 0, 11, "&Open...\tCtrl+O"},
      {&file, 1, MF_BYPOSITION, MF_GRAYED, 12, "&Save\tAlt+S"},
      {&file, 2, MF_BYPOSITION, MF_SEPARATOR, 0, ""},
      {&file, 3, MF_BYPOSITION, MF_POPUP | (2u << 8), 0xFFFF, "&Recent"},
      {&file, 9, MF_BYPOSITION, 0xFFFF, 0xFFFF, ""},  // past the end
      {&bar, 31, MF_BYCOMMAND, MF_DISABLED, 0, "&Undo"},
      {&bar, 32, MF_BYCOMMAND, MF_CHECKED, 0, "&Copy\tCtrl+Ins"},
      {&bar, 33, MF_BYCOMMAND, MF_MENUBREAK, 0, "Col&umn two"},
      {&bar, 22, MF_BYCOMMAND, 0, 0, "&2 second.txt"},  // two popups deep
      {&bar, 77, MF_BYCOMMAND, 0xFFFF, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + (c.by == MF_BYPOSITION ? " by position" : " by command"));
    EXPECT_EQ(GetMenuState(*c.menu, c.item, c.by), c.state);
    EXPECT_EQ(Text(*c.menu, c.item, c.by), c.text);
    if (c.by == MF_BYPOSITION) {
      EXPECT_EQ(GetMenuItemID(*c.menu, static_cast<int>(c.item)), c.id);
    }
  }
  // Four bytes hold three characters and the terminator; the ampersand counts as one of the three.
  char small[4];
  EXPECT_EQ(GetMenuString(bar, 11, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Op");
}

TEST_F(MenuItems, EnableAndCheckAnswerThePreviousStateAndIgnoreMissingCommands) {
  struct Case {
    UINT (*call)(HMENU, UINT, UINT);
    UINT item;
    UINT flags;
    UINT before;
    UINT after;  // GetMenuState afterwards
  };
  // Commands 21 and 22 lie in Recent, two levels below the bar handle that the calls are given. A
  // missing command answers 0xFFFF, and still does so afterwards because the call creates nothing.
  const Case cases[] = {
      {EnableMenuItem, 12, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, 0},
      {EnableMenuItem, 11, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
      {EnableMenuItem, 31, MF_BYCOMMAND | MF_ENABLED, MF_DISABLED, 0},
      {EnableMenuItem, 21, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
      {CheckMenuItem, 32, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 0},
      {CheckMenuItem, 22, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {EnableMenuItem, 505, MF_BYCOMMAND | MF_GRAYED, 0xFFFF, 0xFFFF},
      {CheckMenuItem, 505, MF_BYCOMMAND | MF_CHECKED, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(c.call(bar, c.item, c.flags), c.before);
    EXPECT_EQ(GetMenuState(bar, c.item, MF_BYCOMMAND), c.after);
  }
  // By position, on the popup itself: the File popup greyed in the bar.
  EXPECT_EQ(EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  // The mask drops the item count: 0x0611 becomes 0x11.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & 0xFF, MF_POPUP | MF_GRAYED);
}

TEST_F(MenuItems, RecentEntriesAppendedAndDeletedByCommand) {
  for (UINT i = 1; i <= 3; ++i) {
    std::string text = "&" + std::to_string(i) + " /home/t/file" + std::to_string(i);
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 260 + i, text.c_str()));
  }
  EXPECT_EQ(GetMenuItemCount(file), 9);
  EXPECT_EQ(GetMenuItemID(file, 8), 263u);
  EXPECT_EQ(Text(bar, 262, MF_BYCOMMAND), "&2 /home/t/file2");
  // Deleting 269 down to 261: absent ones change nothing.
  int deleted = 0;
  // Nine calls, of which 269 to 264 find nothing and 263 to 261 succeed. The unsigned counter ends
  // at 260, so it cannot wrap below zero.
  for (UINT id = 269; id >= 261; --id) deleted += DeleteMenu(file, id, MF_BYCOMMAND) ? 1 : 0;
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(GetMenuItemCount(file), 6);
  EXPECT_EQ(GetMenuItemID(file, 5), 19u);
}

TEST_F(MenuItems, InsertModifyRemoveAndDelete) {
  // Before a command two popups deep: lands in that popup.
  ASSERT_TRUE(InsertMenu(bar, 22, MF_BYCOMMAND | MF_STRING, 23, "&3 third.txt"));
  // Recent now reads 21, 23, 22.
  EXPECT_EQ(GetMenuItemID(recent, 1), 23u);
  ASSERT_TRUE(InsertMenu(file, 0xFFFF, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  // Position 0xFFFF means the end, so the separator lands behind the six loaded items.
  EXPECT_EQ(GetMenuState(file, 6, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_FALSE(InsertMenu(bar, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));

  // The recording switch: 11 becomes 18 with another text, and back.
  ASSERT_TRUE(ModifyMenu(bar, 11, MF_BYCOMMAND | MF_STRING, 18, "Stop &Recording"));
  EXPECT_EQ(GetMenuState(bar, 11, MF_BYCOMMAND), 0xFFFF);
  EXPECT_EQ(Text(bar, 18, MF_BYCOMMAND), "Stop &Recording");
  ASSERT_TRUE(ModifyMenu(bar, 18, MF_BYCOMMAND | MF_STRING, 11, "&Open..."));
  EXPECT_EQ(GetMenuItemID(file, 0), 11u);

  // RemoveMenu leaves the popup alive, DeleteMenu destroys it.
  ASSERT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(recent));
  EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND), 0xFFFF);
  // The detached popup belongs to no menu now; putting it back lets DeleteMenu destroy it together
  // with its item.
  ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_POPUP, recent, "&Recent"));
  EXPECT_EQ(GetSubMenu(file, 0), recent);
  ASSERT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(recent));
  EXPECT_FALSE(DeleteMenu(file, 77, MF_BYCOMMAND));
}

TEST_F(MenuItems, BadHandlesAndLoopsAreRefused) {
  HMENU edit = GetSubMenu(bar, 1);
  EXPECT_FALSE(InsertMenu(edit, 0, MF_BYPOSITION | MF_POPUP, edit, "self"));
  EXPECT_FALSE(AppendMenu(recent, MF_POPUP, file, "parent"));  // file holds recent
  EXPECT_FALSE(AppendMenu(file, MF_POPUP, 0x1234, "no menu"));

  HMENU gone = CreatePopupMenu();
  AppendMenu(gone, MF_STRING, 1, "one");
  ASSERT_TRUE(DestroyMenu(gone));
  EXPECT_FALSE(DestroyMenu(gone));
  EXPECT_EQ(GetMenuItemCount(gone), -1);
  EXPECT_EQ(GetMenuState(gone, 1, MF_BYCOMMAND), 0xFFFF);
  EXPECT_FALSE(AppendMenu(gone, MF_STRING, 2, "two"));
  EXPECT_EQ(GetSubMenu(gone, 0), 0);

  // Destroying the bar takes its popups with it.
  HMENU oldBar = bar;
  // Cleared so that TearDown does not destroy the same handle a second time.
  bar = 0;
  ASSERT_TRUE(DestroyMenu(oldBar));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_FALSE(IsMenu(recent));
}

TEST_F(MenuItems, ReadMenuShowsWhatTheUserSees) {
  std::vector<win::MenuItemView> edit = win::ReadMenu(GetSubMenu(bar, 1));
  ASSERT_EQ(edit.size(), 3u);
  EXPECT_FALSE(edit[0].Enabled());
  EXPECT_TRUE(edit[0].disabled);
  EXPECT_TRUE(edit[1].checked && edit[1].Enabled());
  EXPECT_TRUE(edit[2].menuBreak);
  EXPECT_EQ(win::PlainMenuText(edit[1].text), "Copy");
  // A doubled ampersand stands for one real one; a single one and everything from the tab on are
  // dropped.
  EXPECT_EQ(win::PlainMenuText("Save && &Quit\tAlt+Q"), "Save & Quit");
}

}  // namespace

namespace {

TEST_F(MenuItems, SystemMenuCopiesFollowTheirWindow) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW);
  HMENU sys = GetSystemMenu(w, FALSE);
  ASSERT_NE(sys, 0);
  EXPECT_EQ(GetSystemMenu(w, FALSE), sys);  // one copy per window
  EXPECT_EQ(GetMenuItemCount(sys), 7);
  EXPECT_EQ(GetMenuItemID(sys, 6), SC_CLOSE);
  EXPECT_EQ(GetSystemMenu(w, TRUE), 0);  // revert drops the copy
  EXPECT_FALSE(IsMenu(sys));
  sys = GetSystemMenu(w, FALSE);
  // A second menu, because it is destroyed along with the window's menus and TearDown still needs
  // bar.
  HMENU own = LoadMenu(0, 100);
  win::MenusOfWindowGone(w, own);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_FALSE(IsMenu(own));
  EXPECT_EQ(GetSystemMenu(0x4321, FALSE), 0);
}

}  // namespace
