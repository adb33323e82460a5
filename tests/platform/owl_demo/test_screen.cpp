// The class-library demo on the headless screen: the MDI frame with its
// menu bar, the two tiled document windows and the options dialog over
// them, compared with the picture kept in golden/; then OK ends the dialog
// with the controls read into the options.
#include <gtest/gtest.h>

#include <memory>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/owl/demo/demo_app.h"
#include "platform/win/dlg_script.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"

namespace {

class DemoScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    look = std::make_unique<screentest::HeadlessScreen>(owl_demo::kScreenWidth, owl_demo::kScreenHeight,
                                                        gdi::FontDevice::FreeType);
    owl_demo::UseDemoResources();
  }
  void TearDown() override {
    look.reset();
    win::UseProgramResources();
    win::ResetDialogScripts();
    win::ResetForTest();
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
};

std::string TextOf(HWND hwnd) {
  char text[128] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST_F(DemoScreen, TheFrameWithTwoDocumentsAndTheOptionsDialog) {
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
  bool looked = false;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dialog) {
                              looked = true;
                              EXPECT_EQ(TextOf(dialog), "Search Options");
                              HWND frame = GetWindow(dialog, GW_OWNER);
                              // The menu bar, with the window list in its Window popup.
                              HMENU bar = GetMenu(frame);
                              ASSERT_EQ(GetMenuItemCount(bar), 3);
                              HMENU windows = GetSubMenu(bar, 2);
                              char item[64] = {};
                              GetMenuString(windows, GetMenuItemCount(windows) - 1, item, sizeof item,
                                            MF_BYPOSITION);
                              EXPECT_STREQ(item, "&2 Notes");
                              EXPECT_TRUE(goldentest::MatchesGolden(
                                  look->Screen(), goldentest::GoldenPath(__FILE__, "owl_demo.png"),
                                  goldentest::Tolerance{48, 30}));
                            })
                            .Check(111)
                            .Fill(101, "Datei")
                            .Click(IDOK));
  int ended = 0;
  owl_demo::DemoApp app(SW_SHOW, [&](int result) {
    ended = result;
    PostQuitMessage(0);
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(looked);
  EXPECT_EQ(ended, IDOK);
  EXPECT_STREQ(app.options.term, "Datei");
  EXPECT_EQ(app.options.wholeWords, BST_CHECKED);
  EXPECT_EQ(app.options.caseBlind, BST_CHECKED);
  EXPECT_EQ(app.options.inSource, BST_CHECKED);
  EXPECT_EQ(app.options.inTarget, BST_UNCHECKED);
}

}  // namespace
