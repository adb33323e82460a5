// The class-library demo on the headless screen: the MDI frame with its
// menu bar, the two tiled document windows and the options dialog over
// them, compared with the picture kept in golden/; then OK ends the dialog
// with the controls read into the options.
#include <gtest/gtest.h>

#include <cstring>

#include "golden_compare.h"
#include "platform/owl/demo/demo_app.h"
#include "platform/present/headless.h"
#include "platform/render/ft_font.h"
#include "platform/win/desktop.h"
#include "platform/win/dlg_script.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"

namespace {

class DemoScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    present::SetActive(&screen);
    win::AttachPresenter(1252);
    win::UseRealClock(false);
    gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
    owl_demo::UseDemoResources();
  }
  void TearDown() override {
    gdi::SetScreenFontDevice(gdi::FontDevice::FixedMetric);
    win::DetachPresenter();
    present::SetActive(nullptr);
    win::UseProgramResources();
    win::ResetDialogScripts();
    win::ResetForTest();
  }
  present::HeadlessPresenter screen{owl_demo::kScreenWidth, owl_demo::kScreenHeight};
};

std::string TextOf(HWND hwnd) {
  char text[128] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST_F(DemoScreen, TheFrameWithTwoDocumentsAndTheOptionsDialog) {
  auto face = render::FtFont::Open(render::FontRequest{"DejaVu Sans", -13});
  ASSERT_TRUE(face && face->FamilyName() == "DejaVu Sans") << "the DejaVu fonts are not installed";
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
                                  screen.Screen(), goldentest::GoldenPath(__FILE__, "owl_demo.png"),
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
