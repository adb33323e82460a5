// The carriage between two processes: a peer program started by the test,
// over a socket in a rendezvous directory of the test's own.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "carriage_test_support.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/kernel_exec.h"

namespace {

using namespace carriagetest;
using namespace carriage;

// Runs the carriage against a real second program, then tests the user check and the rendezvous
// directory by themselves. SocketPeer gives each test a fresh directory and two local windows; a
// test starts the peer in a mode, connects or listens, and initiates, after which s_Server holds
// the window that stands for the peer's server. The peer's exit status is collected by the test or
// else by TearDown. The Rendezvous fixture needs no peer and works on directories and listening
// sockets directly.
class SocketPeer : public CarriageTest {
 protected:
  void SetUp() override {
    CarriageTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "carriage-XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so the pattern holds the real
    // path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Dir = pattern;
    // Turns a wait that could not end into a test failure with the name of what was waited for.
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    s_Frame = MakeSide();
    s_Frame->handler = [this](UINT m, WPARAM w, LPARAM) -> LRESULT {
      // The acknowledgement carries the server's window in wParam; later sends and posts go to it.
      if (m == WM_DDE_ACK) s_Server = w;
      return 0;
    };
    s_Client = MakeSide();
  }
  void TearDown() override {
    CarriageTest::TearDown();
    // s_Peer is 0 when no program was started or the test has already collected its exit, so the
    // same program is not waited for twice. The directory is removed only after the program has
    // ended.
    if (s_Peer != 0) win::WaitForProgram(s_Peer);
    std::error_code ec;
    std::filesystem::remove_all(s_Dir, ec);
  }

  void StartPeer(const char* mode) {
    s_Peer = WinExecArgv(std::vector<std::string>{CARRIAGE_TEST_PEER, s_Dir, mode}, 0);
    // Values below 32 are error codes in the WinExec convention; from 32 up the value identifies
    // the program for WaitForProgram.
    ASSERT_GE(s_Peer, 32u);
  }

  // The broadcast is sent, not posted, so the acknowledgement is handled before SendMessage
  // returns. Callers can test s_Server straight away, and the atoms can be deleted here.
  void Initiate() {
    const ATOM app = GlobalAddAtom("Vandelix");
    const ATOM topic = GlobalAddAtom("BackgroundSearch");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, s_Frame->hwnd, MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
  }

  // Runs the message loop until the window has the message.
  void LoopUntil(const Side& side, UINT message) {
    // Got is asked before GetMessage, so a message that has already arrived does not cause a wait.
    // GetMessage returning 0 also ends the loop, and the check below then reports the missing
    // message.
    MSG m;
    while (!side.Got(message) && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    EXPECT_TRUE(side.Got(message));
  }

  std::string s_Dir{};
  UINT s_Peer = 0;
  std::unique_ptr<Side> s_Frame{};
  std::unique_ptr<Side> s_Client{};
  HWND s_Server = 0;
};

TEST_F(SocketPeer, InitiateLookUpMarkAndThePeerKilledMidSend) {
  StartPeer("serve");
  // The program has only just been started and may not be listening yet, hence the 10000 here
  // against the 0 in the next call.
  const ConnectionId id = Connect(s_Dir, kPeerSocketName, 10000);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Connect(s_Dir, kPeerSocketName, 0), id);  // while it is open, the same one
  Initiate();
  ASSERT_NE(s_Server, 0);
  EXPECT_EQ(ConnectionOf(s_Server), id);

  // The block is used for the word and for the answer: the peer's strings come back into it,
  // closed by an empty string, which makes 9 + 2 = 11 bytes for "Haus (en)".
  const HGLOBAL word = Block(kTextBlockSize, std::string("Haus\0", 5));
  EXPECT_EQ(SendMessage(s_Server, TLM_LOOKUP, s_Client->hwnd, MAKELONG(0, word)), 1);
  EXPECT_EQ(BlockBytes(word, 11), std::string("Haus (en)\0\0", 11));

  // A row of capacity 8: 4 characters, 4 attributes.
  const HGLOBAL row = Block(kRowBlockSize, std::string("\x01\x00\x08\x00\x03\x00" "Tor\0" "\0\0\0\0", 14));
  EXPECT_TRUE(PostMessage(s_Server, TLM_SEGMENT, s_Client->hwnd, MAKELONG(1, row)));
  LoopUntil(*s_Client, TLM_SEGRESULT);
  // The second flag byte has changed from 00 to C0 and the first attribute to 84, while the text
  // and the sizes are as they were posted.
  EXPECT_EQ(BlockBytes(row, 14), std::string("\x01\xC0\x08\x00\x03\x00" "Tor\0" "\x84\0\0\0", 14));

  // On this word the peer is killed while the send still waits. The call must return 0 and leave
  // an empty string, so that "die" cannot be taken for its own translation.
  WriteBytes(word, std::string("die\0", 4));
  EXPECT_EQ(SendMessage(s_Server, TLM_LOOKUP, s_Client->hwnd, MAKELONG(0, word)), 0);
  EXPECT_EQ(BlockBytes(word, 1), std::string("\0", 1));
  EXPECT_FALSE(IsOpen(id));
  win::RunPending();
  EXPECT_TRUE(s_Frame->Got(TLM_LINKCLOSED));
  // A program ended by a signal reports 128 plus the signal number, 137 for SIGKILL.
  EXPECT_EQ(win::WaitForProgram(s_Peer), 128 + SIGKILL);
  s_Peer = 0;
}

TEST_F(SocketPeer, APeerThatDoesNotAnswerInTimeIsLeft) {
  StartPeer("serve");
  const ConnectionId id = Connect(s_Dir, "vandelix.sock", 10000);
  ASSERT_NE(id, 0u);
  Initiate();
  ASSERT_NE(s_Server, 0);
  // Set only after the initiate, so that the short limit applies to the lookup and not to the
  // start of the conversation.
  SetReplyTimeout(300);
  const HGLOBAL word = Block(kTextBlockSize, std::string("hang\0", 5));
  EXPECT_EQ(SendMessage(s_Server, TLM_LOOKUP, s_Client->hwnd, MAKELONG(0, word)), 0);
  EXPECT_EQ(BlockBytes(word, 1), std::string("\0", 1));
  EXPECT_FALSE(IsOpen(id));
  EXPECT_TRUE(NotesMention("no answer within 300 ms"));
  win::RunPending();
  EXPECT_TRUE(s_Frame->Got(TLM_LINKCLOSED));
  // Its late answer finds nobody; it sees the connection gone and ends.
  EXPECT_EQ(win::WaitForProgram(s_Peer), 0);
  s_Peer = 0;
}

TEST_F(SocketPeer, AStartedPeerAnnouncesItselfToTheEditorsListening) {
  // Listening comes before the start, so the socket exists when the peer looks for it.
  ASSERT_TRUE(Listen(s_Dir, EditorSocketName()));
  StartPeer("announce");
  const ConnectionId id = WaitForConnection(10000);
  ASSERT_NE(id, 0u);
  std::string topic;
  // Replaces the fixture's handler, so s_Server is not filled in during this test.
  s_Frame->handler = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DDE_INITIATE) {
      // The name is copied while the message is being handled, because atoms added for a delivery
      // do not outlast it.
      topic = AtomText(HIWORD(static_cast<DWORD>(l)));
      EXPECT_EQ(ConnectionOf(w), id);
      // A Sent message is handled inside GetMessage, which goes on waiting
      // for a posted one: this one ends the test's loop.
      PostMessage(s_Frame->hwnd, WM_USER + 99, 0, 0);
    }
    return 0;
  };
  LoopUntil(*s_Frame, WM_DDE_INITIATE);
  EXPECT_EQ(topic, "CorvaneTerminologyImport");
  Close(id);
  EXPECT_EQ(win::WaitForProgram(s_Peer), 0);
  s_Peer = 0;
}

TEST_F(SocketPeer, AConnectionFromAnotherUserIsRefusedBothWays) {
  ASSERT_TRUE(Listen(s_Dir, "editor-test.sock"));
  // Both ends are this process, so expecting the next user id makes its own connection look like a
  // stranger's to either side.
  SetExpectedUidForTest(::geteuid() + 1);
  EXPECT_EQ(Connect(s_Dir, "editor-test.sock", 0), 0u);
  win::RunPending();  // the listening side takes the connection and refuses it
  EXPECT_TRUE(NotesMention("refused the connection to editor-test.sock from user id " +
                           std::to_string(::geteuid())));
  EXPECT_TRUE(NotesMention("refused a connection from user id " + std::to_string(::geteuid())));
}

// Only equal ids pass, and root gets no exception in either direction: 0 to 1000 and 1000 to 0 are
// both refused.
TEST(PeerCheck, OnlyTheOwnUserMayTalk) {
  const struct {
    uid_t peer;
    uid_t own;
    bool allowed;
  } cases[] = {{1000, 1000, true}, {1001, 1000, false}, {0, 1000, false}, {1000, 0, false}, {0, 0, true}};
  for (const auto& c : cases) EXPECT_EQ(PeerAllowed(c.peer, c.own), c.allowed) << c.peer << " " << c.own;
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // A value unlike the expected id shows that PeerUid really writes its result. Both ends of the
  // pair belong to this process, so the answer is its own effective id.
  uid_t uid = 12345;
  EXPECT_TRUE(PeerUid(fds[0], &uid));
  EXPECT_EQ(uid, ::geteuid());
  ::close(fds[0]);
  ::close(fds[1]);
}

// Each test gets an empty base directory and a note sink that swallows the notes. TearDown resets
// the carriage before the directory is deleted.
class Rendezvous : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rendezvous-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    r_Base = pattern;
    carriage::SetNoteSink([](const std::string&) {});
  }
  void TearDown() override {
    carriage::SetNoteSink({});
    carriage::ResetForTest();
    std::error_code ec;
    std::filesystem::remove_all(r_Base, ec);
  }
  std::string r_Base{};
};

TEST_F(Rendezvous, OnlyADirectoryOfTheUserClosedToOthersIsUsed) {
  const std::string fresh = r_Base + "/fresh";
  std::string why;
  ASSERT_TRUE(OpenRendezvous(fresh, &why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  // The mask keeps the permission bits alone, leaving out the file type that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(OpenRendezvous(fresh, &why)) << why;  // again: it is there

  // Each entry has a single fault, and why is only a part of the expected text. The modes are set
  // with chmod because the process's umask can take bits away from mkdir. The link points to the
  // directory accepted above and is still refused, so links are not followed.
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  } cases[] = {
      {"wide", [](const std::string& p) { ::mkdir(p.c_str(), 0700), ::chmod(p.c_str(), 0755); }, "is open to other users"},
      {"group", [](const std::string& p) { ::mkdir(p.c_str(), 0700), ::chmod(p.c_str(), 0710); }, "is open to other users"},
      {"file", [](const std::string& p) { fclose(fopen(p.c_str(), "w")); }, "is not a directory"},
      {"link", [&](const std::string& p) { ::symlink(fresh.c_str(), p.c_str()); }, "is not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = r_Base + "/" + c.name;
    c.make(path);
    EXPECT_FALSE(OpenRendezvous(path, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_FALSE(Listen(path, "vandelix.sock"));
  }
  struct stat wide {};
  ::stat((r_Base + "/wide").c_str(), &wide);
  EXPECT_EQ(wide.st_mode & 0777, 0755u);  // a wrong directory is left as it is

  if (::geteuid() == 0) {  // only root can give a directory away
    const std::string foreign = r_Base + "/foreign";
    ::mkdir(foreign.c_str(), 0700);
    // The mode is already 0700, which leaves the owner as the only thing wrong.
    ASSERT_EQ(::chown(foreign.c_str(), 4321, 4321), 0);
    EXPECT_FALSE(OpenRendezvous(foreign, &why));
    EXPECT_NE(why.find("belongs to another user"), std::string::npos) << why;
  }
}

TEST_F(Rendezvous, ItsPlaceComesFromTheEnvironment) {
  const char* keep[] = {"XDG_RUNTIME_DIR", "CORVANE_HOME", "HOME"};
  // An unset variable is kept apart from an empty one, so it can be unset again at the end. The
  // values are copied because setenv may invalidate what getenv returned.
  std::vector<std::optional<std::string>> saved;
  for (const char* k : keep) saved.push_back(std::getenv(k) ? std::optional<std::string>(std::getenv(k)) : std::nullopt);
  // An absolute XDG_RUNTIME_DIR comes first, then CORVANE_HOME, then HOME. A relative runtime
  // directory counts as none, so "relative/dir" gives /data/corvane/run.
  const struct {
    const char* runtime;
    const char* home;
    std::string dir;
  } cases[] = {
      {"/run/user/1000", "/data/corvane", "/run/user/1000/corvane"},
      {nullptr, "/data/corvane", "/data/corvane/run"},
      {"relative/dir", "/data/corvane", "/data/corvane/run"},
      {nullptr, nullptr, "/home/tester/.local/share/corvane/run"},
  };
  ::setenv("HOME", "/home/tester", 1);
  for (const auto& c : cases) {
    c.runtime ? ::setenv("XDG_RUNTIME_DIR", c.runtime, 1) : ::unsetenv("XDG_RUNTIME_DIR");
    c.home ? ::setenv("CORVANE_HOME", c.home, 1) : ::unsetenv("CORVANE_HOME");
    EXPECT_EQ(RendezvousDirFromEnvironment(), c.dir);
  }
  for (size_t i = 0; i < saved.size(); ++i)
    saved[i] ? ::setenv(keep[i], saved[i]->c_str(), 1) : ::unsetenv(keep[i]);
}

TEST_F(Rendezvous, AStaleSocketIsReplacedALiveOneIsNot) {
  std::string why;
  ASSERT_TRUE(OpenRendezvous(r_Base, &why));
  // The descriptor belongs to the caller and stays open over the second attempt, which is what
  // makes the socket count as live.
  const int first = ListenIn(r_Base, "vandelix.sock", &why);
  ASSERT_GE(first, 0) << why;
  EXPECT_LT(ListenIn(r_Base, "vandelix.sock", &why), 0);
  EXPECT_NE(why.find("taken by a running program"), std::string::npos) << why;
  ::close(first);  // the file stays, nobody answers on it
  const int second = ListenIn(r_Base, "vandelix.sock", &why);
  EXPECT_GE(second, 0) << why;
  ::close(second);
  // A name that leads out of the directory is refused, even though the directory itself is
  // acceptable.
  EXPECT_LT(ListenIn(r_Base, "../escape.sock", &why), 0);
}

}  // namespace
