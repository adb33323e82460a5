// The queue with an extension installed: waits on its descriptors, posts
// and broadcasts it takes over, and what it hears of taken messages.
#include <fcntl.h>
#include <unistd.h>

#include "platform/win/queue_extension.h"
#include "win_test_support.h"

using wintest::WinTest;

namespace {

// Reads one byte per arrival from a pipe and posts WM_USER + byte to target.
class PipeExtension final : public win::QueueExtension {
 public:
  PipeExtension() {
    EXPECT_EQ(::pipe(p_Fds), 0);
    ::fcntl(p_Fds[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeExtension() override {
    ::close(p_Fds[0]);
    ::close(p_Fds[1]);
  }
  void Arrive(char c) { EXPECT_EQ(::write(p_Fds[1], &c, 1), 1); }

  void WatchedFds(std::vector<int>& fds) override {
    if (watch) fds.push_back(p_Fds[0]);
  }
  void Service() override {
    ++services;
    if (deadline >= 0 && ++p_Polls > 1) {  // the deadline passed: as a carriage closing a link, say so
      deadline = -1;
      PostMessage(target, WM_USER + 50, 0, 0);
    }
    char c = 0;
    while (::read(p_Fds[0], &c, 1) == 1) PostMessage(target, WM_USER + static_cast<UINT>(c), 0, 0);
  }
  int MsUntilDeadline() override { return deadline; }
  bool Post(HWND hwnd, UINT message, WPARAM, LPARAM, BOOL* posted) override {
    if (hwnd != takeOver) return false;
    taken.push_back(message);
    *posted = TRUE;
    return true;
  }
  void Broadcast(UINT message, WPARAM, LPARAM) override {
    broadcasts.push_back(message);
    if (onBroadcast) onBroadcast();
  }
  void Taken(const MSG& msg) override { removed.push_back(msg.message); }

  HWND target = 0;
  HWND takeOver = 0;
  bool watch = true;
  int deadline = -1;
  int services = 0;
  std::vector<UINT> taken{};
  std::vector<UINT> broadcasts{};
  std::function<void()> onBroadcast{};
  std::vector<UINT> removed{};

 private:
  int p_Fds[2] = {-1, -1};
  int p_Polls = 0;
};

class QueueExtension : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    x.target = Make("a", WS_POPUP);
    win::SetQueueExtension(&x);
  }
  void TearDown() override {
    win::SetQueueExtension(nullptr);
    win::SetWatchIdleLimit(10000);
    WinTest::TearDown();
  }
  PipeExtension x{};
};

TEST_F(QueueExtension, GetMessageWaitsOnTheDescriptorsAndTakesWhatArrived) {
  x.Arrive(5);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 5);
  EXPECT_EQ(x.removed, std::vector<UINT>{WM_USER + 5});
  // Peeking without removing tells the extension nothing.
  x.Arrive(6);
  EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(x.removed.size(), 1u);
  EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(x.removed.size(), 2u);
}

TEST_F(QueueExtension, NothingWatchedMeansNoWaiting) {
  const struct {
    bool watch;
    int idleLimit;
  } cases[] = {{false, 10000}, {true, 0}};
  for (const auto& c : cases) {
    x.watch = c.watch;
    win::SetWatchIdleLimit(c.idleLimit);
    expectStall = true;
    stalls = 0;
    MSG m;
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));  // nothing will come: the wait gives up at once
    EXPECT_EQ(stalls, 1);
  }
}

TEST_F(QueueExtension, ADeadlineEndsTheWaitWithoutCountingAsAStall) {
  // Nothing arrives on the descriptor; the extension's deadline wakes the
  // wait, and what it posts then is taken.
  win::SetWatchIdleLimit(60000);
  x.deadline = 20;
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 50);
  EXPECT_EQ(stalls, 0);
}

TEST_F(QueueExtension, PostsItTakesOverAndBroadcastsItHears) {
  const HWND other = Make("b", WS_POPUP);
  x.takeOver = other;
  EXPECT_TRUE(PostMessage(other, WM_USER + 7, 0, 0));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, other, 0, 0, PM_REMOVE));  // never reached the queue
  EXPECT_EQ(x.taken, std::vector<UINT>{WM_USER + 7});
  TakeLog();
  size_t reachedFirst = 0;
  x.onBroadcast = [&] { reachedFirst = log.size(); };
  SendMessage(HWND_BROADCAST, WM_USER + 8, 0, 0);
  EXPECT_EQ(reachedFirst, 2u);  // the local windows come first
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"b:USER+8", "a:USER+8"}));
  EXPECT_EQ(x.broadcasts, std::vector<UINT>{WM_USER + 8});
}

}  // namespace
