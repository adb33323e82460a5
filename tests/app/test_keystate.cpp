// The key state machine of the text windows: keys of the three keyboard
// modes, with their modifiers and characters, post editor commands to the
// window and move through the prefix and marking states.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/hotkeys.h"
#include "app/keystate.h"
#include "app/messages.h"
#include "app/outside.h"
#include "named_numbers.h"
#include "platform/win/constants.h"
#include "platform/win/win_test_support.h"

namespace {

// The three bits are the values GetShiftState returns, which the last test checks. They are
// combined with |, so Ctrl+Shift is 3 and all three together are 7.
constexpr uint8_t S = 1;  // Shift
constexpr uint8_t C = 2;  // Ctrl
constexpr uint8_t A = 4;  // Alt

// The defaults keep the tables short: {'B'} is a plain key-down, {'K', C} one with Ctrl held, and
// {'A', 0, 'a'} the character message of an unshifted A.
struct Key {
  uint16_t vk = 0;
  uint8_t mods = 0;
  uint8_t ch = 0;  // 0: a key-down, else the character message's byte
};

// The defaulted comparison covers all three fields, so comparing two vectors checks the messages,
// their parameters and their order at once.
struct Posted {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const Posted&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as Posted. Without it a failed comparison would show the raw bytes of the struct.
void PrintTo(const Posted& p, std::ostream* os) {
  *os << std::hex << "{0x" << p.message << ", 0x" << p.wParam << ", 0x" << p.lParam << "}";
}

class KeyStateTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    window = Make("text", WS_POPUP);
    app::SetKeyboardMode(0);
  }
  void TearDown() override {
    app::SetKeyboardMode(0);
    // A hot key object is a local of the test that installs it and is already destroyed at this
    // point. The pointer to it must go, or the next test's keys would be offered to an object that
    // no longer exists.
    app::SetMacroHotKeys(nullptr);
    WinTest::TearDown();
  }

  // Replaces the whole key table, so a modifier not named in mods is released and nothing stays
  // held from an earlier key. The high bit, 0x80, marks a key as down.
  static void HoldModifiers(uint8_t mods) {
    BYTE keys[256] = {};
    if (mods & S) keys[VK_SHIFT] = 0x80;
    if (mods & C) keys[VK_CONTROL] = 0x80;
    if (mods & A) keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
  }

  // The modifiers are not passed on but set in the keyboard state, where the translation looks
  // them up. The mode is passed directly, so the one set with SetKeyboardMode plays no part here.
  int16_t Press(uint16_t mode, const Key& k) {
    HoldModifiers(k.mods);
    return state.TranslateKeyInMode(mode, window, k.vk, k.ch);
  }

  // What the keys posted to the window, in order.
  std::vector<Posted> TakePosted() {
    // Reading removes the messages, so a second call returns just what was posted in between.
    // Several tests call this without using the result, simply to clear the queue.
    std::vector<Posted> got;
    MSG m;
    while (PeekMessage(&m, window, 0, 0, PM_REMOVE)) got.push_back({m.message, m.wParam, m.lParam});
    return got;
  }
  std::vector<UINT> TakeMessages() {
    std::vector<UINT> got;
    for (const Posted& p : TakePosted()) got.push_back(p.message);
    return got;
  }

  HWND window = 0;
  ct_KeyState state;
};

// The defaults describe the common case: the last key was consumed, result 1, and the machine is
// back in state 1, outside any prefix or marking. A row names the end state or the result only
// where it differs; result 0 means that the key was not taken.
struct Case {
  const char* name = "";
  uint16_t mode = 0;
  std::vector<Key> keys{};
  std::vector<UINT> posted{};  // every key's messages, UM_REDRAW included
  uint8_t endState = 1;
  int16_t lastResult = 1;
};

// A redraw closes the messages of a handled key, however many commands it posts. Ctrl+K then D
// shows it: one redraw after the prefix, then save and close followed by a single redraw.
constexpr UINT R = UM_REDRAW;

// A row lists what all its keys post together. Take Shift+Right twice and then a letter in mode 1:
// the first key starts the marking and moves, the second just moves because marking is already on,
// and the letter deletes the selection and is typed. That ends the marking, so the row keeps the
// default end state 1, while rows that stop in the middle of marking give 10.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // ---- mode 0: control keys and the two prefixes ----
      {"0: Ctrl+K then B anchors a block", 0, {{'K', C}, {'B'}}, {UM_CURSORMOVED, R, UM_ANCHORBLOCK, R}},
      {"0: the prefix takes the letter with any modifiers", 0, {{'K', C}, {'B', C}},
       {UM_CURSORMOVED, R, UM_ANCHORBLOCK, R}},
      {"0: Ctrl+K then Z matches nothing", 0, {{'K', C}, {'Z'}}, {UM_CURSORMOVED, R}, 1, 0},
      {"0: Ctrl+K then D saves and closes", 0, {{'K', C}, {'D'}}, {UM_CURSORMOVED, R, UM_SAVE, UM_CLOSEKEY, R}},
      {"0: Ctrl+Q then Y deletes to the line end", 0, {{'Q', C}, {'Y', S}},
       {UM_CURSORMOVED, R, UM_DELETETOLINEEND, R}},
      {"0: Ctrl+Q then plain S only", 0, {{'Q', C}, {'S', C}}, {UM_CURSORMOVED, R}, 1, 0},
      {"0: Ctrl+Q then 7 goes to a bookmark", 0, {{'Q', C}, {'7'}}, {UM_CURSORMOVED, R, UM_GOTOBOOKMARKKEY, R}},
      {"0: Ctrl+K then Esc leaves the prefix", 0, {{'K', C}, {VK_ESCAPE, S}}, {UM_CURSORMOVED, R, UM_CURSORMOVED, R}},
      {"0: Ctrl+Del deletes a word", 0, {{VK_DELETE, C}}, {UM_DELETEWORD, R}},
      {"0: Shift+Del deletes a character", 0, {{VK_DELETE, S}}, {UM_DELETECHAR, R}},
      {"0: Alt+Del deletes a character", 0, {{VK_DELETE, A}}, {UM_DELETECHAR, R}},
      {"0: Ctrl+Alt+Backspace replaces the segment", 0, {{VK_BACK, C | A}}, {UM_REPLACESEGMENT, R}},
      {"0: every other Backspace", 0, {{VK_BACK, C}, {VK_BACK, S | A}}, {UM_BACKSPACE, R, UM_BACKSPACE, R}},
      {"0: the keypad is a cursor pad", 0, {{VK_NUMPAD8}, {VK_NUMPAD3, C}, {VK_NUMPAD0}},
       {UM_CURSORUP, R, UM_TEXTEND, R, UM_TOGGLEOVERWRITE, R}},
      {"0: the keypad's decimal key is Delete", 0, {{VK_DECIMAL}, {VK_DECIMAL, C}, {'Q', C}, {VK_DECIMAL}},
       {UM_DELETECHAR, R, UM_DELETEWORD, R, UM_CURSORMOVED, R, UM_DELETETOLINESTART, R}},
      {"0: Alt+G then a key inserts a dictionary word", 0, {{'G', A}, {'X', S, 'X'}},
       {UM_CURSORMOVED, R, UM_INSERTDICTWORD, R}},
      {"0: Alt+K then a key takes one", 0, {{'K', A}, {VK_F3}}, {UM_CURSORMOVED, R, UM_TAKEDICTWORDCHAR, R}},
      {"0: F10 goes to the menu bar", 0, {{VK_F10}}, {}, 1, 0},
      {"0: Alt and a letter reach the menus", 0, {{'F', A}}, {}, 1, 0},
      {"0: typed letters", 0, {{'A', 0, 'a'}, {'A', S, 'A'}}, {UM_TYPECHAR, R, UM_TYPECHAR, R}},
      {"0: Ctrl+Tab is Ctrl+I, which types", 0, {{VK_TAB, C}}, {UM_TYPECHAR, R}},
      {"1: Ctrl+Tab is Ctrl+I: find and mark", 1, {{VK_TAB, C}}, {UM_FINDMARK, R}},
      {"1: Ctrl+Backspace stays Backspace", 1, {{VK_BACK, C}}, {UM_DELETEWORDLEFT, R}},
      {"0: Ctrl+Enter stays Enter", 0, {{VK_RETURN, C}}, {UM_TYPECHAR, R}},

      // ---- mode 1: Shift-marking ----
      {"1: Shift+Right marks, a letter replaces the block", 1, {{VK_RIGHT, S}, {VK_RIGHT, S}, {'A', 0, 'a'}},
       {UM_STARTMARKING, UM_CURSORRIGHT, R, UM_CURSORRIGHT, R, UM_DELETESELECTION, UM_TYPECHAR, R}},
      {"1: a move without Shift ends the block", 1, {{VK_HOME, S}, {VK_UP}},
       {UM_STARTMARKING, UM_LINESTART, R, UM_CLEARBLOCK, UM_CURSORUP, R}},
      {"1: Ctrl+Shift+End marks to the text end", 1, {{VK_END, C | S}}, {UM_STARTMARKING, UM_TEXTEND, R}, 10},
      {"1: Alt+F while marking keeps the block for the menus", 1, {{VK_LEFT, S}, {'F', A}},
       {UM_STARTMARKING, UM_CURSORLEFT, R}, 10, 0},
      {"1: Ctrl+C copies and clears, while marking it keeps the block", 1,
       {{'C', C}, {VK_DOWN, S}, {VK_INSERT, C}},
       {UM_COPY, UM_CLEARBLOCK, R, UM_STARTMARKING, UM_CURSORDOWN, R, UM_COPY, R}, 10},
      {"1: Ctrl and a character ends the marking", 1, {{VK_DOWN, S}, {'W', C, 0x17}},
       {UM_STARTMARKING, UM_CURSORDOWN, R, UM_CLEARBLOCK, R}},
      {"1: Esc clears the block", 1, {{VK_NEXT, S}, {VK_ESCAPE}}, {UM_STARTMARKING, UM_PAGEDOWN, R, UM_CLEARBLOCK, R}},
      {"1: Shift+F4 finds and marks", 1, {{VK_F4, S}}, {UM_FINDNEXTMARK, R}, 10},
      {"1: the usual clipboard and file keys", 1, {{VK_INSERT, S}, {'X', C}, {VK_F12}, {'Z', C}, {VK_F4}},
       {UM_INSERTCLIPBOARD, R, UM_CUT, R, UM_SAVEAS, R, UM_UNDO, R, UM_REDO, R}},
      {"1: Ctrl+F6 and Ctrl+Shift+F6 switch pairs", 1, {{VK_F6, C}, {VK_F6, C | S}},
       {UM_NEXTPAIR, R, UM_PREVPAIR, R}},
      {"1: Ctrl+Q then S clears and goes to the line start", 1, {{'Q', C}, {'S'}},
       {UM_CURSORMOVED, R, UM_CLEARBLOCK, UM_LINESTART, R}},
      {"1: Ctrl+K then 3 sets a bookmark", 1, {{'K', C}, {'3', S}}, {UM_CURSORMOVED, R, UM_SETBOOKMARKKEY, R}},
      {"1: Alt alone with a letter posts nothing", 1, {{'E', A}, {'E', A | S}}, {}, 1, 0},
      {"1: the keypad's decimal key types", 1, {{VK_DECIMAL, 0, '.'}}, {UM_TYPECHAR, R}},

      // ---- mode 2: the Home prefix ----
      {"2: Home Home Up goes to the text start", 2, {{VK_HOME}, {VK_HOME}, {VK_UP}},
       {UM_CURSORMOVED, R, UM_CURSORMOVED, R, UM_TEXTSTART, R}},
      {"2: Home then Backspace deletes the word to the left", 2, {{VK_HOME}, {VK_BACK}},
       {UM_CURSORMOVED, R, UM_DELETEWORDLEFT, R}},
      {"2: Home then a letter types it", 2, {{VK_HOME}, {'A', 0, 'a'}}, {UM_CURSORMOVED, R, UM_TYPECHAR, R}},
      {"2: Home then Shift+Down marks to the window bottom", 2, {{VK_HOME}, {VK_DOWN, S}},
       {UM_CURSORMOVED, R, UM_STARTMARKING, UM_WINDOWBOTTOM, R}, 10},
      {"2: Home while marking, then Shift+Left extends", 2, {{VK_RIGHT, S}, {VK_HOME}, {VK_LEFT, S}},
       {UM_STARTMARKING, UM_CURSORRIGHT, R, UM_CURSORMOVED, R, UM_LINESTART, R}, 10},
      {"2: Home Home while marking, then Up ends the block", 2, {{VK_LEFT, S}, {VK_HOME}, {VK_HOME}, {VK_UP}},
       {UM_STARTMARKING, UM_CURSORLEFT, R, UM_CURSORMOVED, R, UM_CURSORMOVED, R, UM_CLEARBLOCK, UM_TEXTSTART, R}},
      {"2: plain End goes to the line end", 2, {{VK_END}, {VK_END, S}},
       {UM_LINEEND, R, UM_STARTMARKING, UM_LINEEND, R}, 10},
      {"2: Ctrl+Shift+Right marks to the word end", 2, {{VK_RIGHT, C | S}}, {UM_STARTMARKING, UM_WORDEND, R}, 10},
      {"2: its own clipboard letters", 2, {{'K', C}, {'E', C}, {'A', C}}, {UM_COPY, R, UM_INSERTCLIPBOARD, R, UM_CUT, R}},
      {"2: Ctrl+G is the bookmark prefix", 2, {{'G', C}, {'3'}}, {UM_CURSORMOVED, R, UM_SETBOOKMARKKEY, R}},
      {"2: the macro keys", 2, {{VK_F10, C}, {VK_F10, C | S}, {VK_F10, A}},
       {UM_RECORDMACRO, R, UM_RECORDINGSTOPPED, R, UM_PLAYMACRO, R}},

      // ---- every mode ----
      {"Ctrl+Break is Ctrl+C: page down in mode 0", 0, {{VK_CANCEL, C}}, {UM_PAGEDOWN, R}},
      {"Ctrl+Break is Ctrl+C: copy in mode 1", 1, {{VK_CANCEL, C}}, {UM_COPY, UM_CLEARBLOCK, R}},
      {"a mode without a table keys as mode 0", 7, {{'K', C}, {'B'}}, {UM_CURSORMOVED, R, UM_ANCHORBLOCK, R}},
  };
  return cases;
}

TEST_F(KeyStateTest, KeysPostTheirCommandsInEveryMode) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The state object and the window are shared by all rows. Both the state and the queue are
    // cleared, so a row that fails or ends while marking does not disturb the next one.
    state.Reset();
    TakePosted();
    // No translation in the table is expected to return -1, so a row without keys would fail
    // instead of passing with a leftover value.
    int16_t last = -1;
    for (const Key& k : c.keys) last = Press(c.mode, k);
    EXPECT_EQ(TakeMessages(), c.posted);
    EXPECT_EQ(state.GetState(), c.endState);
    EXPECT_EQ(last, c.lastResult);
  }
}

// wParam carries the character sign-extended, lParam the key as it came,
// before Ctrl+Break was folded to C.
TEST_F(KeyStateTest, CommandsCarryTheCharacterAndTheKeyAsPassed) {
  Press(1, {'A', 0, 'a'});
  // The byte 0xE4 is negative as a signed character, so widening it to 16 bits fills the upper
  // half with ones and gives 0xFFE4. The 'a' before it, 0x61, has no high bit and stays as it is.
  Press(1, {0xDE, 0, 0xE4});
  Press(0, {VK_CANCEL, C});
  Press(0, {0x0141, 0, 'A'});  // a high byte in the key argument travels along
  EXPECT_EQ(TakePosted(), (std::vector<Posted>{{UM_TYPECHAR, 0x61, 'A'},
                                                {UM_REDRAW, 0, 0},
                                                {UM_TYPECHAR, 0xFFE4, 0xDE},
                                                {UM_REDRAW, 0, 0},
                                                {UM_PAGEDOWN, 0, VK_CANCEL},
                                                {UM_REDRAW, 0, 0},
                                                {UM_TYPECHAR, 'A', 0x0141},
                                                {UM_REDRAW, 0, 0}}));
}

TEST_F(KeyStateTest, ModifierAndLockKeysNeverMoveTheState) {
  const uint16_t never[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, 12,       VK_SHIFT, VK_CONTROL, VK_MENU,
                            VK_PAUSE,   VK_CAPITAL, 41,         42,       43,       44,         VK_NUMLOCK,
                            VK_SCROLL};
  for (uint16_t mode : {0, 1, 2}) {
    // Mode 2 is entered with Ctrl+G, since Ctrl+K copies there and leads to no prefix. In all
    // three modes the state is then 3, and each key below must leave it at 3, return 0 and post
    // nothing.
    Press(mode, {mode == 2 ? uint16_t{'G'} : uint16_t{'K'}, C});  // the block prefix
    TakePosted();
    for (uint16_t vk : never) {
      EXPECT_EQ(Press(mode, {vk, C}), 0) << mode << " " << vk;
      EXPECT_EQ(state.GetState(), 3) << mode << " " << vk;
    }
    EXPECT_EQ(TakePosted(), std::vector<Posted>{});
    // The prefix is still waiting for its second key here. Without the reset, the next mode's
    // opening key would be taken as that second key.
    state.Reset();
  }
}

// Notes down every key offered to it, taken or not, and claims the one whose code and modifiers
// both match. Returning true tells the key state that the macro ran, so the key's usual command is
// not posted.
class FakeMacros : public ct_MacroHotKeys {
 public:
  bool RunByHotKey(uint8_t code, uint8_t modifiers) override {
    offered.push_back({code, modifiers});
    return code == hotCode && modifiers == hotModifiers;
  }
  std::vector<std::pair<uint8_t, uint8_t>> offered{};
  uint8_t hotCode = 0;
  uint8_t hotModifiers = 0;
};

TEST_F(KeyStateTest, AHotKeyRunsItsMacroInsteadOfTheBinding) {
  FakeMacros macros;
  macros.hotCode = 'C';  // Ctrl+C, also reached by Ctrl+Break
  macros.hotModifiers = C;
  app::SetMacroHotKeys(&macros);
  for (uint16_t mode : {0, 1, 2}) {
    state.Reset();
    Press(mode, {'Q', C});  // a prefix state does not hide the hot key
    TakePosted();
    // Read after Ctrl+Q, so the comparison is with the state that key led to. The hot key must
    // return 1 and leave this state as it is; a key handled by the table would move it on.
    const uint8_t before = state.GetState();
    EXPECT_EQ(Press(mode, {VK_CANCEL, C}), 1);
    EXPECT_EQ(Press(mode, {'C', C}), 1);
    EXPECT_EQ(state.GetState(), before);
    EXPECT_EQ(TakePosted(), std::vector<Posted>{}) << mode;
  }
  // The macros see the folded key: Ctrl+Tab as Ctrl+I.
  macros.offered.clear();
  Press(0, {VK_TAB, C});
  EXPECT_EQ(macros.offered, (std::vector<std::pair<uint8_t, uint8_t>>{{'I', C}}));
  // Lock keys are never offered.
  macros.offered.clear();
  Press(0, {VK_CAPITAL});
  EXPECT_TRUE(macros.offered.empty());
}

// A full queue: the key still counts as consumed, the state keeps the row's
// next state, and no redraw follows a command that could not be posted.
TEST_F(KeyStateTest, AFailedPostBeepsAndConsumesTheKey) {
  struct Failure {
    size_t capacity = 0;
    std::vector<UINT> posted{};
  };
  // Ctrl+K then D posts save, close and a redraw. With room for 0 messages the save fails, with
  // room for 1 the close fails, and both cases beep. With room for 2 both commands fit and only
  // the redraw is lost, which makes no sound.
  const Failure failures[] = {{0, {}}, {1, {UM_SAVE}}, {2, {UM_SAVE, UM_CLOSEKEY}}};
  for (const Failure& f : failures) {
    // No reset is needed at the top of the loop, because each round ends in state 1 as checked
    // below. The queue limit is lowered only after the prefix key has been posted and cleared
    // away, so it affects the D alone.
    Press(0, {'K', C});
    TakePosted();
    win::ScriptedUser().ClearRecord();
    win::SetQueueCapacity(f.capacity);
    EXPECT_EQ(Press(0, {'D'}), 1);
    // The limit is raised again before the checks, so that the rounds that follow and their prefix
    // key have room in the queue. The messages that did fit are still there to be read.
    win::SetQueueCapacity(1000);
    EXPECT_EQ(state.GetState(), 1);
    EXPECT_EQ(TakeMessages(), f.posted) << f.capacity;
    const std::vector<UINT> beeps = f.capacity < 2 ? std::vector<UINT>{MB_ICONEXCLAMATION} : std::vector<UINT>{};
    EXPECT_EQ(win::ScriptedUser().Beeps(), beeps) << f.capacity;
  }
}

TEST_F(KeyStateTest, MarkingByCommandStartsPerMode) {
  struct ModeCase {
    uint16_t mode = 0;
    bool started = false;
  };
  // Mode 9 has no table of its own and behaves as mode 0 does, so marking does not start in
  // either. Start reports this with its result, and IsSelecting must agree with it.
  for (const ModeCase& m : {ModeCase{0, false}, ModeCase{1, true}, ModeCase{2, true}, ModeCase{9, false}}) {
    app::SetKeyboardMode(m.mode);
    state.Reset();
    EXPECT_EQ(state.Start(), m.started) << m.mode;
    EXPECT_EQ(state.IsSelecting(), m.started) << m.mode;
  }
  // After a block marked by command, the next plain move removes it in mode 1.
  app::SetKeyboardMode(1);
  state.Start();
  TakePosted();
  HoldModifiers(0);
  // TranslateKey takes its mode from SetKeyboardMode, unlike Press, which names one. With the
  // modifiers released, the Right key is a plain move: it first clears the block begun by Start
  // and then moves the cursor.
  EXPECT_EQ(state.TranslateKey(window, VK_RIGHT, 0), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<UINT>{UM_CLEARBLOCK, UM_CURSORRIGHT, R}));
}

TEST_F(KeyStateTest, OnlyTheMarkingStatesSelect) {
  // 10, 21 and 23 are reached only while marking.
  const std::pair<std::vector<Key>, bool> walks[] = {
      {{{VK_RIGHT, S}}, true},  {{{VK_RIGHT, S}, {VK_HOME}}, true}, {{{VK_RIGHT, S}, {VK_HOME}, {VK_HOME}}, true},
      {{{VK_HOME}}, false},     {{{VK_HOME}, {VK_HOME}}, false},     {{{'G', C}}, false},
      {{{'Q', C}}, false},      {{{'G', A}}, false},
  };
  // The walks run in mode 2, where Home is a prefix. The same Home keys appear with and without
  // Shift+Right before them, so the expected answer depends on how a state was reached and not on
  // the last key.
  for (const auto& [keys, selecting] : walks) {
    state.Reset();
    for (const Key& k : keys) Press(2, k);
    EXPECT_EQ(state.IsSelecting(), selecting) << int(state.GetState());
  }
}

TEST(KeyShiftState, ComesFromTheHighBitsOfTheModifierKeys) {
  win::ResetForTest();
  const std::pair<std::vector<BYTE>, uint8_t> cases[] = {
      {{}, 0}, {{VK_SHIFT}, 1}, {{VK_CONTROL}, 2}, {{VK_MENU}, 4}, {{VK_SHIFT, VK_CONTROL, VK_MENU}, 7},
      {{VK_CAPITAL, VK_TAB, VK_LBUTTON}, 0},
  };
  // Each key listed is given the high bit and all others are up. Shift, Ctrl and Alt together add
  // up to 1 + 2 + 4 = 7, while Caps Lock, Tab and a mouse button add nothing even when held.
  for (const auto& [down, expected] : cases) {
    BYTE keys[256] = {};
    for (BYTE vk : down) keys[vk] = 0x80;
    keys[VK_NUMLOCK] = 0x01;  // a toggle bit is not a held key
    SetKeyboardState(keys);
    EXPECT_EQ(GetShiftState(), expected);
  }
  // This test does not use the fixture, so it resets the shared keyboard state itself, before its
  // first case and again here for the tests that follow.
  win::ResetForTest();
}

}  // namespace
