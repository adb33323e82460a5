// What each kind of control looks like on the headless screen, in the
// FreeType device's DejaVu Sans: a few controls of one kind on a grey face,
// each picture compared with the one kept in golden/ (a small tolerance).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/win/farptr.h"
#include "platform/win/gdi.h"
#include "test_dlg_support.h"

namespace {

// Text rendering may move a little between library versions; a changed
// look moves far more pixels than this.
constexpr goldentest::Tolerance kTolerance{48, 16};

// Draws small groups of controls on an in-memory screen and compares each picture with a kept one.
// Each row of kKinds is one test: the picture's size, the controls to place, and an optional step
// that sets their state. AsKept makes the screen, a grey parent and the controls in row order,
// then runs that step with the handles in the same order, lets pending painting finish and
// compares. A control's rectangle holds its edges inside the parent, from which the creation call
// works out width and height.
struct Placed {
  const char* className = "";
  const char* text = "";
  DWORD style = 0;
  RECT r{};
};

// The name serves both as the picture's file name and as the test's name, so it must be unique and
// consist of letters, digits and underscores. An empty prepare is skipped.
struct Kind {
  const char* name = "";  // the picture is ctl_<name>.png
  int width = 0;
  int height = 0;
  std::vector<Placed> controls{};
  // Sets the controls' state after they are made (their handles in order).
  std::function<void(const std::vector<HWND>&)> prepare{};
};

// Works for list boxes and combo boxes alike, since LB_ADDSTRING and CB_ADDSTRING both take the
// text in the LPARAM. Each loan spans just the one message that uses it.
void AddItems(HWND control, UINT message, std::initializer_list<const char*> items) {
  for (const char* item : items) {
    win::PointerLoan loan(item);
    SendMessage(control, message, 0, loan.Token());
  }
}

// Nothing shows the controls later, so one made without WS_VISIBLE would be missing from its
// picture.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Not in alphabetical order, and none of the lists that use it has a sort style, so the indexes
// selected below follow this order: 1 is English and 3 is Italian. The array behind the list lives
// as long as this constant, so the steps can read it when the tests run.
const std::initializer_list<const char*> kLanguages = {"German", "English", "French", "Italian", "Dutch"};

// The steps in these rows run only inside the test, after all controls of the row exist; c[1] is
// the second control listed.
const Kind kKinds[] = {
    {"static",
     220, 64,
     {{"Static", "&Left label", kChild | SS_LEFT, {8, 6, 110, 22}},
      {"Static", "Centred", kChild | SS_CENTER, {110, 6, 212, 22}},
      {"Static", "Right", kChild | SS_RIGHT, {8, 24, 212, 40}},
      {"Static", "", kChild | SS_BLACKRECT, {8, 46, 60, 58}},
      {"Static", "", kChild | SS_GRAYFRAME, {70, 46, 122, 58}},
      {"Static", "", kChild | SS_WHITERECT, {132, 46, 184, 58}}},
     {}},
    {"push_button",
     240, 40,
     {{"Button", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, {8, 8, 78, 32}},
      {"Button", "&Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP, {86, 8, 156, 32}},
      {"Button", "Help", kChild | BS_PUSHBUTTON | WS_DISABLED, {164, 8, 234, 32}}},
     [](const std::vector<HWND>& c) { SetFocus(c[1]); }},
    {"check_box",
     320, 36,
     {{"Button", "&Whole words", kChild | BS_AUTOCHECKBOX, {8, 8, 140, 28}},
      {"Button", "Case", kChild | BS_AUTOCHECKBOX, {148, 8, 220, 28}},
      {"Button", "Tags", kChild | BS_AUTOCHECKBOX | WS_DISABLED, {228, 8, 312, 28}}},
     [](const std::vector<HWND>& c) {
       // Set by message because a disabled box takes no clicks. The picture so shows a checked box
       // with the focus, an unchecked one, and a checked one that is disabled.
       SendMessage(c[0], BM_SETCHECK, BST_CHECKED, 0);
       SendMessage(c[2], BM_SETCHECK, BST_CHECKED, 0);
       SetFocus(c[0]);
     }},
    {"radio_button",
     300, 36,
     {{"Button", "&Source", kChild | BS_AUTORADIOBUTTON | WS_GROUP, {8, 8, 100, 28}},
      {"Button", "Target", kChild | BS_AUTORADIOBUTTON, {108, 8, 200, 28}},
      {"Button", "Both", kChild | BS_AUTORADIOBUTTON | WS_DISABLED, {208, 8, 292, 28}}},
     [](const std::vector<HWND>& c) { SendMessage(c[1], BM_SETCHECK, BST_CHECKED, 0); }},
    {"group_box",
     200, 80,
     {{"Button", "&Search in", kChild | BS_GROUPBOX, {8, 4, 192, 72}},
      {"Static", "Both texts", kChild | SS_LEFT, {20, 30, 180, 46}}},
     {}},
    {"edit",
     240, 56,
     {{"Edit", "Fenster", kChild | WS_BORDER | ES_AUTOHSCROLL, {8, 6, 232, 26}},
      {"Edit", "Window", kChild | WS_BORDER | ES_AUTOHSCROLL, {8, 32, 232, 52}}},
     [](const std::vector<HWND>& c) {
       // An edit without ES_NOHIDESEL shows its selection only while it has the focus, so the
       // first field shows "Fens" marked and the second stays plain.
       SetFocus(c[0]);
       SendMessage(c[0], EM_SETSEL, 0, MAKELONG(0, 4));
     }},
    {"edit_multi_line",
     240, 86,
     {{"Edit", "First line of the note\r\nsecond line\r\nthird\r\nfourth\r\nfifth line",
       kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, {8, 6, 232, 78}}},
     {}},
    {"list_box",
     160, 82,
     {{"ListBox", "", kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {8, 6, 152, 76}}},
     [](const std::vector<HWND>& c) {
       // Items come first, as there is nothing to select in an empty list.
       AddItems(c[0], LB_ADDSTRING, kLanguages);
       SendMessage(c[0], LB_SETCURSEL, 1, 0);
     }},
    {"combo_box_simple",
     160, 106,
     {{"ComboBox", "", kChild | CBS_SIMPLE, {8, 6, 152, 100}}},
     [](const std::vector<HWND>& c) {
       AddItems(c[0], CB_ADDSTRING, kLanguages);
       SendMessage(c[0], CB_SETCURSEL, 2, 0);
     }},
    {"combo_box_drop_down",
     160, 40,
     {{"ComboBox", "", kChild | CBS_DROPDOWN, {8, 8, 152, 120}}},
     [](const std::vector<HWND>& c) {
       // The rectangle reaches down to 120 in a picture only 40 high, because the height of a
       // drop-down combo box includes its list. The list stays closed here, so only the field is
       // in view.
       AddItems(c[0], CB_ADDSTRING, kLanguages);
       SendMessage(c[0], CB_SETCURSEL, 0, 0);
     }},
    // Dropped open: the list shows under the field.
    {"combo_box_drop_down_list",
     160, 130,
     {{"ComboBox", "", kChild | CBS_DROPDOWNLIST | WS_TABSTOP, {8, 8, 152, 120}}},
     [](const std::vector<HWND>& c) {
       AddItems(c[0], CB_ADDSTRING, kLanguages);
       SendMessage(c[0], CB_SETCURSEL, 3, 0);
       SetFocus(c[0]);
       // Comes last, so that the open list already has its items and the selection on Italian. The
       // picture is 130 high to hold the list as well as the field.
       SendMessage(c[0], CB_SHOWDROPDOWN, TRUE, 0);
     }},
    {"scroll_bar",
     200, 100,
     {{"ScrollBar", "", kChild | SBS_HORZ, {8, 8, 160, 24}},
      {"ScrollBar", "", kChild | SBS_VERT, {172, 8, 188, 92}}},
     [](const std::vector<HWND>& c) {
       // The range must be set before the position, which is cut to it: a new bar has the range 0
       // to 0, and a position of 3 would end up as 0.
       SetScrollRange(c[0], SB_CTL, 0, 10, FALSE);
       SetScrollPos(c[0], SB_CTL, 3, TRUE);
       SetScrollRange(c[1], SB_CTL, 0, 10, FALSE);
       // The end of the range, so the thumb sits at the bottom, while the horizontal bar shows it
       // part of the way along.
       SetScrollPos(c[1], SB_CTL, 10, TRUE);
     }},
};

class ControlLooks : public dlgtest::DlgTest, public ::testing::WithParamInterface<Kind> {
 protected:
  // The screen is a member and would otherwise outlive the base class's TearDown; resetting it
  // here makes it go first.
  void TearDown() override {
    look.reset();
    DlgTest::TearDown();
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
};

TEST_P(ControlLooks, AsKept) {
  // Stops the test with a clear reason, since text in another font would not match the kept
  // pictures.
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
  const Kind& kind = GetParam();
  look = std::make_unique<screentest::HeadlessScreen>(kind.width, kind.height, gdi::FontDevice::FreeType);

  WNDCLASS faceClass;
  faceClass.lpszClassName = "GreyFace";
  faceClass.lpfnWndProc = DefWindowProc;
  faceClass.hbrBackground = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  ASSERT_NE(RegisterClass(&faceClass), 0);
  // A popup has no frame or caption, so the grey face fills the whole picture and the controls'
  // coordinates are also the picture's.
  HWND parent = CreateWindow("GreyFace", "", WS_POPUP | WS_VISIBLE, 0, 0, kind.width, kind.height, 0, 0, 0, nullptr);
  ASSERT_NE(parent, 0);
  std::vector<HWND> made;
  for (const Placed& p : kind.controls) {
    // Ids count up from 100 in row order, as made has not yet grown when the id is worked out.
    HWND c = CreateWindow(p.className, p.text, p.style, p.r.left, p.r.top, p.r.right - p.r.left,
                          p.r.bottom - p.r.top, parent, static_cast<HMENU>(100 + made.size()), 0, nullptr);
    ASSERT_NE(c, 0) << p.className;
    made.push_back(c);
  }
  SetFocus(parent);  // no focus mark unless the kind asks for one
  if (kind.prepare) kind.prepare(made);
  // Painting waits in the queue, so without this the picture could be compared before the controls
  // are drawn.
  win::RunPending();

  // The path to the kept picture is derived from this source file's own path, so moving the file
  // moves the place where the pictures are looked for.
  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(),
                                        goldentest::GoldenPath(__FILE__, std::string("ctl_") + kind.name + ".png"),
                                        kTolerance));
}

// Names each test after its kind instead of a number, so a failure points straight to its row and
// picture.
INSTANTIATE_TEST_SUITE_P(EachKind, ControlLooks, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
