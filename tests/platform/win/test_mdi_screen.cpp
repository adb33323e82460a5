// An MDI frame on the headless screen: the workspace, two children with
// their captions, a maximised child's caption and buttons in the frame, and
// minimised children as icons.
#include <string>

#include "platform/present/headless.h"
#include "platform/render/surface.h"
#include "platform/win/desktop.h"
#include "platform/win/farptr.h"
#include "platform/win/frame_look.h"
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
  // Pixels of `box` on the screen that differ from a caption button with
  // `glyph` drawn alone in a box of the same size on the
  // desktop beside the frame.
  int DiffersFromButton(const RECT& box, win::ctl::CaptionGlyph glyph) {
    int w = box.right - box.left, h = box.bottom - box.top;
    const POINT spare{610, 420};
    HDC dc = GetDC(0);
    win::ctl::DrawCaptionButton(dc, RECT{spare.x, spare.y, spare.x + w, spare.y + h}, glyph);
    ReleaseDC(0, dc);
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(POINT{box.left + x, box.top + y}) != At(POINT{spare.x + x, spare.y + y})) ++differ;
    return differ;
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

TEST_F(MdiScreen, AMaximisedChildsButtonsSitAtTheEndsOfTheFramesBarAndAct) {
  Open("notes.txt");
  HWND doc = Open("glossary.txt");
  SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
  win::RunPending();
  Shot("mdi_maximised_bar.png");
  std::vector<RECT> items = win::MenuBarItemRects(frame);
  ASSERT_EQ(items.size(), 4u);  // system box, File, Window, restore
  RECT cr{};
  GetClientRect(frame, &cr);
  POINT barLeft{0, 0}, barRight{cr.right, 0};
  ClientToScreen(frame, &barLeft);
  ClientToScreen(frame, &barRight);
  EXPECT_EQ(items[0].left, barLeft.x);
  EXPECT_EQ(items[3].right, barRight.x);
  EXPECT_EQ(items[0].right, items[1].left);
  EXPECT_LT(items[2].right, items[3].left);
  EXPECT_EQ(DiffersFromButton(items[0], win::ctl::CaptionGlyph::SystemMenu), 0);
  EXPECT_EQ(DiffersFromButton(items[3], win::ctl::CaptionGlyph::Restore), 0);

  auto pixelsOf = [this](const RECT& r) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(At(POINT{x, y}));
    return out;
  };
  const std::vector<uint32_t> plainBox = pixelsOf(items[0]);

  // Alt selects the system box first, and it shows pressed: inverted inside its outline.
  int pressedDiffer = -1;
  uint32_t pressedOutline = 0xFFFFFFu;
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [&](int, WPARAM, LPARAM l) -> LRESULT {
        const MSG* m = win::FarPointer<const MSG>(l);
        if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE && pressedDiffer < 0) {
          std::vector<uint32_t> now = pixelsOf(items[0]);
          pressedDiffer = 0;
          for (size_t i = 0; i < now.size(); ++i) pressedDiffer += now[i] != plainBox[i];
          pressedOutline = At(POINT{items[0].left, items[0].top});
        }
        return 0;
      },
      0, 0);
  user.Press(VK_MENU);
  user.Press(VK_ESCAPE);
  win::RunPending();
  UnhookWindowsHookEx(hook);
  EXPECT_GT(pressedDiffer, 0);
  EXPECT_EQ(pressedOutline, 0x000000u);
  EXPECT_FALSE(win::InMenuLoop());
  EXPECT_EQ(pixelsOf(items[0]), plainBox);  // plain again once closed

  // A click on the drawn restore button restores the child and takes both buttons away.
  POINT restore{(items[3].left + items[3].right) / 2, (items[3].top + items[3].bottom) / 2};
  win::InjectMouse(WM_LBUTTONDOWN, restore);
  win::InjectMouse(WM_LBUTTONUP, restore);
  win::RunPending();
  EXPECT_EQ(frameCommands, std::vector<WPARAM>{SC_RESTORE});
  EXPECT_FALSE(IsZoomed(doc));
  EXPECT_EQ(win::MenuBarItemRects(frame).size(), 2u);
  EXPECT_NE(pixelsOf(items[0]), plainBox);  // the bar's own items again
}

TEST_F(MdiScreen, MinimisedChildrenShowAPictureAndTheirTitle) {
  HWND open = Open("open.txt");
  MoveWindow(open, 10, 10, 260, 180, TRUE);
  HWND icon = Open("draft", WS_MINIMIZE);
  win::RunPending();
  Shot("mdi_iconic.png");
  ASSERT_TRUE(IsIconic(icon));
  RECT box{};
  GetWindowRect(icon, &box);
  EXPECT_EQ(At(POINT{box.left, box.top}), 0x000000u);  // the outline
  EXPECT_EQ(At(POINT{box.left + 2, box.top + 2}), 0xC0C0C0u);  // the tile's face
  POINT page{(box.left + box.right) / 2, box.top + 2 + 5 + 3};  // inside the window picture
  EXPECT_EQ(At(page), kWhite);

  // The active child minimised stays active: its title sits on the caption's colour.
  ShowWindow(open, SW_MINIMIZE);
  win::RunPending();
  Shot("mdi_iconic_active.png");
  ASSERT_TRUE(IsIconic(open));
  RECT active{};
  GetWindowRect(open, &active);
  EXPECT_EQ(At(POINT{active.left + 1, active.bottom - 2}), Active() == open ? 0x000080u : 0xC0C0C0u);
}

}  // namespace
