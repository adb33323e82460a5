// MDI frames, clients and children: activation, maximising into the frame,
// the window list, the system keys and the default processing.
#include "test_mdi_support.h"

using mditest::kFirstChild;
using mditest::MdiTest;

namespace {

using Lines = std::vector<std::string>;

// Drives the MDI client with window messages, simulated keys and clicks, and checks the result
// from outside: active child, focus, frame title, menu bar and window list. Tests on the MdiTest
// fixture open children through WM_MDICREATE and follow how one change spreads to these. A child
// normally opens in front, so the expected successors depend on the order of the Open calls and
// later steps, which cannot be moved freely. The MdiArrange tests need no windows and check the
// layout functions alone; the tile and cascade test compares real placements with those functions.
std::string BarText(HMENU bar, int position) {
  char text[32] = {};
  GetMenuString(bar, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Z-order runs Three, Two, One after the opens, and Ctrl+F6 sends the active child to the bottom:
// Two, One, Three. Closing Two therefore brings up One, and Ctrl+Shift+F6 fetches Three from the
// bottom. The later expectations rest on this chain.
TEST_F(MdiTest, ThreeChildrenMaximisedSwitchedAndClosedFromTheKeyboard) {
  HWND one = Open("One"), two = Open("Two"), three = Open("Three");
  ASSERT_NE(one, 0);
  ASSERT_NE(three, 0);
  EXPECT_EQ(Active(), three);
  EXPECT_EQ(GetFocus(), three);
  EXPECT_EQ(WindowList(), (Lines{"100 &1 One", "101 &2 Two", "102 &3 Three *"}));
  EXPECT_EQ(GetDlgCtrlID(two), 101);

  SendMessage(client, WM_MDIMAXIMIZE, three, 0);
  EXPECT_TRUE(ActiveMaximized());
  EXPECT_EQ(Title(frame), "Corvane - [Three]");
  ASSERT_EQ(GetMenuItemCount(menu), 4);  // system box, File, Window, restore
  EXPECT_EQ(GetSubMenu(menu, 0), GetSystemMenu(three, FALSE));
  EXPECT_EQ(GetMenuItemID(menu, 3), SC_RESTORE);
  RECT area{}, inside{};
  GetClientRect(client, &area);
  GetClientRect(three, &inside);
  // Client areas are compared, not window rectangles: the child's usable area matches the client's
  // exactly, so its caption and borders take no room there.
  EXPECT_EQ(inside.right, area.right);
  EXPECT_EQ(inside.bottom, area.bottom);

  Keys(VK_F6, false, true);  // the next in z-order takes over, still maximised
  EXPECT_EQ(Active(), two);
  EXPECT_TRUE(IsZoomed(two));
  EXPECT_FALSE(IsZoomed(three));
  EXPECT_EQ(Title(frame), "Corvane - [Two]");
  EXPECT_EQ(GetSubMenu(menu, 0), GetSystemMenu(two, FALSE));
  EXPECT_EQ(WindowList(), (Lines{"100 &1 One", "101 &2 Two *", "102 &3 Three"}));

  Keys(VK_F4, false, true);  // closes Two; One is next in z-order
  EXPECT_FALSE(IsWindow(two));
  EXPECT_EQ(Active(), one);
  EXPECT_TRUE(IsZoomed(one));
  EXPECT_EQ(Title(frame), "Corvane - [One]");
  EXPECT_EQ(WindowList(), (Lines{"100 &1 One *", "101 &2 Three"}));
  // Child ids stay dense: closing 101 moves Three from 102 down to 101, so a child's control id
  // keeps matching its command id in the window list.
  EXPECT_EQ(GetDlgCtrlID(three), 101);

  Keys(VK_F6, true, true);  // back: the bottom window
  EXPECT_EQ(Active(), three);
  EXPECT_EQ(GetFocus(), three);

  SendMessage(client, WM_MDIRESTORE, three, 0);
  EXPECT_FALSE(ActiveMaximized());
  EXPECT_EQ(Title(frame), "Corvane");
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(BarText(menu, 0), "&File");

  Keys(VK_F4, false, true);
  Keys(VK_F4, false, true);
  EXPECT_EQ(Active(), 0);
  EXPECT_TRUE(WindowList().empty());
  EXPECT_EQ(GetMenuItemCount(windowMenu), 2);  // the separator went with the list
  Keys(VK_F4, false, true);  // nothing left to close
  EXPECT_TRUE(IsWindow(frame));
}

TEST_F(MdiTest, ActivationTellsBothChildrenWhoCameAndWhoWent) {
  HWND a = Open("A"), b = Open("B");
  activations.clear();
  SendMessage(client, WM_MDIACTIVATE, a, 0);
  // The leaving child hears first, caption then WM_MDIACTIVATE, then the arriving one in the same
  // order, and the focus moves last. In an entry, + names the child coming in and - the one going
  // out.
  EXPECT_EQ(activations, (Lines{"B caption off", "B off +A -B", "A caption on", "A on +A -B", "B focus lost", "A focus"}));
  activations.clear();
  SendMessage(client, WM_MDIACTIVATE, a, 0);  // already active: nothing
  SendMessage(client, WM_MDIACTIVATE, frame, 0);  // no child of this client
  EXPECT_TRUE(activations.empty());
  EXPECT_EQ(Active(), a);
  // Focus moved into a child by other means activates it too.
  SetFocus(b);
  EXPECT_EQ(Active(), b);
  // Here the focus change is the cause, so its two entries come before the caption and activation
  // messages instead of after them.
  EXPECT_EQ(activations,
            (Lines{"A focus lost", "B focus", "A caption off", "A off +B -A", "B caption on", "B on +B -A"}));
}

TEST_F(MdiTest, MessagesNamingNoChildOfTheClientChangeNothing) {
  HWND keep = Open("Keep");
  HWND gone = Open("Gone");
  SendMessage(client, WM_MDIDESTROY, gone, 0);
  HWND stranger = Make("stranger", WS_CHILD | WS_VISIBLE, frame);
  // Five handles that name no child: null, one already destroyed, a child of the frame itself, the
  // frame and the client. Each gets four messages, and the handle is printed on failure to tell
  // which one had an effect.
  for (HWND h : {HWND{0}, gone, stranger, frame, client}) {
    for (UINT m : {WM_MDIACTIVATE, WM_MDIMAXIMIZE, WM_MDIRESTORE, WM_MDIDESTROY}) SendMessage(client, m, h, 0);
    EXPECT_EQ(Active(), keep) << h;
    EXPECT_FALSE(ActiveMaximized()) << h;
    EXPECT_TRUE(IsWindow(stranger));
  }
  EXPECT_EQ(WindowList(), (Lines{"100 &1 Keep *"}));
  EXPECT_EQ(Title(frame), "Corvane");
}

TEST_F(MdiTest, NextAndPreviousChildFromF6AndTab) {
  HWND a = Open("A"), b = Open("B"), c = Open("C");
  // Worked z-order, front first: C B A, then B A C, then A C B after two steps forward; stepping
  // back gives B A C and C B A. The round ends in the starting order, so the Tab pass can expect
  // the same children as the F6 pass.
  for (BYTE key : {VK_F6, VK_TAB}) {
    Keys(key, false, true);
    EXPECT_EQ(Active(), b) << int{key};
    Keys(key, false, true);
    EXPECT_EQ(Active(), a) << int{key};
    Keys(key, true, true);  // back: the bottom one, C went down first
    EXPECT_EQ(Active(), b) << int{key};
    Keys(key, true, true);
    EXPECT_EQ(Active(), c) << int{key};
  }
}

TEST_F(MdiTest, ChildrenComeWithTheirCreationRecordAndAskedState) {
  HWND plain = Open("Plain", 0, 7);
  HWND iconic = Open("Icon", WS_MINIMIZE, 8);
  EXPECT_EQ(createParams, (std::vector<LPARAM>{7, 8}));
  EXPECT_TRUE(IsIconic(iconic));
  EXPECT_EQ(Active(), plain);  // a minimised newcomer does not take over
  HWND big = Open("Big", WS_MAXIMIZE);
  EXPECT_EQ(Active(), big);
  EXPECT_TRUE(ActiveMaximized());
  // Opened without any style: the maximised state comes from Big, the active child, which gives it
  // up.
  HWND next = Open("Next");  // joins maximised, as the one before was
  EXPECT_TRUE(IsZoomed(next));
  EXPECT_FALSE(IsZoomed(big));
  EXPECT_EQ(Title(frame), "Corvane - [Next]");
  EXPECT_EQ(GetParent(next), client);
  EXPECT_TRUE(GetWindowLong(next, GWL_STYLE) & WS_CHILD);
  MDICREATESTRUCT unknown;
  unknown.szClass = "NoSuchClass";
  win::PointerLoan loan(&unknown);
  EXPECT_EQ(SendMessage(client, WM_MDICREATE, 0, loan.Token()), 0);
  EXPECT_EQ(SendMessage(client, WM_MDICREATE, 0, 0), 0);  // no record
  EXPECT_EQ(WindowList().size(), 4u);
  EXPECT_EQ(Active(), next);
}

TEST_F(MdiTest, WindowListFollowsTitlesStopsAtNineAndChoosesAChild) {
  std::vector<HWND> kids;
  // kids[i] holds "Doc i+1" and, while it has a place in the list, answers to id 100 + i, so
  // kids[1] is command 101. Eleven children are two more than the list shows.
  for (int i = 1; i <= 11; ++i) kids.push_back(Open("Doc " + std::to_string(i)));
  Lines list = WindowList();
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front(), "100 &1 Doc 1");
  EXPECT_EQ(list.back(), "108 &9 Doc 9");
  SetWindowText(kids[1], "Renamed");
  EXPECT_EQ(WindowList()[1], "101 &2 Renamed");

  SendMessage(client, WM_MDIMAXIMIZE, kids[10], 0);
  SendMessage(frame, WM_COMMAND, kFirstChild + 1, 0);  // the list item of the second child
  EXPECT_EQ(Active(), kids[1]);
  EXPECT_EQ(Title(frame), "Corvane - [Renamed]");
  SetWindowText(kids[1], "Again");
  EXPECT_EQ(Title(frame), "Corvane - [Again]");

  ShowWindow(kids[3], SW_MINIMIZE);
  SendMessage(frame, WM_COMMAND, kFirstChild + 3, 0);  // an icon chosen from the list opens
  EXPECT_EQ(Active(), kids[3]);
  EXPECT_FALSE(IsIconic(kids[3]));

  DestroyWindow(kids[0]);  // gone without WM_MDIDESTROY: the list still follows
  EXPECT_EQ(WindowList().front(), "100 &1 Again");
  // kids[1] was active before the list command opened kids[3], so it lies next in z-order.
  DestroyWindow(kids[3]);  // the active one: the next in z-order takes over
  EXPECT_EQ(Active(), kids[1]);
  EXPECT_EQ(WindowList()[0], "100 &1 Again *");
}

TEST_F(MdiTest, FrameTitleKeepsItsOwnPartWhileAChildIsMaximised) {
  HWND doc = Open("report.txt");
  SendMessage(doc, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(Title(frame), "Corvane - [report.txt]");
  // The new text replaces just the frame's own part and the child's name is put back behind it.
  // The restore below must then show the new text, not the title held when the child was
  // maximised.
  SetWindowText(frame, "Corvane (2)");
  EXPECT_EQ(Title(frame), "Corvane (2) - [report.txt]");
  SendMessage(frame, WM_COMMAND, SC_RESTORE, 0);  // the restore button in the bar
  EXPECT_FALSE(IsZoomed(doc));
  EXPECT_EQ(Title(frame), "Corvane (2)");
  SendMessage(doc, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SendMessage(doc, WM_SYSCOMMAND, SC_MINIMIZE, 0);  // minimising also gives the frame back
  EXPECT_EQ(Title(frame), "Corvane (2)");
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
  SendMessage(client, WM_MDIDESTROY, doc, 0);  // the last child closed while maximised
  EXPECT_EQ(Title(frame), "Corvane (2)");
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(Active(), 0);
}

TEST_F(MdiTest, SetMenuMovesTheListAndTheButtons) {
  HWND doc = Open("Doc");
  SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
  HMENU other = CreateMenu();
  HMENU otherWindows = CreatePopupMenu();
  AppendMenu(other, MF_POPUP, otherWindows, "&Windows");
  LRESULT old = SendMessage(client, WM_MDISETMENU, FALSE, MAKELONG(other, otherWindows));
  EXPECT_EQ(static_cast<HMENU>(old), menu);
  EXPECT_EQ(GetMenu(frame), other);
  EXPECT_EQ(GetMenuItemCount(menu), 2);  // the old bar lost the buttons
  EXPECT_TRUE(WindowList().empty());     // and the old window menu its list
  ASSERT_EQ(GetMenuItemCount(other), 3);
  EXPECT_EQ(GetSubMenu(other, 0), GetSystemMenu(doc, FALSE));
  // An empty window menu gets the list without a separator.
  Lines items;
  for (const auto& it : win::ReadMenu(otherWindows)) items.push_back(it.text);
  EXPECT_EQ(items, (Lines{"&1 Doc"}));
  // Puts the first bar back before the other is destroyed, so the frame does not keep a handle to
  // a dead menu.
  SetMenu(frame, menu);
  DestroyMenu(other);
}

TEST_F(MdiTest, FrameSizesTheClientAndGivesItTheFocus) {
  MoveWindow(frame, 0, 0, 500, 300, TRUE);
  RECT fc{}, cc{};
  GetClientRect(frame, &fc);
  GetClientRect(client, &cc);
  EXPECT_EQ(cc.right, fc.right);
  EXPECT_EQ(cc.bottom, fc.bottom);
  HWND doc = Open("Doc");
  SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
  MoveWindow(frame, 0, 0, 640, 420, TRUE);  // the maximised child keeps filling the client
  RECT dc{};
  GetClientRect(client, &cc);
  GetClientRect(doc, &dc);
  EXPECT_EQ(dc.right, cc.right);
  EXPECT_EQ(dc.bottom, cc.bottom);
  SetFocus(frame);
  EXPECT_EQ(GetFocus(), doc);
}

// Tiles fill the area without gaps; columns go across, rows for horizontal.
TEST(MdiArrange, TileRectangles) {
  struct Case {
    int count;
    bool horizontal;
    std::vector<RECT> want;
  };
  const RECT area{0, 0, 600, 400};
  // Edges are truncated and the last cell takes the remainder: 400 over three gives 133, 266 and
  // 400, so heights 133, 133 and 134. Five windows make two columns, with the odd one in the last:
  // two of 200 on the left, three on the right. For four, the flag changes only the order, down
  // the columns or across the rows.
  const Case cases[] = {
      {0, false, {}},
      {1, false, {{0, 0, 600, 400}}},
      {2, false, {{0, 0, 600, 200}, {0, 200, 600, 400}}},
      {3, false, {{0, 0, 600, 133}, {0, 133, 600, 266}, {0, 266, 600, 400}}},
      {4, false, {{0, 0, 300, 200}, {0, 200, 300, 400}, {300, 0, 600, 200}, {300, 200, 600, 400}}},
      {5, false, {{0, 0, 300, 200}, {0, 200, 300, 400}, {300, 0, 600, 133}, {300, 133, 600, 266}, {300, 266, 600, 400}}},
      {2, true, {{0, 0, 300, 400}, {300, 0, 600, 400}}},
      {4, true, {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 300, 400}, {300, 200, 600, 400}}},
  };
  for (const Case& c : cases) {
    std::vector<RECT> got = win::TileRects(area, c.count, c.horizontal);
    ASSERT_EQ(got.size(), c.want.size()) << c.count;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(got[i] == c.want[i]) << c.count << (c.horizontal ? " h #" : " v #") << i << ": " << got[i].left
                                       << "," << got[i].top << "," << got[i].right << "," << got[i].bottom;
  }
}

TEST(MdiArrange, CascadeStepsByACaptionAndWrapsBeforeLeavingTheArea) {
  const RECT area{0, 0, 600, 400};
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // With three windows the last starts at 2 * step, so the height 400 - 2 * step makes it end
  // exactly at 400. All three share that height.
  std::vector<RECT> three = win::CascadeRects(area, 3);
  ASSERT_EQ(three.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(three[static_cast<size_t>(i)].left, i * step);
    EXPECT_EQ(three[static_cast<size_t>(i)].top, i * step);
    EXPECT_EQ(three[static_cast<size_t>(i)].bottom - three[static_cast<size_t>(i)].top, 400 - 2 * step);
  }
  EXPECT_EQ(three[2].bottom, 400);  // the front one reaches the bottom right
  EXPECT_EQ(three[2].right, 600);
  // Forty windows need 39 offsets; from a step of 11 pixels up that is at least 429, past the
  // height of 400, so the offsets have to start over.
  for (const RECT& r : win::CascadeRects(area, 40)) {
    EXPECT_LE(r.bottom, 400);
    EXPECT_LE(r.right, 600);
  }
}

TEST_F(MdiTest, TileAndCascadeCommandsPlaceTheChildren) {
  HWND a = Open("A"), b = Open("B"), c = Open("C");
  HWND icon = Open("D", WS_MINIMIZE);
  SendMessage(client, WM_MDIMAXIMIZE, c, 0);
  SendMessage(frame, WM_COMMAND, mditest::kTileCommand, 0);
  EXPECT_FALSE(IsZoomed(c));
  EXPECT_EQ(Title(frame), "Corvane");
  RECT area{};
  GetClientRect(client, &area);
  area.bottom -= GetSystemMetrics(SM_CYICON) + 2 * GetSystemMetrics(SM_CYBORDER);  // the icon row stays free
  std::vector<RECT> want = win::TileRects(area, 3, false);
  // Window rectangles are in screen coordinates while the layout functions work in the client's,
  // so the corner is converted and the size carried over.
  auto placed = [this](HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    POINT p{r.left, r.top};
    ScreenToClient(client, &p);
    return RECT{p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
  };
  EXPECT_TRUE(placed(c) == want[0]);  // z-order: the active one first
  EXPECT_TRUE(placed(b) == want[1]);
  EXPECT_TRUE(placed(a) == want[2]);
  EXPECT_TRUE(IsIconic(icon));

  SendMessage(frame, WM_COMMAND, mditest::kCascadeCommand, 0);
  std::vector<RECT> steps = win::CascadeRects(area, 3);
  // Cascading fills from back to front, the reverse of tiling: A gets the first step and C the
  // last.
  EXPECT_TRUE(placed(a) == steps[0]);
  EXPECT_TRUE(placed(c) == steps[2]);  // the active one in front, at the deepest step
  EXPECT_EQ(GetWindow(client, GW_CHILD), c);
  EXPECT_EQ(Active(), c);

  ShowWindow(a, SW_MINIMIZE);  // a new icon takes a free place
  RECT ra = placed(a), rd = placed(icon);
  // Fetches the full client area again, since area was shortened by the icon row above and icons
  // sit on the real bottom edge.
  GetClientRect(client, &area);
  EXPECT_EQ(ra.bottom, area.bottom);
  EXPECT_EQ(rd.bottom, area.bottom);
  EXPECT_NE(ra.left, rd.left);
  MoveWindow(icon, 300, 40, 34, 34, TRUE);
  SendMessage(client, WM_MDIICONARRANGE, 0, 0);  // icons back in a row, in creation order
  std::vector<POINT> row = win::IconPositions(area, 2);
  EXPECT_EQ(placed(a).left, row[0].x);
  EXPECT_EQ(placed(icon).left, row[1].x);
  EXPECT_EQ(placed(icon).top, row[1].y);
}

TEST_F(MdiTest, AltMinusOpensTheChildsSystemMenuWhereverItIs) {
  for (bool maximised : {false, true}) {
    HWND keep = Open("Keep");
    HWND doc = Open("Doc");
    if (maximised) SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
    user.PressWith(VK_OEM_MINUS, false, false, true);
    user.Type("r");  // Restore: only a maximised child has it
    Pump();
    // Holds in both passes for different reasons: in the first the child was never maximised, in
    // the second R restored it.
    EXPECT_FALSE(IsZoomed(doc));
    EXPECT_TRUE(IsWindow(doc));
    if (maximised) SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
    user.PressWith(VK_OEM_MINUS, false, false, true);
    user.Type("c");  // Close
    Pump();
    EXPECT_FALSE(IsWindow(doc)) << maximised;
    EXPECT_EQ(Active(), keep) << maximised;
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(user.Beeps().empty());
    SendMessage(client, WM_MDIDESTROY, keep, 0);
  }
}

TEST_F(MdiTest, AClickActivatesAChild) {
  HWND back = Open("Back"), front = Open("Front");
  // Placed side by side, from 0 to 200 and from 250 to 450, so the click on Back cannot land on
  // Front.
  MoveWindow(back, 0, 0, 200, 150, TRUE);
  MoveWindow(front, 250, 0, 200, 150, TRUE);
  user.Click(back, 20, 20);
  Pump();
  EXPECT_EQ(Active(), back);
  EXPECT_EQ(GetFocus(), back);
  EXPECT_EQ(GetWindow(client, GW_CHILD), back);
  EXPECT_EQ(WindowList(), (Lines{"100 &1 Back *", "101 &2 Front"}));
  BringWindowToTop(front);  // bringing a child to the top activates it
  EXPECT_EQ(Active(), front);
  EXPECT_EQ(GetFocus(), front);
  MoveWindow(back, 10, 10, 200, 150, TRUE);  // moving does not
  EXPECT_EQ(Active(), front);
}

TEST_F(MdiTest, MenuKeysInAChildOpenTheFramesMenuBar) {
  Open("Doc");
  // Alt+F is pressed while Doc has the focus; F and O are the marked letters of File and Open, and
  // Open's id 1 must arrive at the frame.
  user.PressWith('F', false, false, true);
  user.Type("o");  // File, Open
  Pump();
  EXPECT_EQ(frameCommands, (std::vector<WPARAM>{1}));
  EXPECT_TRUE(user.Beeps().empty());
}

TEST_F(MdiTest, SystemKeysOnlyForTheFrameAndItsChildren) {
  HWND doc = Open("Doc");
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F4;
  msg.hwnd = doc;
  EXPECT_FALSE(TranslateMDISysAccel(client, &msg));  // Ctrl is not down
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetFocus(other);
  Keys(VK_F4, false, true);  // Ctrl+F4 in another top-level window
  EXPECT_TRUE(IsWindow(doc));
  EXPECT_FALSE(TranslateMDISysAccel(frame, &msg));  // not a client
  EXPECT_FALSE(TranslateMDISysAccel(client, nullptr));
  EnableWindow(doc, FALSE);
  // Takes the focus back from the other window; otherwise the key would go there and prove nothing
  // about the disabled child.
  SetFocus(frame);
  Keys(VK_F4, false, true);  // a disabled child is not closed
  EXPECT_TRUE(IsWindow(doc));
}

TEST_F(MdiTest, DestroyingTheFrameTakesItsChildrenAndLeavesNoStaleState) {
  HWND doc = Open("Doc");
  // Maximised first so that the frame's bar holds the child's system menu at the moment the frame
  // is destroyed.
  SendMessage(client, WM_MDIMAXIMIZE, doc, 0);
  HMENU sys = GetSystemMenu(doc, FALSE);
  ASSERT_TRUE(IsMenu(sys));
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(doc));
  EXPECT_FALSE(IsWindow(client));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(SendMessage(client, WM_MDIGETACTIVE, 0, 0), 0);
}

TEST_F(MdiTest, PlacingAChildWithoutNoActivateMakesItTheActiveOne) {
  HWND a = Open("A");
  HWND b = Open("B");
  ASSERT_EQ(Active(), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Active(), b);  // told not to
  activations.clear();
  // A is already on top from the call above, so the activation comes from leaving out
  // SWP_NOACTIVATE, not from a change of z-order.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(activations, (std::vector<std::string>{"B caption off", "B off +A -B", "A caption on", "A on +A -B",
                                                   "B focus lost", "A focus"}));
  SetWindowPos(a, 0, 10, 10, 200, 100, SWP_NOZORDER);  // already active: nothing more
  EXPECT_EQ(Active(), a);
}

}  // namespace
