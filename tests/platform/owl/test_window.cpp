// Window objects: class registration, creation of auto-created children in
// creation order, painting, placement in Attr, caption, the child list and
// shut-down.
#include "owl_test_support.h"

using owltest::Log;
using owltest::OwlTest;

namespace {

using owltest::kInstance;

// Builds small trees of windows that write their set-up, painting and destruction to the shared
// log, so that a test can compare the order of events with an expected list. MakeWindow creates
// the top window, and base class set-up then creates the children. Take hands over the entries
// gathered so far, which is why tests call it before the step they want to observe. Objects and
// their windows have separate lifetimes, and the last two tests end them from either side.
class Node : public owltest::LogWindow {
 public:
  Node(TWindowsObject* parent, const std::string& name, Log& log, int id = 0)
      : LogWindow(parent, name, log, id, RECT{5, 6, 125, 86}) {}
  ~Node() override { log_.push_back("~" + Title); }
  LPCSTR GetClassName() override { return "OwlTestNode"; }
  void GetWindowClass(WNDCLASS& wc) override {
    // The base class fills in the whole structure first; the style set after it would otherwise be
    // overwritten.
    TWindow::GetWindowClass(wc);
    wc.style = CS_DBLCLKS;
  }
  void SetupWindow() override {
    // Logged before the base call, because that call creates the children. Logging afterwards
    // would list children ahead of their parent.
    log_.push_back("setup " + Title + " parent window " + std::to_string(Parent ? IsWindow(Parent->HWindow) : 0));
    TWindow::SetupWindow();
  }
  void Paint(HDC dc, PAINTSTRUCT& ps) override {
    log_.push_back("paint " + Title + " dc " + std::to_string(dc != 0) + " rect " + std::to_string(ps.rcPaint.right));
  }
};

TEST_F(OwlTest, CreationRegistersTheClassAndMakesAutoCreateChildrenInOrder) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* top = new Node(nullptr, "top", log);
  auto* a = new Node(top, "a", log, 1);
  auto* b = new Node(top, "b", log, 2);
  auto* a1 = new Node(a, "a1", log, 3);
  auto* later = new Node(top, "later", log, 4);
  // Keeps the object in the child list but out of its parent's set-up, so its handle stays 0 until
  // MakeWindow is called for it.
  later->DisableAutoCreate();
  ASSERT_EQ(app.MakeWindow(top), top);
  app.MainWindow = top;
  // A parent's set-up runs first and makes its children while it runs.
  EXPECT_EQ(Take(), (Log{"setup top parent window 0", "setup a parent window 1", "setup a1 parent window 1",
                         "setup b parent window 1"}));
  EXPECT_EQ(later->HWindow, 0);
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(kInstance, "OwlTestNode", &wc));
  EXPECT_EQ(wc.style, CS_DBLCLKS);
  EXPECT_EQ(GetParent(a1->HWindow), a->HWindow);
  EXPECT_EQ(GetDlgCtrlID(b->HWindow), 2);
  EXPECT_EQ(TWindowsObject::GetObjectPtr(b->HWindow), b);
  EXPECT_EQ(top->ChildWithId(2), b);
  Log order;
  top->ForEach([&order](TWindowsObject* kid, void*) { order.push_back(kid->Title); });
  EXPECT_EQ(order, (Log{"a", "b", "later"}));
  EXPECT_EQ(top->FirstThat([](TWindowsObject* kid, void*) -> BOOL { return kid->HWindow == 0; }), later);

  ASSERT_EQ(app.MakeWindow(later), later);  // made on demand
  EXPECT_EQ(Take(), Log{"setup later parent window 1"});
}

TEST_F(OwlTest, PaintRunsBetweenBeginAndEndPaintAndPlacementFollowsMoves) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* top = new Node(nullptr, "top", log);
  auto* kid = new Node(top, "kid", log, 1);
  ASSERT_EQ(app.MakeWindow(top), top);
  app.MainWindow = top;
  // Drops the set-up entries, so that the next Take returns painting only.
  Take();
  InvalidateRect(kid->HWindow, nullptr, TRUE);
  UpdateWindow(kid->HWindow);
  UpdateWindow(kid->HWindow);  // validated by the first paint
  // The right edge is the width from the constructor's rectangle: 125 - 5 = 120.
  EXPECT_EQ(Take(), Log{"paint kid dc 1 rect 120"});

  MoveWindow(kid->HWindow, 30, 40, 50, 60, TRUE);
  EXPECT_EQ(kid->Attr.X, 30);  // parent-client coordinates for a child
  EXPECT_EQ(kid->Attr.Y, 40);
  MoveWindow(top->HWindow, 200, 100, 300, 200, TRUE);
  EXPECT_EQ(top->Attr.X, 200);
  ShowWindow(top->HWindow, SW_MINIMIZE);
  EXPECT_EQ(top->Attr.X, 200);  // a minimised window keeps its restored place

  top->SetCaption("new title");
  char text[32] = {};
  GetWindowText(top->HWindow, text, sizeof text);
  EXPECT_STREQ(text, "new title");
  EXPECT_EQ(top->Title, "new title");
}

TEST_F(OwlTest, ShutDownWindowDestroysTheWindowsAndDeletesTheObjects) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* top = new Node(nullptr, "top", log);
  auto* kid = new Node(top, "kid", log, 1);
  new Node(kid, "grandkid", log, 2);
  ASSERT_EQ(app.MakeWindow(top), top);
  // The handles are copied now because ShutDownWindow deletes the objects, after which top and kid
  // must not be read.
  HWND topWindow = top->HWindow;
  HWND kidWindow = kid->HWindow;
  Take();
  top->ShutDownWindow();
  EXPECT_FALSE(IsWindow(topWindow));
  EXPECT_FALSE(IsWindow(kidWindow));
  EXPECT_EQ(TWindowsObject::GetObjectPtr(kidWindow), nullptr);
  // A destructor's own body runs before its base class destructor, where the children are deleted,
  // so a parent logs ahead of its children.
  EXPECT_EQ(Take(), (Log{"~top", "~kid", "~grandkid"}));
}

TEST_F(OwlTest, AWindowDestroyedUnderItsObjectLeavesTheObjectWithoutAWindow) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* top = new Node(nullptr, "top", log);
  ASSERT_EQ(app.MakeWindow(top), top);
  HWND hwnd = top->HWindow;
  // Only the window goes; the object stays usable, with its handle reset to 0 and the handle's
  // link to it removed.
  DestroyWindow(hwnd);
  EXPECT_EQ(top->HWindow, 0);
  EXPECT_EQ(TWindowsObject::GetObjectPtr(hwnd), nullptr);
  ASSERT_TRUE(top->Create());  // the object can make a new one
  EXPECT_TRUE(IsWindow(top->HWindow));
  // The test still owns top here, since it was neither shut down nor given to the application as
  // its main window.
  delete top;
}

}  // namespace
