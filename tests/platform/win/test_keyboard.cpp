// Keyboard layouts, TranslateMessage, Alt+keypad entry and the key state.
#include <cstdio>

#include "platform/win/kernel_global.h"
#include "win_test_support.h"

using wintest::WinTest;

namespace {

// The tables below fill this by position: {'Q', false, true, true} is Q with Ctrl and Alt, which
// is how AltGr is written.
struct Chord {
  BYTE vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class Keyboard : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    target = Make("edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Delivers the messages that creating the window caused, so that the first message a test
    // takes comes from its own keys.
    win::RunPending();
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_PAINT, WM_SYSCOMMAND}) quiet.insert(m);
    TakeLog();
  }

  // The character messages the chords give, as "CHAR e9 SYSCHAR 61 ...".
  std::string Characters(const std::vector<Chord>& chords) {
    // The keys are queued first and delivered by RunPending further down, when the handlers that
    // record characters are in place. An empty list presses nothing and collects what the test
    // queued itself.
    for (const Chord& c : chords) user.PressWith(c.vk, c.shift, c.ctrl, c.alt);
    TakeLog();
    chars.clear();
    for (UINT m : {WM_CHAR, WM_SYSCHAR, WM_DEADCHAR, WM_SYSDEADCHAR})
      On(target, m, [this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        char buf[16];
        // The value is not masked, so one above ff would show extra digits and fail the
        // comparison.
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(w));
        chars += (chars.empty() ? "" : " ") + wintest::MessageName(msg) + " " + buf;
        return 0;
      });
    win::RunPending();
    return chars;
  }

  HWND target = 0;
  std::string chars{};
};

TEST_F(Keyboard, TranslateMessagePerLayoutAndModifiers) {
  using L = win::LayoutId;
  // The expected values are code page bytes. Ctrl with a letter gives the letter's place in the
  // alphabet, so Ctrl+Z is 1a (26), and this follows the letter and not the key's position. Alt
  // alone turns the character into a SYSCHAR, and arrow and function keys give no character at
  // all.
  struct Case {
    L layout = L::Us;
    Chord chord{};
    const char* expected = "";
  } cases[] = {
      {L::Us, {'A'}, "CHAR 61"},
      {L::Us, {'A', true}, "CHAR 41"},
      {L::Us, {'A', false, true}, "CHAR 01"},
      {L::Us, {'Z', false, true}, "CHAR 1a"},
      {L::Us, {'A', false, false, true}, "SYSCHAR 61"},
      {L::Us, {'2', true}, "CHAR 40"},
      {L::Us, {VK_OEM_1}, "CHAR 3b"},
      {L::Us, {VK_BACK}, "CHAR 08"},
      {L::Us, {VK_BACK, false, true}, "CHAR 7f"},
      {L::Us, {VK_RETURN}, "CHAR 0d"},
      {L::Us, {VK_RETURN, false, true}, "CHAR 0a"},
      {L::Us, {VK_TAB}, "CHAR 09"},
      {L::Us, {VK_ESCAPE}, "CHAR 1b"},
      {L::Us, {VK_NUMPAD5}, "CHAR 35"},
      {L::Us, {VK_DECIMAL}, "CHAR 2e"},
      {L::Us, {VK_LEFT}, ""},
      {L::Us, {VK_F5}, ""},
      {L::De, {'Z'}, "CHAR 7a"},
      {L::De, {'Y', false, true}, "CHAR 19"},
      {L::De, {VK_OEM_1}, "CHAR fc"},
      {L::De, {VK_OEM_1, true}, "CHAR dc"},
      {L::De, {VK_OEM_4}, "CHAR df"},
      {L::De, {VK_OEM_4, true}, "CHAR 3f"},
      {L::De, {'Q', false, true, true}, "CHAR 40"},  // AltGr gives characters, not system keys
      {L::De, {'E', false, true, true}, "CHAR 80"},
      {L::De, {'7', false, true, true}, "CHAR 7b"},
      {L::De, {VK_OEM_102}, "CHAR 3c"},
      {L::De, {VK_DECIMAL}, "CHAR 2c"},
      {L::De, {'3', true}, "CHAR a7"},
      {L::Fr, {'A'}, "CHAR 61"},
      {L::Fr, {'1'}, "CHAR 26"},
      {L::Fr, {'1', true}, "CHAR 31"},
      {L::Fr, {'2'}, "CHAR e9"},
      {L::Fr, {VK_OEM_3}, "CHAR f9"},
      {L::Fr, {'M'}, "CHAR 6d"},
      {L::Fr, {'0', false, true, true}, "CHAR 40"},
      {L::Fr, {VK_OEM_8, true}, "CHAR a7"},
  };
  for (const Case& c : cases) {
    // Set before the keys are pressed and translated, so that no case depends on the layout of the
    // one before.
    win::SetKeyboardLayout(c.layout);
    EXPECT_EQ(Characters({c.chord}), c.expected)
        << "layout " << static_cast<int>(c.layout) << " vk " << int(c.chord.vk) << " s" << c.chord.shift << " c"
        << c.chord.ctrl << " a" << c.chord.alt;
  }
}

TEST_F(Keyboard, DeadKeysComposeWithTheNextCharacter) {
  using L = win::LayoutId;
  // A dead key reports its accent as a DEADCHAR and holds it for the next character: 5e and then e
  // give ea. A space gives the accent alone; a letter without a composed form, such as x, gives
  // the accent and then the letter. The held accent must be used up each time, or it would leak
  // into the next case.
  struct Case {
    L layout = L::Us;
    std::vector<Chord> chords{};
    const char* expected = "";
  } cases[] = {
      {L::De, {{VK_OEM_5}, {'E'}}, "DEADCHAR 5e CHAR ea"},
      {L::De, {{VK_OEM_6}, {'A', true}}, "DEADCHAR b4 CHAR c1"},
      {L::De, {{VK_OEM_6, true}, {'E'}}, "DEADCHAR 60 CHAR e8"},
      {L::De, {{VK_OEM_5}, {VK_SPACE}}, "DEADCHAR 5e CHAR 5e"},
      {L::De, {{VK_OEM_5}, {'X'}}, "DEADCHAR 5e CHAR 5e CHAR 78"},
      {L::De, {{VK_OEM_5}, {VK_OEM_5}}, "DEADCHAR 5e CHAR 5e CHAR 5e"},
      {L::Fr, {{VK_OEM_6}, {'E'}}, "DEADCHAR 5e CHAR ea"},
      {L::Fr, {{VK_OEM_6, true}, {'U'}}, "DEADCHAR a8 CHAR fc"},
      {L::Fr, {{'2', false, true, true}, {'N'}}, "DEADCHAR 7e CHAR f1"},
  };
  for (const Case& c : cases) {
    win::SetKeyboardLayout(c.layout);
    EXPECT_EQ(Characters(c.chords), c.expected) << c.expected;
  }
}

TEST_F(Keyboard, CapsLockShiftsLettersOnly) {
  win::SetKeyboardLayout(win::LayoutId::De);
  user.Press(VK_CAPITAL);
  // Shift reverses the lock for letters, so A gives 41 and Shift+A gives 61. The key VK_OEM_3
  // holds a letter in this layout and becomes d6, while the digit and df stay as they are.
  EXPECT_EQ(Characters({{'A'}, {'A', true}, {VK_OEM_3}, {'1'}, {VK_OEM_4}}), "CHAR 41 CHAR 61 CHAR d6 CHAR 31 CHAR df");
  // The low bit of the key state is the toggle; the high bit tells whether the key is down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  user.Press(VK_CAPITAL);
  // The toggle changes when the key message is taken, not when the key is pressed, so the queue
  // has to run before the check.
  win::RunPending();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(Keyboard, AltKeypadEntersDecimalCodes) {
  // A leading zero selects the ANSI code page, its absence the OEM one; both 0228 and 132
  // therefore end as e4. Codes keep their low byte: 321 - 256 = 65, which is 41 in hex. Code 0
  // still sends a character message.
  struct Case {
    int code = 0;
    bool leadingZero = false;
    const char* expected = "";
  } cases[] = {
      {228, true, "CHAR e4"},   // ANSI code
      {132, false, "CHAR e4"},  // OEM code of the same letter
      {65, false, "CHAR 41"},
      {128, true, "CHAR 80"},
      {321, false, "CHAR 41"},  // codes wrap at 256
      {0, true, "CHAR 00"},
  };
  for (const Case& c : cases) {
    user.AltKeypad(c.code, c.leadingZero);
    EXPECT_EQ(Characters({}), c.expected) << c.code;
  }
  // The keypad digits themselves give no characters while Alt is down.
  user.KeyDown(VK_MENU);
  user.Press(VK_NUMPAD1);
  EXPECT_EQ(Characters({}), "");
  user.KeyUp(VK_MENU);
  // The code is sent when Alt is released: the single digit 1 arrives as character 01.
  EXPECT_EQ(Characters({}), "CHAR 01");
}

TEST_F(Keyboard, VkKeyScanRoundTripsThroughTheKeys) {
  for (auto layout : {win::LayoutId::De, win::LayoutId::Us, win::LayoutId::Fr}) {
    win::SetKeyboardLayout(layout);
    int reachable = 0;
    for (int c = 32; c < 256; ++c) {
      int16_t scan = VkKeyScan(static_cast<UINT>(c));
      // -1 means that no single chord gives the character, which includes those that need a dead
      // key first.
      if (scan == -1) continue;
      ++reachable;
      // The low byte is the key and the high byte the modifiers: 1 for Shift, 2 for Ctrl, 4 for
      // Alt. In the De layout '@' gives 0x651, which is Q (0x51) with Ctrl and Alt.
      BYTE vk = LOBYTE(static_cast<WORD>(scan));
      BYTE shifts = HIBYTE(static_cast<WORD>(scan));
      char want[16];
      std::snprintf(want, sizeof want, "CHAR %02x", c);
      // Pressing the answer must give this one message and no other, so a key that is dead in the
      // layout would fail here with its DEADCHAR.
      EXPECT_EQ(Characters({{vk, (shifts & 1) != 0, (shifts & 2) != 0, (shifts & 4) != 0}}), want)
          << "layout " << static_cast<int>(layout) << " char " << c;
      // Mode 0 turns a key into its scan code and mode 1 turns it back; the two must agree for
      // every key that VkKeyScan names.
      UINT sc = MapVirtualKey(vk, 0);
      EXPECT_NE(sc, 0u) << c;
      EXPECT_EQ(MapVirtualKey(sc, 1), vk) << c;
    }
    // Without this, a lookup that answered -1 for every character would pass the loop unchecked.
    EXPECT_GT(reachable, 90);
  }
}

TEST_F(Keyboard, LayoutTablesAnswerTheLookups) {
  using L = win::LayoutId;
  // The scan values are put together as in the test above: 0x141 is Shift with A (0x41). Control
  // codes map to Ctrl with a letter, so 1 gives Ctrl+A, but 13 and 8 go to the Return and
  // Backspace keys instead of Ctrl+M and Ctrl+H.
  struct Case {
    L layout = L::Us;
    UINT ch = 0;
    int scan = 0;
  } cases[] = {
      {L::Us, 'a', 'A'},          {L::Us, 'A', 0x141},        {L::Us, 0xE9, -1},       // no key for é
      {L::De, 'z', 'Z'},          {L::De, '@', 0x600 | 'Q'},  {L::De, 0xEA, -1},       // ê needs the dead key
      {L::De, '^', -1},       {L::De, 0xFC, VK_OEM_1},    {L::Fr, 'a', 'A'},
      {L::Fr, '1', 0x100 | '1'},  {L::Fr, 0xE9, '2'},         {L::Us, 13, VK_RETURN},
      {L::Us, 1, 0x200 | 'A'},    {L::Us, 8, VK_BACK},
  };
  for (const Case& c : cases) {
    win::SetKeyboardLayout(c.layout);
    EXPECT_EQ(VkKeyScan(c.ch), c.scan) << static_cast<int>(c.layout) << " " << c.ch;
  }
  win::SetKeyboardLayout(L::De);
  EXPECT_EQ(MapVirtualKey('Z', 0), 0x15u);  // German Z sits where US Y is
  EXPECT_EQ(MapVirtualKey('Y', 0), 0x2Cu);
  // Mode 2 gives the key's character without Shift and sets 0x8000 for a dead key.
  EXPECT_EQ(MapVirtualKey(VK_OEM_5, 2), 0x8000u | '^');  // a dead key
  win::SetKeyboardLayout(L::Fr);
  // The same scan code as Q on a US keyboard; the letter trades places in the French layout.
  EXPECT_EQ(MapVirtualKey('A', 0), 0x10u);
  EXPECT_EQ(MapVirtualKey(VK_LEFT, 0), 0x4Bu);
  EXPECT_EQ(MapVirtualKey(VK_F1, 0), 0x3Bu);
  // Letters are reported in upper case, although the key without Shift types a lower-case one.
  EXPECT_EQ(MapVirtualKey('A', 2), static_cast<UINT>('A'));
}

TEST_F(Keyboard, KeyStateFollowsTheMessagesTaken) {
  user.KeyDown(VK_SHIFT);
  // A key that is down makes the state negative, since its high bit is set. Queued input does not
  // count yet, and looking at the message with PM_NOREMOVE changes nothing either; taking it with
  // PM_REMOVE does.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not taken yet
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.hwnd, target);
  BYTE state[256];
  GetKeyboardState(state);
  EXPECT_TRUE(state[VK_SHIFT] & 0x80);
  user.KeyUp(VK_SHIFT);
  win::RunPending();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Keyboard, KeyMessageWordsCarryScanCodeAndTransitions) {
  win::SetKeyboardLayout(win::LayoutId::Us);
  user.KeyDown(VK_MENU);
  user.KeyDown('X');
  user.KeyDown('X');  // autorepeat
  user.KeyUp('X');
  user.KeyUp(VK_MENU);
  // The low word is the repeat count and the byte above it the scan code, 0x38 for Alt and 0x2D
  // for X. On top come 0x20000000 while Alt is down, 0x40000000 if the key was down before, and
  // 0x80000000 for a release. The repeated X is thus 0x602D0001 and its release 0xE02D0001.
  struct Want {
    UINT message = 0;
    DWORD lParam = 0;
  } want[] = {
      {WM_SYSKEYDOWN, 0x20380001},
      {WM_SYSKEYDOWN, 0x202D0001},
      {WM_SYSKEYDOWN, 0x602D0001},
      {WM_SYSKEYUP, 0xE02D0001},
      {WM_KEYUP, 0xC0380001},  // Alt released after another key: no menu
  };
  for (const Want& w : want) {
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, w.message);
    // Cut to 32 bits, so that sign extension of a release, whose top bit is set, cannot upset the
    // comparison.
    EXPECT_EQ(static_cast<DWORD>(m.lParam), w.lParam) << std::hex << m.lParam;
  }
}

TEST_F(Keyboard, SynthesisedKeysEnterTheInputStream) {
  keybd_event('K', 0, 0);
  keybd_event('K', KEYEVENTF_KEYUP_FLAG, 0);
  EXPECT_EQ(Characters({}), "CHAR 6b");
}

TEST_F(Keyboard, WithoutFocusTheActiveWindowGetsSystemKeys) {
  SetFocus(0);
  user.Press('A');
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, target);
  // Alt is not down here: the missing focus alone turns the key into a system key.
  EXPECT_EQ(m.message, WM_SYSKEYDOWN);
}

}  // namespace

namespace {

TEST_F(Keyboard, InputMethodStringsArriveInAGlobalBlock) {
  std::string got;
  WPARAM kind = 0;
  On(target, WM_IME_REPORT, [&](HWND, UINT, WPARAM w, LPARAM l) -> LRESULT {
    kind = w;
    // The low word of lParam is the handle of the block with the text. The handler copies the text
    // and unlocks the block but does not free it.
    HGLOBAL block = LOWORD(static_cast<DWORD>(l));
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
      got = p;
      GlobalUnlock(block);
    }
    return 1;
  });
  size_t blocksBefore = win::GlobalBlockCount();
  user.Ime("\x93\xfa\x96\x7b");  // two double-byte characters
  win::RunPending();
  EXPECT_EQ(kind, IR_STRING);
  EXPECT_EQ(got, "\x93\xfa\x96\x7b");
  // The block outlives its message, so another key has to be handled before the block count can be
  // back where it was.
  user.Press(VK_SPACE);
  win::RunPending();
  EXPECT_EQ(win::GlobalBlockCount(), blocksBefore);  // the block went with the next input
}

}  // namespace

namespace {

TEST(CharClasses, FollowTheWindowsCodePage) {
  // The cases sit where simple range checks go wrong: 0xD7 and 0xF7 are the signs for times and
  // divide in the midst of accented letters, 0x8A and 0x9A are letters below 0xA0, and 0xDF and
  // 0xFF are lower case without an upper-case partner 0x20 below.
  struct Case {
    unsigned char ch = 0;
    bool alpha = false, alnum = false, upper = false, lower = false;
  } cases[] = {
      {'a', true, true, false, true},     {'Z', true, true, true, false},     {'5', false, true, false, false},
      {' ', false, false, false, false},  {0xE4, true, true, false, true},     {0xC4, true, true, true, false},
      {0xDF, true, true, false, true},    {0xD7, false, false, false, false}, {0xF7, false, false, false, false},
      {0x8A, true, true, true, false},    {0x9A, true, true, false, true},    {0xFF, true, true, false, true},
      {0xA7, false, false, false, false}, {0x80, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Where char is signed, values from 0x80 up become negative here, so the functions must take
    // them as unsigned bytes.
    char ch = static_cast<char>(c.ch);
    EXPECT_EQ(IsCharAlpha(ch) != 0, c.alpha) << int(c.ch);
    EXPECT_EQ(IsCharAlphaNumeric(ch) != 0, c.alnum) << int(c.ch);
    EXPECT_EQ(IsCharUpper(ch) != 0, c.upper) << int(c.ch);
    EXPECT_EQ(IsCharLower(ch) != 0, c.lower) << int(c.ch);
  }
}

}  // namespace
