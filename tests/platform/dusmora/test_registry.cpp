// The window registry: who a group message reaches, in which order, what
// the sender gets back, and the notifications the library sends through it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dusmora/notices.h"
#include "platform/dusmora/wingroup.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

struct Heard {
  HWND wnd = 0;
  UINT message = 0;
};

std::vector<Heard> g_Heard;
// A window without an entry answers 1.
std::map<HWND, LRESULT> g_Answers;
// What a window does while it handles a message, such as leaving the group in the middle of a
// send.
std::map<HWND, std::function<void()>> g_OnMessage;

// The message is noted before the window's action runs, so the record keeps the order of delivery
// even when the action changes the group or destroys a window. Messages outside the program's
// range are not noted, which keeps those of creating and destroying windows out.
LRESULT MemberProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_USER || message > 0x7FFF) return DefWindowProc(wnd, message, wParam, lParam);
  g_Heard.push_back({wnd, message});
  if (auto it = g_OnMessage.find(wnd); it != g_OnMessage.end() && it->second) it->second();
  return g_Answers.count(wnd) != 0 ? g_Answers[wnd] : 1;
}

class Registry : public ::testing::Test {
 protected:
  // The lists are shared by the whole file, so leftovers of an earlier test must go before new
  // windows are made.
  void SetUp() override {
    win::ResetForTest();
    g_Heard.clear();
    g_Answers.clear();
    g_OnMessage.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = MemberProc;
    wc.lpszClassName = "RegistryMember";
    RegisterClass(&wc);
  }
  void TearDown() override {
    while (GetWinRegistry().GetCount() > 0) GetWinRegistry().Remove(GetWinRegistry().GetEntry(1).h_Wnd);
    // Comes after the shared registry is emptied, so that it does not keep handles of windows from
    // before the reset.
    win::ResetForTest();
  }
  HWND Member() { return CreateWindow("RegistryMember", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr); }
  // Gives the receivers in order and empties the record, so that the next send is judged alone.
  // Whatever needs the message numbers has to look before this call.
  std::vector<HWND> HeardBy() {
    std::vector<HWND> out;
    for (const Heard& h : g_Heard) out.push_back(h.wnd);
    g_Heard.clear();
    return out;
  }
};

}  // namespace

TEST_F(Registry, SendReachesTheMembersWhoseMaskSharesABitInJoinOrder) {
  ct_WinGroup group;
  const HWND frame = Member(), text = Member(), target = Member(), notebook = Member();
  // The text window joins before the frame although it was made after it, so the expected order
  // can only come from joining.
  group.Add(text, 4);
  group.Add(frame, 0x3F);
  group.Add(target, 0x20000);
  group.Add(notebook, 0x30000);
  struct Case {
    uint32_t mask;
    std::vector<HWND> reached;
    int32_t result;
  };
  // A member is reached when its mask and the sent one share a bit: 0x3F and 4 share bit 4, while
  // 0x30000 meets both 0x20000 and 0x10000. No member holds 0x40000, so that send reaches nobody.
  const Case cases[] = {
      {4, {text, frame}, 1},
      {2, {frame}, 1},
      {0x30, {frame}, 1},
      {0x20000, {target, notebook}, 1},
      {0x10000, {notebook}, 1},
      {0xFFFFFFFF, {text, frame, target, notebook}, 1},
      {0x40000, {}, -1},  // nobody: -1
      {0, {}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(group.Send(c.mask, 0x1500, 0, 0), c.result) << std::hex << c.mask;
    EXPECT_EQ(HeardBy(), c.reached) << std::hex << c.mask;
  }
}

TEST_F(Registry, TheAnswerIsZeroWhenAnyMemberSaidZeroElseTheLastOne) {
  ct_WinGroup group;
  const HWND a = Member(), b = Member(), c = Member();
  group.Add(a, 1);
  group.Add(b, 1);
  group.Add(c, 1);
  struct Case {
    LRESULT a, b, c;
    int32_t result;
  };
  // Zero wins from any place in the order. Negative answers are ordinary ones: -3, 2, -9 gives -9,
  // the last.
  const Case cases[] = {
      {5, 6, 7, 7}, {0, 6, 7, 0}, {5, 0, 7, 0}, {5, 6, 0, 0}, {-3, 2, -9, -9},
  };
  for (const Case& k : cases) {
    g_Answers = {{a, k.a}, {b, k.b}, {c, k.c}};
    EXPECT_EQ(group.Send(1, WM_QUERYENDSESSION + 0x1000, 0, 0), k.result) << k.a << " " << k.b << " " << k.c;
    // An answer of 0 does not keep the later members from being asked.
    EXPECT_EQ(HeardBy().size(), 3u);
  }
}

TEST_F(Registry, MembersThatLeaveOrGoWhileOthersAnswerAreNotSentTo) {
  ct_WinGroup group;
  const HWND a = Member(), b = Member(), c = Member(), d = Member();
  group.Add(a, 1);
  group.Add(b, 1);
  group.Add(c, 1);
  // While a answers, b leaves before its turn and d joins. The send under way skips b and does not
  // yet include d, so a and c hear it.
  g_OnMessage[a] = [&] {
    group.Remove(b);
    group.Add(d, 1);  // joins for the next message
  };
  g_OnMessage[c] = [] {};
  EXPECT_EQ(group.Send(1, 0x1500, 0, 0), 1);
  EXPECT_EQ(HeardBy(), (std::vector<HWND>{a, c}));
  // Replaces the first action. The members are now a, c and d; c is still in the group, but its
  // window is gone when its turn comes, so the send passes over it and goes on to d.
  g_OnMessage[a] = [&] { DestroyWindow(c); };
  EXPECT_EQ(group.Send(1, 0x1500, 0, 0), 1);
  EXPECT_EQ(HeardBy(), (std::vector<HWND>{a, d}));
}

TEST_F(Registry, TheLibrarysNoticesReachTheFrameAndForSettingsAndFontsTheTextWindows) {
  ct_WinGroup& registry = GetWinRegistry();
  EXPECT_EQ(&registry, &GetWinRegistry());
  // Tells a sender that nobody was there, which differs from an answer of 0.
  EXPECT_EQ(dusmora::NotifySettingsChanged(), -1);  // before the frame joins: nobody
  const HWND frame = Member(), text = Member();
  registry.Add(frame, 0x3F);
  registry.Add(text, 4);
  struct Case {
    int32_t (*send)();
    UINT message;
    std::vector<HWND> reached;
  };
  // The text window's mask is 4, so only the two notices that reach it carry that bit; the frame's
  // 0x3F catches all seven.
  const Case cases[] = {
      {dusmora::NotifyLanguageChanged, 0x0400, {frame}}, {dusmora::NotifyReloadNet, 0x0404, {frame}},
      {dusmora::NotifySettingsChanged, 0x0408, {frame, text}}, {dusmora::NotifyFontsChanged, 0x0409, {frame, text}},
      {dusmora::NotifyProjectChanged, 0x040C, {frame}}, {dusmora::NotifyIgnored, 0x0410, {frame}},
      {dusmora::NotifyWorkDirChanged, 0x0418, {frame}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.send(), 1) << std::hex << c.message;
    // Has to stand before HeardBy, which empties the list.
    for (const Heard& h : g_Heard) EXPECT_EQ(h.message, c.message);
    EXPECT_EQ(HeardBy(), c.reached) << std::hex << c.message;
  }
}
