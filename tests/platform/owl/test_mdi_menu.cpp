// The frame's menu swap once documents exist: the window list moves to the
// new bar's window popup (or goes, for a bar without one), and the buttons of
// a maximised document join the new bar.
#include "owl_test_support.h"
#include "platform/owl/mdi.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"

namespace {

using owltest::kInstance;

constexpr const char kMenus[] = R"(
[menu 20]
popup "&File" {
  item 251 "&Open"
}
popup "&Edit" {
  item 301 "&Undo"
}
popup "&Window" {
  item 24336 "&Tile"
}
[menu 21]
popup "&File" {
  item 251 "&Open"
}
popup "&Help" {
  item 651 "&Index"
}
)";

class Frame : public TMDIFrame {
 public:
  Frame() : TMDIFrame("Frame", ResourceId(21)) {
    Attr.Style |= WS_VISIBLE;
    Attr.W = 600;
    Attr.H = 400;
    ChildMenuPos = 2;
  }
  TWindowsObject* CreateChild() override {
    return GetApplication()->MakeWindow(new TWindow(this, ("doc" + std::to_string(++made_)).c_str()));
  }

 private:
  int made_ = 0;
};

class MdiMenuSwap : public owltest::OwlTest {
 protected:
  void SetUp() override {
    OwlTest::SetUp();
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    ASSERT_TRUE(win::ParseResources(kMenus, "menus.res", set, errors));
    win::UseResourcesForTest(std::move(set));
    app = std::make_unique<TApplication>("Test", kInstance, 0, "", SW_SHOW);
    frame = new Frame;
    ASSERT_EQ(app->MakeWindow(frame), frame);
    app->MainWindow = frame;
  }
  void TearDown() override {
    app.reset();
    win::UseProgramResources();
    OwlTest::TearDown();
  }
  static std::vector<std::string> Items(HMENU menu) {
    std::vector<std::string> out;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      char text[64] = {};
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      out.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
    }
    return out;
  }
  std::unique_ptr<TApplication> app{};
  Frame* frame = nullptr;
};

TEST_F(MdiMenuSwap, TheWindowListMovesToTheNewBarAndGoesWithABarWithoutWindowPopup) {
  frame->CreateChild();
  frame->CreateChild();
  ASSERT_TRUE(frame->AssignMenu(20));
  HMENU bar = GetMenu(frame->HWindow);
  EXPECT_EQ(bar, frame->Attr.Menu);
  EXPECT_EQ(Items(GetSubMenu(bar, 2)), (std::vector<std::string>{"&Tile", "-", "&1 doc1", "&2 doc2"}));
  frame->CreateChild();  // the list keeps following in the new bar
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 2)), 5);

  ASSERT_TRUE(frame->AssignMenu(21));
  EXPECT_FALSE(IsMenu(bar));  // the old bar is gone, its list with it
  HMENU small = GetMenu(frame->HWindow);
  EXPECT_EQ(Items(GetSubMenu(small, 1)), (std::vector<std::string>{"&Index"}));
  frame->CreateChild();  // no window popup: no list anywhere
  EXPECT_EQ(Items(GetSubMenu(small, 0)), (std::vector<std::string>{"&Open"}));
  EXPECT_EQ(Items(GetSubMenu(small, 1)), (std::vector<std::string>{"&Index"}));

  ASSERT_TRUE(frame->AssignMenu(20));  // and back: all four documents listed again
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(frame->HWindow), 2)), 6);
}

TEST_F(MdiMenuSwap, AMaximisedDocumentsButtonsJoinTheNewBar) {
  TWindowsObject* doc = frame->CreateChild();
  ASSERT_TRUE(frame->AssignMenu(20));
  ShowWindow(doc->HWindow, SW_SHOWMAXIMIZED);
  HMENU bar = GetMenu(frame->HWindow);
  ASSERT_EQ(GetMenuItemCount(bar), 5);  // system box, three popups, restore
  ASSERT_TRUE(frame->AssignMenu(21));
  HMENU small = GetMenu(frame->HWindow);
  ASSERT_EQ(GetMenuItemCount(small), 4);
  EXPECT_EQ(GetSubMenu(small, 0), GetSystemMenu(doc->HWindow, FALSE));
  EXPECT_EQ(GetMenuItemID(small, 3), static_cast<UINT>(SC_RESTORE));
  ShowWindow(doc->HWindow, SW_RESTORE);
  EXPECT_EQ(GetMenuItemCount(small), 2);
}

}  // namespace
