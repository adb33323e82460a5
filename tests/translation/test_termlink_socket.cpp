// The link to a second process over the rendezvous socket: the editor
// starts the program when none answers, looks up, loses it mid-lookup,
// works on, and starts it again.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "termlink_fixture.h"

#include "platform/win/kernel_exec.h"

namespace {

using namespace linktest;
using namespace carriage;

class SocketLink : public ::testing::Test {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    std::string pattern = (std::filesystem::temp_directory_path() / "termlink-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Base = pattern;
    s_Meet = s_Base + "/meet";
    s_Program = s_Base + "/program/";
    std::filesystem::create_directories(s_Program);
    // The program the link starts by its name: here it runs the test peer
    // in the test's meeting place.
    const std::string starter = s_Program + "vandelix";
    std::ofstream(starter) << "#!/bin/sh\nexec '" CARRIAGE_TEST_PEER "' '" << s_Meet << "' serve\n";
    ::chmod(starter.c_str(), 0700);

    s_Link = std::make_unique<ct_TermLink>();
    s_Link->SetProgramPath(s_Program.c_str());
    ASSERT_TRUE(s_Link->SetRendezvous(s_Meet));
    s_Frame = MakeWin();
    s_Frame->hearsInitiates = true;
    s_Frame->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_ACK) s_Link->OnAck(w, l);
      if (m == TLM_LINKCLOSED) s_Link->OnTerminate();
      return 0;
    };
    s_Client = MakeWin();
  }
  void TearDown() override {
    s_Link.reset();
    carriage::ResetForTest();  // the peers see their connection end and leave
    win::ResetForTest();
    carriage::SetNoteSink({});
    std::error_code ec;
    std::filesystem::remove_all(s_Base, ec);
  }

  // Runs the message loop until the frame hears that the link closed.
  void LoopUntilClosed() {
    MSG m;
    while (!s_Frame->Got(TLM_LINKCLOSED) && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  }

  std::string s_Base{};
  std::string s_Meet{};
  std::string s_Program{};
  std::unique_ptr<ct_TermLink> s_Link{};
  std::unique_ptr<Win> s_Frame{};
  std::unique_ptr<Win> s_Client{};
};

TEST_F(SocketLink, StartsTheProgramLooksUpSurvivesItsDeathAndStartsItAgain) {
  s_Link->Connect(s_Frame->hwnd, 1);
  ASSERT_TRUE(s_Link->HasServer());
  s_Link->SetActiveClient(s_Client->hwnd);
  s_Link->BackgroundSearch("Haus");
  EXPECT_EQ(s_Link->LookupAnswers(), std::vector<std::string>{"Haus (en)"});

  // The word that kills it: the lookup returns with no answer.
  s_Link->BackgroundSearch("die");
  EXPECT_TRUE(s_Link->LookupAnswers().empty());
  LoopUntilClosed();
  EXPECT_FALSE(s_Link->HasServer());
  EXPECT_EQ(s_Link->BackgroundSearch("Haus"), ct_TermLink::Copy::kRefused);

  // Set-up again: a new program is started and answers.
  s_Frame->got.clear();
  s_Link->Connect(s_Frame->hwnd, 1);
  ASSERT_TRUE(s_Link->HasServer());
  s_Link->BackgroundSearch("Dach");
  EXPECT_EQ(s_Link->LookupAnswers(), std::vector<std::string>{"Dach (en)"});
  s_Link->Disconnect();
  EXPECT_FALSE(s_Link->HasServer());
}

}  // namespace
