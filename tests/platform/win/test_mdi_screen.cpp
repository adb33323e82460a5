// An MDI frame on the headless screen: the workspace, two children with
// their captions, and a maximised child's caption and buttons in the frame.
#include <string>

#include "platform/present/headless.h"
#include "platform/render/surface.h"
#include "platform/win/desktop.h"
#include "test_mdi_support.h"

namespace {

class MdiScreen : public mditest::MdiTest {
 protected:
  void SetUp() override {
    present::SetActive(&screen);
    MdiTest::SetUp();
    win::AttachPresenter(1252);
  }
  void TearDown() override {
    win::DetachPresenter();
    present::SetActive(nullptr);
    MdiTest::TearDown();
  }
  // A client point on the screen.
  POINT OnScreen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
  }
  uint32_t At(POINT p) { return screen.Screen().Pixel(p.x, p.y); }
  std::string Shot(const char* name) {
    std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(screen.WritePng(path));
    return path;
  }
  present::HeadlessPresenter screen{640, 480};
};

constexpr uint32_t kWorkspace = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(MdiScreen, TwoChildrenOnTheWorkspaceThenOneMaximised) {
  HWND one = Open("first.txt");
  HWND two = Open("second.txt");
  MoveWindow(one, 10, 10, 260, 180, TRUE);
  MoveWindow(two, 200, 120, 260, 180, TRUE);
  win::RunPending();
  Shot("mdi_two_children.png");
  RECT area{};
  GetClientRect(client, &area);
  EXPECT_EQ(At(OnScreen(client, area.right - 5, area.bottom - 5)), kWorkspace);
  EXPECT_EQ(At(OnScreen(one, 20, 40)), kWhite);
  EXPECT_EQ(At(OnScreen(two, 20, 40)), kWhite);
  // The front child covers the one behind where they overlap.
  POINT overlap = OnScreen(two, 5, 5);
  EXPECT_EQ(At(overlap), kWhite);

  SendMessage(client, WM_MDIMAXIMIZE, two, 0);
  win::RunPending();
  Shot("mdi_maximised.png");
  EXPECT_EQ(At(OnScreen(client, area.right - 5, area.bottom - 5)), kWhite);  // the workspace is covered
  std::vector<RECT> bar = win::MenuBarItemRects(frame);
  ASSERT_EQ(bar.size(), 4u);  // system box, File, Window, restore
}

}  // namespace
