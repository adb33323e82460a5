// Accelerator tables: loading by name, TranslateAccelerator's matching of
// keys and modifiers, and the rule that the key of a greyed or disabled menu
// item does nothing.
#include <gtest/gtest.h>

#include "platform/win/accel_table.h"
#include "test_menu_support.h"

namespace {

// Feeds keyboard messages to TranslateAccelerator and compares its answer, and the commands that
// follow, with what each key should give. The fixture loads a menu and a key table from test
// resources, and the frame's WM_COMMAND handler appends each command to a shared list that grows
// until a test clears it. Translate drives one message under chosen modifiers, while the message
// loop test sends queued key presses through a pump. The menu matters because the state of its
// items decides whether a matched key sends anything.
class Accelerators : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The test resources must be in place before the menu and the table are loaded, as both come
    // from them.
    menutest::UseTestResources();
    frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    bar = LoadMenu(0, 100);
    SetMenu(frame, bar);
    table = LoadAccelerators(0, "keys");  // through the name table, any case
    On(frame, WM_COMMAND, [this](HWND, UINT, WPARAM w, LPARAM l) {
      commands.push_back(w);
      // Low word 0 and high word 1 (0x10000) mark a command from an accelerator; one chosen from a
      // menu has 0 in the high word.
      EXPECT_EQ(l, MAKELONG(0, 1));
      return 0;
    });
    win::RunPending();
  }
  void TearDown() override {
    win::DestroyAcceleratorTable(table);
    win::UseProgramResources();
    WinTest::TearDown();
  }
  // The answer for one message with the given modifiers held.
  BOOL Translate(UINT message, WPARAM wParam, bool shift, bool ctrl, bool alt) {
    // Modifiers are read from the keyboard state, not from the message; 0x80 is the bit of a key
    // held down.
    BYTE keys[256] = {};
    if (shift) keys[VK_SHIFT] = 0x80;
    if (ctrl) keys[VK_CONTROL] = 0x80;
    if (alt) keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    MSG m;
    m.hwnd = frame;
    m.message = message;
    m.wParam = wParam;
    BOOL r = TranslateAccelerator(frame, table, &m);
    // All keys go up again, so that no modifier leaks into the next call.
    BYTE none[256] = {};
    SetKeyboardState(none);
    return r;
  }
  HWND frame = 0;
  HMENU bar = 0;
  HACCEL table = 0;
  std::vector<WPARAM> commands{};
};

TEST_F(Accelerators, KeysMatchExactlyAndGreyedItemsSendNothing) {
  ASSERT_NE(table, 0);
  struct Case {
    const char* what;
    UINT message;
    WPARAM key;
    bool shift, ctrl, alt;
    BOOL taken;
    std::vector<WPARAM> commands;
  };
  // TRUE with an empty list means that the key was matched and swallowed but sent nothing; FALSE
  // leaves the message to the caller.
  const Case cases[] = {
      {"Alt+S: item 12 is greyed", WM_SYSKEYDOWN, 'S', false, false, true, TRUE, {}},
      {"Ctrl+Insert", WM_KEYDOWN, VK_INSERT, false, true, false, TRUE, {32}},
      {"Ctrl+Shift+Insert: modifiers must match", WM_KEYDOWN, VK_INSERT, true, true, false, FALSE, {}},
      {"Insert alone", WM_KEYDOWN, VK_INSERT, false, false, false, FALSE, {}},
      {"Alt+F4", WM_SYSKEYDOWN, VK_F4, false, false, true, TRUE, {19}},
      {"Shift+F1: a command on the bar", WM_KEYDOWN, VK_F1, true, false, false, TRUE, {40}},
      {"Alt+Q: a command of no item", WM_SYSKEYDOWN, 'Q', false, false, true, TRUE, {99}},
      {"key up is no accelerator", WM_KEYUP, VK_INSERT, false, true, false, FALSE, {}},
      {"typed u: item 31 is disabled", WM_CHAR, 'u', false, false, false, TRUE, {}},
      {"Alt+u: the character entry has no Alt", WM_SYSCHAR, 'u', false, false, true, FALSE, {}},
      {"U is another character", WM_CHAR, 'U', true, false, false, FALSE, {}},
      {"the key u is no character", WM_KEYDOWN, 'U', false, false, false, FALSE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    EXPECT_EQ(Translate(c.message, c.key, c.shift, c.ctrl, c.alt), c.taken);
    EXPECT_EQ(commands, c.commands);
  }
  // Enabled, the items' keys send their commands.
  EnableMenuItem(bar, 12, MF_BYCOMMAND | MF_ENABLED);
  EnableMenuItem(bar, 31, MF_BYCOMMAND | MF_ENABLED);
  commands.clear();
  EXPECT_TRUE(Translate(WM_SYSKEYDOWN, 'S', false, false, true));
  EXPECT_TRUE(Translate(WM_CHAR, 'u', false, false, false));
  // One clear before both calls, so the list also shows the order: 12 from Alt+S, then 31 from the
  // typed u.
  EXPECT_EQ(commands, (std::vector<WPARAM>{12, 31}));
  // Greyed again, or without the menu at all.
  EnableMenuItem(bar, 12, MF_BYCOMMAND | MF_GRAYED);
  commands.clear();
  EXPECT_TRUE(Translate(WM_SYSKEYDOWN, 'S', false, false, true));
  // With no menu on the frame, the greyed state of item 12 no longer holds the key back. The
  // single 12 expected below comes from the second call alone.
  SetMenu(frame, 0);
  EXPECT_TRUE(Translate(WM_SYSKEYDOWN, 'S', false, false, true));
  EXPECT_EQ(commands, std::vector<WPARAM>{12});
}

TEST_F(Accelerators, InTheMessageLoopAGreyedKeyOpensNoMenu) {
  std::vector<WPARAM> menuKeys;
  On(frame, WM_SYSCOMMAND, [&](HWND h, UINT m, WPARAM w, LPARAM l) {
    // The low four bits of a WM_SYSCOMMAND code are the system's own, so they are masked off
    // before the comparison.
    if ((w & 0xFFF0) == SC_KEYMENU) menuKeys.push_back(static_cast<WPARAM>(l));
    return DefWindowProc(h, m, w, l);
  });
  auto loop = [&] {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      // A taken message must skip TranslateMessage and the dispatch, or Alt+S would go on to the
      // menu search and could open a menu or beep.
      if (TranslateAccelerator(frame, table, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  };
  user.PressWith('S', false, false, true);  // greyed: taken, nothing happens
  user.PressWith(VK_INSERT, false, true, false);
  loop();
  EXPECT_EQ(commands, std::vector<WPARAM>{32});
  EXPECT_TRUE(menuKeys.empty());
  EXPECT_TRUE(user.Beeps().empty());
}

TEST_F(Accelerators, MissingAndStaleTablesAreRefused) {
  EXPECT_EQ(LoadAccelerators(0, "nothing"), 0);
  EXPECT_EQ(LoadAccelerators(0, 77), 0);
  HACCEL other = LoadAccelerators(0, 1);
  ASSERT_NE(other, 0);
  ASSERT_TRUE(win::DestroyAcceleratorTable(other));
  MSG m;
  m.message = WM_KEYDOWN;
  m.wParam = VK_F1;
  // A destroyed table, a null message and an unknown window each give FALSE, and none of them
  // sends a command.
  EXPECT_FALSE(TranslateAccelerator(frame, other, &m));
  EXPECT_FALSE(TranslateAccelerator(frame, table, nullptr));
  EXPECT_FALSE(TranslateAccelerator(0x4321, table, &m));
  EXPECT_TRUE(commands.empty());
}

}  // namespace
