// The menu loop driven by keys and the mouse: the messages the owner hears,
// the commands chosen, mnemonics, the message-filter hook, the system menu,
// and the menu as it is drawn on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "test_menu_support.h"
#include "platform/present/headless.h"
#include "platform/render/surface.h"
#include "platform/win/farptr.h"
#include "platform/win/frame_look.h"
#include "platform/win/gdi.h"

namespace {

// Drives the menu loop with scripted input and compares what the owner window heard. SetUp puts
// menu 100 on a visible frame, whose handlers write the menu messages to menuLog and the chosen
// ids to commands. Key and mouse tests queue their events first and then call win::RunPending, so
// the loop, once entered, draws the remaining input from the same queue. A WH_MSGFILTER hook lets
// a test act in the middle of that loop. Both logs keep growing until a test clears them.
class MenuTrack : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    menutest::UseTestResources();
    frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{20, 20, 420, 320});
    bar = LoadMenu(0, 100);
    SetMenu(frame, bar);
    names = {{bar, "bar"}, {GetSubMenu(bar, 0), "File"}, {GetSubMenu(bar, 1), "Edit"},
             {GetSubMenu(GetSubMenu(bar, 0), 3), "Recent"}};
    // Looks the handle up when a message arrives, so names that a test adds later count too. The
    // handlers copy this lambda, because it dies with SetUp.
    auto name = [this](WORD h) { return names.count(h) ? names[h] : std::to_string(h); };
    On(frame, WM_INITMENU, [this, name](HWND h, UINT m, WPARAM w, LPARAM l) {
      menuLog.push_back("INITMENU " + name(w));
      return DefWindowProc(h, m, w, l);
    });
    On(frame, WM_INITMENUPOPUP, [this, name](HWND h, UINT m, WPARAM w, LPARAM l) {
      // LOWORD is the popup's position in its parent and HIWORD is 1 for the system menu: "POPUP
      // Recent 3 0" is item 3 of File.
      menuLog.push_back("POPUP " + name(w) + " " + std::to_string(LOWORD(l)) + " " + std::to_string(HIWORD(l)));
      return DefWindowProc(h, m, w, l);
    });
    On(frame, WM_MENUSELECT, [this, name](HWND h, UINT m, WPARAM w, LPARAM l) {
      // With MF_POPUP set, w is a menu handle, otherwise a command id. The closing message carries
      // 0xFFFF, which has that bit too, so name(0) gives "0" and the line reads "SELECT 0 ffff 0".
      bool popup = LOWORD(l) & MF_POPUP;
      char flags[8];
      std::snprintf(flags, sizeof flags, "%04x", LOWORD(l));
      menuLog.push_back("SELECT " + (popup ? name(w) : std::to_string(w)) + " " + flags + " " +
                        (HIWORD(l) ? name(HIWORD(l)) : "0"));
      return DefWindowProc(h, m, w, l);
    });
    On(frame, WM_COMMAND, [this](HWND, UINT, WPARAM w, LPARAM l) {
      commands.push_back(w);
      EXPECT_EQ(l, 0);
      return 0;
    });
    On(frame, WM_SYSCOMMAND, [this](HWND h, UINT m, WPARAM w, LPARAM l) {
      // SC_KEYMENU only opens the menu and is left out. The low four bits are masked because the
      // system uses them internally.
      if ((w & 0xFFF0) != SC_KEYMENU) menuLog.push_back("SYSCOMMAND " + std::to_string(w));
      return DefWindowProc(h, m, w, l);
    });
    // Uses up the messages of creation and first paint, so that the tests start with an empty
    // queue and log.
    win::RunPending();
    TakeLog();
  }
  // The bar is not destroyed here; tests that take it off the frame destroy it themselves.
  void TearDown() override {
    win::UseProgramResources();
    WinTest::TearDown();
  }
  // Takes capital letters, since a letter's virtual key is the code of its capital. The last flag
  // is Alt.
  void Alt(char letter) { user.PressWith(static_cast<BYTE>(letter), false, false, true); }
  void Keys(const std::string& letters) {
    for (char c : letters) user.Press(static_cast<BYTE>(c));
  }

  HWND frame = 0;
  HMENU bar = 0;
  std::map<WORD, std::string> names{};
  std::vector<std::string> menuLog{};
  std::vector<WPARAM> commands{};
};

TEST_F(MenuTrack, KeysChooseEnabledItemsOnly) {
  struct Case {
    const char* what;
    std::function<void()> keys;
    std::vector<WPARAM> commands;
    size_t beeps;
  };
  // The cases share one window, so each must end with the menu closed. A greyed or disabled item
  // closes it without a command or a beep. A letter that matches nothing beeps, and inside a popup
  // it leaves the menu open.
  const Case cases[] = {
      {"Alt+F O", [this] { Alt('F'); Keys("O"); }, {11}, 0},
      {"Alt+F S: greyed", [this] { Alt('F'); Keys("S"); }, {}, 0},
      {"Alt+F R 2: into the submenu", [this] { Alt('F'); Keys("R2"); }, {22}, 0},
      {"Alt+E U: disabled", [this] { Alt('E'); Keys("U"); }, {}, 0},
      {"Alt+E C", [this] { Alt('E'); Keys("C"); }, {32}, 0},
      {"Alt+H: a command on the bar", [this] { Alt('H'); }, {40}, 0},
      {"Alt+Q: no such mnemonic", [this] { Alt('Q'); }, {}, 1},
      {"Alt+F Z: none in the popup, which stays open", [this] { Alt('F'); Keys("ZX"); }, {19}, 1},
      {"Alt Down Up Enter: wraps to the last item",
       [this] {
         user.Press(VK_MENU);
         for (BYTE k : {VK_DOWN, VK_UP, VK_RETURN}) user.Press(k);
       },
       {19}, 0},
      {"Alt+F Left Enter: wraps to the bar's last item",
       [this] {
         Alt('F');
         for (BYTE k : {VK_LEFT, VK_RETURN}) user.Press(k);
       },
       {40}, 0},
      {"F10 Right Down Down Enter: greyed items are passed over, not skipped",
       [this] {
         // Right goes to Edit, the first Down opens it on the disabled Undo, the second reaches
         // Copy.
         for (BYTE k : {VK_F10, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}) user.Press(k);
       },
       {32}, 0},
      {"Alt+F Down Down Right Enter: separators are skipped, Right opens the submenu",
       [this] {
         // The popup opens at Open; the Downs go to Save and past the separator to Recent, whose
         // first entry is selected as it opens.
         Alt('F');
         for (BYTE k : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}) user.Press(k);
       },
       {21}, 0},
      {"Alt+F Esc Esc O: closed, O goes to the window",
       [this] {
         Alt('F');
         for (BYTE k : {VK_ESCAPE, VK_ESCAPE}) user.Press(k);
         Keys("O");
       },
       {}, 0},
      {"Alt Alt O: the second Alt closes the menu",
       [this] {
         user.Press(VK_MENU);
         user.Press(VK_MENU);
         Keys("O");
       },
       {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    user.ClearRecord();
    c.keys();
    win::RunPending();
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(user.Beeps().size(), c.beeps);
    EXPECT_FALSE(win::InMenuLoop());
    ASSERT_FALSE(menuLog.empty());
    EXPECT_EQ(menuLog.back(), "SELECT 0 ffff 0");  // every loop ends with the closing select
    menuLog.clear();
  }
}

TEST_F(MenuTrack, MnemonicsCompareInTheCaseOfTheCodePage) {
  HMENU german = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 7, "\xD6&ffnen");  // no mnemonic on the first letter
  // The literal is split because b is a hex digit and would be read into the escape.
  AppendMenu(file, MF_STRING, 8, "&\xDC" "ber");
  // The doubled ampersand is a plain character, so the mnemonic is E and not P.
  AppendMenu(file, MF_STRING, 9, "S&&P &Export");
  AppendMenu(german, MF_POPUP, file, "&Datei");
  SetMenu(frame, german);
  DestroyMenu(bar);
  // Small and capital u umlaut both find item 8. A choice ends the loop, so Alt+D opens the menu
  // anew in each round.
  for (WPARAM ch : {WPARAM{0xFC}, WPARAM{0xDC}, WPARAM{'f'}, WPARAM{'e'}}) {
    Alt('D');
    user.Char(ch);
    win::RunPending();
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{8, 8, 7, 9}));
}

TEST_F(MenuTrack, MessagesOfAWalkThroughTheMenu) {
  user.Press(VK_MENU);
  // The three Downs select 11, 12 and Recent; Enter opens Recent, Esc closes it, Right opens it
  // again and Enter takes 21.
  for (BYTE k : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_RIGHT, VK_RETURN}) user.Press(k);
  win::RunPending();
  // The flags are sums: 80 highlighted, 10 popup, 01 greyed, so 0081 is the selected but greyed
  // Save. Going back from Recent to File sends no select of its own.
  const std::vector<std::string> expected = {
      "INITMENU bar",
      "SELECT File 0090 bar",  // the bar item: popup, highlighted
      "POPUP File 0 0",
      "SELECT 11 0080 File",
      "SELECT 12 0081 File",  // greyed, still selectable
      "SELECT Recent 0090 File",
      "POPUP Recent 3 0",
      "SELECT 21 0080 Recent",
      // Esc closes Recent; Right on a popup item opens it again.
      "POPUP Recent 3 0",
      "SELECT 21 0080 Recent",
      "SELECT 0 ffff 0",
  };
  EXPECT_EQ(menuLog, expected);
  EXPECT_EQ(commands, std::vector<WPARAM>{21});
}

TEST_F(MenuTrack, TheMessageFilterSeesEveryMessageOfTheLoop) {
  std::vector<std::pair<int, UINT>> seen;
  bool eatO = true;
  // The lambda holds references to locals, so it must be unhooked before the test returns.
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [&](int code, WPARAM, LPARAM l) -> LRESULT {
        const MSG* m = win::FarPointer<const MSG>(l);
        seen.push_back({code, m->message});
        // A non-zero answer makes the loop drop the message. The character is small because the
        // key comes without Shift.
        return eatO && m->message == WM_CHAR && m->wParam == 'o' ? 1 : 0;
      },
      0, 0);
  ASSERT_NE(hook, 0u);
  Alt('F');
  Keys("OX");
  win::RunPending();
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(commands, std::vector<WPARAM>{19});  // the eaten O chose nothing
  ASSERT_FALSE(seen.empty());
  for (auto [code, message] : seen) EXPECT_EQ(code, MSGF_MENU);
  auto has = [&](UINT m) { return std::count_if(seen.begin(), seen.end(), [m](auto p) { return p.second == m; }); };
  EXPECT_EQ(has(WM_CHAR), 2);  // O and X, both through the hook
}

TEST_F(MenuTrack, ItemsDeletedUnderTheSelectionChooseNothing) {
  HMENU edit = GetSubMenu(bar, 1);
  On(frame, WM_MENUSELECT, [edit](HWND, UINT, WPARAM w, LPARAM) {
    if (w == 33) {  // the owner rebuilds the popup while its last item is selected
      DeleteMenu(edit, 33, MF_BYCOMMAND);
      DeleteMenu(edit, 32, MF_BYCOMMAND);
    }
    return LRESULT{0};
  });
  Alt('E');
  // The second Down reaches 33, whose select message removes it and its neighbour. Enter then acts
  // on a selection that no longer exists, and the last keys close what is still open.
  for (BYTE k : {VK_DOWN, VK_DOWN, VK_RETURN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}) user.Press(k);
  win::RunPending();
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(win::InMenuLoop());
  EXPECT_EQ(GetMenuItemCount(edit), 1);
}

TEST_F(MenuTrack, TheSystemMenuSendsSystemCommands) {
  HMENU sys = GetSystemMenu(frame, FALSE);
  names[sys] = "sys";
  user.PressWith(VK_SPACE, false, false, true);
  Keys("C");
  win::RunPending();
  // 61728 is SC_RESTORE (0xF120) and 61536 is SC_CLOSE (0xF060). In the flags, 2000 marks the
  // system menu. The closing select comes before the command, so the menu has finished when the
  // window is destroyed.
  const std::vector<std::string> expected = {
      "INITMENU sys",
      "POPUP sys 0 1",
      "SELECT 61728 2081 sys",  // Restore, greyed for a normal window
      "SELECT 61536 2080 sys",  // Close
      "SELECT 0 ffff 0",
      "SYSCOMMAND 61536",
  };
  EXPECT_EQ(menuLog, expected);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTrack, WithoutABarALetterBeepsAndSpaceOpensTheSystemMenu) {
  SetMenu(frame, 0);
  Alt('F');
  win::RunPending();
  EXPECT_EQ(user.Beeps().size(), 1u);
  EXPECT_TRUE(menuLog.empty());
  user.PressWith(VK_SPACE, false, false, true);
  // One Esc is enough here, as there is no bar to fall back to.
  user.Press(VK_ESCAPE);
  win::RunPending();
  ASSERT_EQ(menuLog.size(), 4u);
  EXPECT_EQ(menuLog[1].substr(menuLog[1].size() - 4), " 0 1");  // the system menu's popup
  // The handle has no name and prints as four digits, so the last ten characters look like " 2081
  // 1234" and the first five of them are the flags.
  EXPECT_EQ(menuLog[2].substr(menuLog[2].size() - 10, 5), " 2081");  // Restore, greyed
  EXPECT_TRUE(IsWindow(frame));
  DestroyMenu(bar);
}

TEST_F(MenuTrack, TheMouseOpensAndChooses) {
  On(frame, WM_NCLBUTTONDOWN, [](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (w == HTMENU) {
      win::TrackMenuByMouse(h, MAKEPOINT(l));
      return LRESULT{0};
    }
    return DefWindowProc(h, m, w, l);
  });
  std::vector<RECT> barItems = win::MenuBarItemRects(frame);
  ASSERT_EQ(barItems.size(), 3u);
  auto centre = [](RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  // Once the popup is open, the user clicks the item `target` of it (-1: beside every menu).
  int target = 1;
  // Keeps the hook from answering the button release that it injects itself.
  bool clicked = false;
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [&](int, WPARAM, LPARAM l) -> LRESULT {
        const MSG* m = win::FarPointer<const MSG>(l);
        // The release over the bar is seen from inside the loop, when the popup is already open
        // and its rectangles can be asked for.
        if (m->message != WM_LBUTTONUP || clicked) return 0;
        clicked = true;
        std::vector<RECT> items = win::OpenMenuItemRects(1);
        EXPECT_EQ(items.size(), 3u);
        POINT p = target >= 0 && static_cast<size_t>(target) < items.size() ? centre(items[target]) : POINT{5, 470};
        win::InjectMouse(WM_MOUSEMOVE, p);
        win::InjectMouse(WM_LBUTTONDOWN, p);
        win::InjectMouse(WM_LBUTTONUP, p);
        return 0;
      },
      0, 0);
  POINT edit = centre(barItems[1]);
  win::InjectMouse(WM_LBUTTONDOWN, edit);
  win::InjectMouse(WM_LBUTTONUP, edit);
  win::RunPending();
  EXPECT_EQ(commands, std::vector<WPARAM>{32});
  // 8000 marks a selection by mouse; 8088 adds highlighted and checked. Undo gets no select,
  // because a popup opened by mouse starts without a selected item.
  const std::vector<std::string> expected = {
      "INITMENU bar", "SELECT Edit 8090 bar", "POPUP Edit 1 0", "SELECT 32 8088 Edit", "SELECT 0 ffff 0",
  };
  EXPECT_EQ(menuLog, expected);

  // A press beside every menu closes it and chooses nothing.
  commands.clear();
  target = -1;
  clicked = false;
  win::InjectMouse(WM_LBUTTONDOWN, edit);
  win::InjectMouse(WM_LBUTTONUP, edit);
  win::RunPending();
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(win::InMenuLoop());
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MenuTrack, HelpItemsSitAtTheBarsEndAndAGlyphItemIsHitAndReportedAsABitmap) {
  ASSERT_TRUE(win::InsertGlyphMenuItem(bar, 0xFFFF, MF_BYPOSITION | MF_STRING | MF_HELP, 50, "x",
                                       win::ctl::CaptionGlyph::Restore));
  EXPECT_EQ(GetMenuState(bar, 50, MF_BYCOMMAND), MF_BITMAP | MF_HELP);
  char text[4] = {};
  EXPECT_EQ(GetMenuString(bar, 50, text, sizeof text, MF_BYCOMMAND), 1);  // the text stays for readers
  // The bar ends where the client area ends, so the client's right edge in screen coordinates is
  // the value to compare with.
  auto barRight = [this] {
    RECT cr{};
    GetClientRect(frame, &cr);
    POINT p{cr.right, 0};
    ClientToScreen(frame, &p);
    return p.x;
  };
  std::vector<RECT> items = win::MenuBarItemRects(frame);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3].right, barRight());
  EXPECT_EQ(items[3].right - items[3].left, GetSystemMetrics(SM_CXSIZE));  // a caption button's width
  EXPECT_LT(items[2].right, items[3].left);  // "&Help" has no MF_HELP: it stays with File and Edit

  // Every item from the first MF_HELP one on goes to the right end.
  ASSERT_TRUE(ModifyMenu(bar, 2, MF_BYPOSITION | MF_STRING | MF_HELP, 40, "&Help"));
  items = win::MenuBarItemRects(frame);
  EXPECT_EQ(items[2].right, items[3].left);
  EXPECT_EQ(items[3].right, barRight());
  EXPECT_GT(items[2].left, items[1].right);

  // Left from the first bar item wraps to the glyph item, which reports what it is.
  menuLog.clear();
  Alt('F');
  for (BYTE k : {VK_LEFT, VK_RETURN}) user.Press(k);
  win::RunPending();
  EXPECT_EQ(commands, std::vector<WPARAM>{50});
  // 4084 is made of MF_HELP 4000, highlighted 80 and MF_BITMAP 04.
  EXPECT_NE(std::find(menuLog.begin(), menuLog.end(), "SELECT 50 4084 bar"), menuLog.end());

  // A press lands on the button where it is drawn.
  commands.clear();
  POINT centre{(items[3].left + items[3].right) / 2, (items[3].top + items[3].bottom) / 2};
  win::InjectMouse(WM_LBUTTONDOWN, centre);
  win::InjectMouse(WM_LBUTTONUP, centre);
  win::RunPending();
  EXPECT_EQ(commands, std::vector<WPARAM>{50});

  // Too narrow for both groups, the right one follows the left without overlapping it.
  MoveWindow(frame, 20, 20, 140, 200, TRUE);
  items = win::MenuBarItemRects(frame);
  for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i].left, items[i - 1].right) << i;
}

TEST_F(MenuTrack, TheScriptedUserChoosesByTexts) {
  struct Case {
    std::vector<std::string> path;
    bool found;
    std::vector<WPARAM> commands;
  };
  // Texts are given without ampersands and key names. A path fails when a text is absent or when
  // it goes on below an item that is no popup, such as Copy.
  const Case cases[] = {
      {{"File", "Open..."}, true, {11}},
      {{"File", "Recent", "2 second.txt"}, true, {22}},
      {{"Edit", "Column two"}, true, {33}},
      {{"Help"}, true, {40}},
      {{"File", "Save"}, true, {}},  // greyed: the menu closes, nothing happens
      {{"File", "Print"}, false, {}},
      {{"Edit", "Copy", "More"}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.back());
    commands.clear();
    // The answer says whether the path was found, not whether a command followed; commands is
    // compared only after RunPending.
    EXPECT_EQ(win::ScriptMenuChoice(frame, c.path), c.found);
    win::RunPending();
    EXPECT_EQ(commands, c.commands);
  }
}

// The bar and an open popup as they are drawn, written to a PNG file.
TEST_F(MenuTrack, TheOpenMenuIsDrawn) {
  present::HeadlessPresenter screen{640, 480};
  present::SetActive(&screen);
  win::SetScreenComposition(true);
  // SetUp drew the frame before this screen was active, so the client area and then the border
  // with its bar are made to draw again.
  InvalidateRect(frame, nullptr, TRUE);
  SetWindowPos(frame, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  win::RunPending();  // the frame drawn, its bar with it

  std::vector<RECT> popupItems;
  const std::string file = ::testing::TempDir() + "menus_open_edit.png";
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [&](int, WPARAM, LPARAM l) -> LRESULT {
        const MSG* m = win::FarPointer<const MSG>(l);
        // The hook sees Esc before the loop acts on it, so the menu is still open. The second Esc
        // is passed over, because popupItems is filled by then.
        if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE && popupItems.empty()) {
          popupItems = win::OpenMenuItemRects(1);
          EXPECT_TRUE(screen.WritePng(file));
        }
        return 0;
      },
      0, 0);
  Alt('E');
  user.Press(VK_DOWN);  // Copy, checked
  user.Press(VK_ESCAPE);
  user.Press(VK_ESCAPE);
  win::RunPending();
  UnhookWindowsHookEx(hook);
  auto image = render::ReadPng(file);
  // Removed before the asserts, which would otherwise leave the file behind on failure; an
  // environment variable keeps it for viewing.
  if (!getenv("CORVANE_KEEP_PNG")) std::remove(file.c_str());
  ASSERT_TRUE(image);
  ASSERT_EQ(popupItems.size(), 3u);
  std::vector<RECT> barItems = win::MenuBarItemRects(frame);
  auto count = [&](RECT r, uint32_t rgb) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += image->Pixel(x, y) == rgb;
    return n;
  };
  const uint32_t navy = 0x000080, white = 0xFFFFFF, black = 0, grey = 0x808080;
  // The open bar item and the selected popup item are highlighted, with white text on them.
  EXPECT_GT(count(barItems[1], navy), 0);
  EXPECT_GT(count(barItems[1], white), 0);
  EXPECT_EQ(count(barItems[0], navy), 0);
  EXPECT_GT(count(barItems[0], black), 0);
  EXPECT_GT(count(popupItems[1], navy), count(popupItems[1], white));
  // Undo is disabled but not greyed: black text on white. Column two sits right of the others.
  EXPECT_GT(count(popupItems[0], black), 0);
  EXPECT_EQ(count(popupItems[0], grey), 0);
  EXPECT_GE(popupItems[2].left, popupItems[1].right);
  // Closed again, the bar shows no highlight, and a redrawn frame shows its bar.
  auto onScreen = [&](RECT r, uint32_t rgb) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += screen.Screen().Pixel(x, y) == rgb;
    return n;
  };
  // Read from the live screen, not from the saved picture, which still shows the menu open.
  EXPECT_EQ(onScreen(barItems[1], navy), 0);
  SetWindowPos(frame, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  win::RunPending();
  EXPECT_GT(onScreen(barItems[0], black), 0);
  EXPECT_GT(onScreen(barItems[2], black), 0);
  win::SetScreenComposition(false);
  // The presenter is a local, so it must stop being the active one before the test returns.
  present::SetActive(nullptr);
}

}  // namespace
