// Keyboard macros on the scripted user: what a recording makes of typed
// keys, that playing it gives the window the same messages, the one-hook
// rule, the unit limit and the hot keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/macroplayer.h"
#include "app/macroset.h"
#include "app/messages.h"
#include "platform/win/constants.h"
#include "platform/win/win_test_support.h"

namespace {

using Log = std::vector<std::string>;

class MacroPlay : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(main);
    win::RunPending();
    SetMacroMainWindow(main, 0);
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR})
      On(main, m, [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        char line[64];
        // The player marks no key as extended, as the old journal did not.
        const LPARAM shown = l & ~LPARAM{0x01000000};
        std::snprintf(line, sizeof line, "%s %02x %08x", wintest::MessageName(msg).c_str(),
                      static_cast<unsigned>(w), static_cast<unsigned>(shown));
        keys.push_back(line);
        if (onKey) onKey(msg, w);
        return DefWindowProc(h, msg, w, l);
      });
    On(main, UM_RECORDINGSTOPPED, [this](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
      ++stopped;
      return 0;
    });
  }
  void TearDown() override {
    SetMacroMainWindow(0, 0);
    WinTest::TearDown();
  }

  // The main loop's order: the recorder sees a key after it was translated,
  // so the character it gives already waits.
  void RunLoop(ct_MacroSet& set) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      set.RecordMessage(&msg, 1);
      DispatchMessage(&msg);
    }
  }

  void TypeSample() {
    user.Type("Hi <b>");
    user.PressWith(VK_F5, true, true, false);
    user.Press(VK_CONTROL);
    user.PressWith('A', false, true, false);
    user.Press(VK_BACK);
    user.Press(VK_RETURN);
    user.PressWith(VK_LEFT, true, false, false);
  }

  HWND main = 0;
  Log keys{};
  int stopped = 0;
  std::function<void(UINT, WPARAM)> onKey{};
};

TEST_F(MacroPlay, ARecordingPlaysBackAsTheSameMessages) {
  ct_MacroSet set;
  int n = set.StartRecording({"ignored", "m1", 'M', 2});
  ASSERT_EQ(n, 1);
  EXPECT_EQ(set.GetState(), ct_MacroSet::kRecording);
  TypeSample();
  RunLoop(set);
  Log typed = keys;
  user.Press(VK_PAUSE);  // ends the recording and is not recorded
  RunLoop(set);
  win::RunPending();
  EXPECT_EQ(set.GetState(), ct_MacroSet::kIdle);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(set.GetMacro(1),
            (ct_MacroRecord{"Hi <<b><SHIFT_CTRL_F5><CTRL_KEY><CTRL_A><BACKSPACE><RETURN><SHIFT_LEFT>", "m1", 'M', 2}));
  EXPECT_TRUE(set.IsModified());

  keys.clear();
  EXPECT_TRUE(set.Run(1));
  EXPECT_EQ(app::MacroHook(), 0u);
  EXPECT_EQ(keys, typed);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(MacroPlay, AltKeysAndCodePageInputRecordAndPlayBack) {
  ct_MacroSet set;
  ASSERT_EQ(set.StartRecording({"", "alt", 0, 0}), 1);
  user.Press(VK_MENU);
  user.PressWith('F', false, false, true);
  user.PressWith(VK_F4, false, true, true);
  user.AltKeypad(233, true);  // a character no key gives
  user.PressWith(VK_TAB, false, false, true);
  RunLoop(set);
  Log typed = keys;
  ASSERT_GT(typed.size(), 20u);
  set.StopRecording();
  EXPECT_EQ(set.GetMacro(1).keys, "<ALT_KEY><ALT_f><CTRL_ALT_F4>\xE9<ALT_TAB>");
  keys.clear();
  EXPECT_TRUE(set.Run(1));
  EXPECT_EQ(keys.size(), typed.size());
  // Code-page input plays as the character again, without the leading zero.
  auto chars = [](const Log& log) {
    Log out;
    for (const std::string& k : log)
      if (k.find("CHAR") != std::string::npos || k.rfind("SYSKEYUP 12", 0) == 0) out.push_back(k.substr(0, 11));
    return out;
  };
  EXPECT_EQ(chars(keys), chars(typed));
}

TEST_F(MacroPlay, SendKeysPlaysTheEventsOfTheString) {
  EXPECT_EQ(SENDKEYS("Ab<CTRL_SHIFT_F5>"), 0);
  Log expected = {
      "KEYDOWN 10 002a0001", "KEYDOWN 41 001e0001", "CHAR 41 001e0001",   "KEYUP 41 c01e0001",
      "KEYUP 10 c02a0001",   "KEYDOWN 42 00300001", "CHAR 62 00300001",   "KEYUP 42 c0300001",
      "KEYDOWN 10 002a0001", "KEYDOWN 11 001d0001", "KEYDOWN 74 003f0001", "KEYUP 74 c03f0001",
      "KEYUP 11 c01d0001",   "KEYUP 10 c02a0001",
  };
  EXPECT_EQ(keys, expected);
  keys.clear();
  // A lone Alt ends with WM_SYSKEYUP, as the keyboard sends it.
  EXPECT_EQ(SENDKEYS("<ALT_KEY>"), 0);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].substr(0, 13), "SYSKEYDOWN 12");
  EXPECT_EQ(keys[1].substr(0, 11), "SYSKEYUP 12");
  keys.clear();
  for (const char* bad : {"<F5", "<FOO>", "x<CTRL_>"}) EXPECT_NE(SENDKEYS(bad), 0) << bad;
  EXPECT_EQ(SENDKEYS(""), 0);
  EXPECT_TRUE(keys.empty());
}

TEST_F(MacroPlay, OneHookAtATime) {
  ct_MacroSet set;
  set.Append({"x", "other", 0, 0});
  ASSERT_EQ(set.StartRecording({"", "rec", 0, 0}), 2);
  EXPECT_EQ(SENDKEYS("abc"), 6);
  EXPECT_FALSE(set.Run(1));
  EXPECT_EQ(set.StartRecording({"", "second", 0, 0}), 0);
  EXPECT_EQ(set.Count(), 2);
  set.StopRecording();
  EXPECT_EQ(app::MacroHook(), 0u);

  // While a macro plays, neither another one nor a recording can start.
  int nested = -1, recorded = -1;
  onKey = [&](UINT msg, WPARAM) {
    if (msg != WM_KEYDOWN || nested != -1) return;
    nested = SENDKEYS("zz");
    recorded = set.StartRecording({"", "during", 0, 0});
  };
  EXPECT_EQ(SENDKEYS("ab"), 0);
  EXPECT_EQ(nested, 6);
  EXPECT_EQ(recorded, 0);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("CHAR", 0) == 0; }),
            2);

  // A system-modal box ends the playback where it stands.
  keys.clear();
  onKey = [](UINT msg, WPARAM) {
    if (msg == WM_CHAR) JRNLPLAYBACKHOOK(HC_SYSMODALON, 0, 0);
  };
  EXPECT_EQ(SENDKEYS("xyz"), 0);
  EXPECT_EQ(app::MacroHook(), 0u);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("CHAR", 0) == 0; }),
            1);
  onKey = nullptr;
  win::RunPending();

  // A record hook that cannot be made: no recording.
  win::FailNextProcInstance();
  EXPECT_EQ(set.StartRecording({"", "failed", 0, 0}), 0);
  EXPECT_EQ(set.GetState(), ct_MacroSet::kIdle);
}

TEST_F(MacroPlay, DialogMessagesReachTheRecorderThroughTheFilter) {
  ct_MacroSet set;
  ASSERT_EQ(set.StartRecording({"", "m", 0, 0}), 1);
  MSG key{main, WM_KEYDOWN, VK_F5, 0, 0, {}};
  MSG ch{main, WM_CHAR, 'x', 0, 0, {}};
  CallMsgFilter(&key, MSGF_DIALOGBOX);
  CallMsgFilter(&ch, MSGF_DIALOGBOX);  // the main loop records characters
  EXPECT_EQ(set.GetMacro(1).keys, "<F5>");
}

TEST_F(MacroPlay, TheUnitAfterTheLimitEndsTheRecording) {
  ct_MacroSet set;
  ASSERT_EQ(set.StartRecording({"", "m", 0, 0}), 1);
  for (int i = 0; i < kMaxRecordedUnits; ++i) set.AppendRecorded("x", 1);
  EXPECT_EQ(set.GetState(), ct_MacroSet::kRecording);
  EXPECT_TRUE(user.Boxes().empty());
  user.AnswerNextBox(IDOK);
  set.AppendRecorded("<F5>", 1);
  EXPECT_EQ(set.GetState(), ct_MacroSet::kIdle);
  EXPECT_EQ(set.GetMacro(1).keys, std::string(508, 'x') + "<F5>");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Recordable maximum has been reached,\nrecording ended!");
  EXPECT_EQ(user.Boxes()[0].caption, "CORVANE for Windows");
}

TEST_F(MacroPlay, AMacroThatCannotBePlayedSaysSo) {
  ct_MacroSet set;
  set.Append({"<NOKEY>", "bad", 0, 0});
  user.AnswerNextBox(IDOK);
  EXPECT_FALSE(set.Run(1));
  EXPECT_FALSE(set.Run(0));
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Error while running the macro");
  EXPECT_TRUE(keys.empty());
}

TEST_F(MacroPlay, TheQuitMessageEndsAMacroAndStillReachesTheMainLoop) {
  ct_MacroSet set;
  set.Append({"abc", "m", VK_F5, 1});
  // Started by Shift+F5 while Shift is still down: the wait takes the quit.
  user.KeyDown(VK_SHIFT);
  win::RunPending();
  PostQuitMessage(3);
  EXPECT_FALSE(set.Run(1));
  EXPECT_EQ(set.GetState(), ct_MacroSet::kIdle);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  user.KeyUp(VK_SHIFT);
  win::RunPending();
  keys.clear();

  // While it plays: the macro ends, and the quit waits for the main loop.
  onKey = [](UINT msg, WPARAM) {
    if (msg == WM_CHAR) PostQuitMessage(4);
  };
  EXPECT_TRUE(set.Run(1));
  EXPECT_EQ(app::MacroHook(), 0u);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("CHAR", 0) == 0; }),
            3);
}

TEST_F(MacroPlay, HotKeys) {
  ct_MacroSet set;
  set.Append({"a", "ctrl h", 'H', 2});
  set.Append({"b", "shift f5", VK_F5, 1});
  set.Append({"c", "ctrl m", 'M', 2});
  set.Append({"d", "ctrl c", 'C', 2});
  struct Case {
    uint8_t code;
    uint16_t mods;
    int found;
  } cases[] = {
      {'H', 2, 1}, {8, 2, 1}, {8, 0, 0}, {VK_F5, 1, 2}, {VK_F5, 3, 0}, {13, 2, 0}, {3, 2, 4}, {'C', 2, 4}, {9, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(set.FindByHotKey(c.code, c.mods), c.found) << int(c.code);
  BYTE state[256] = {};
  state['M'] = 0x80;
  SetKeyboardState(state);
  EXPECT_EQ(set.FindByHotKey(13, 2), 3);
  SetKeyboardState(std::vector<BYTE>(256, 0).data());

  // The key mapping reaches the newest set through its narrow interface.
  ASSERT_EQ(app::GetMacroHotKeys(), &set);
  keys.clear();
  EXPECT_TRUE(app::GetMacroHotKeys()->RunByHotKey(VK_F5, 1));
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[1], "CHAR 62 00300001");
}

}  // namespace
