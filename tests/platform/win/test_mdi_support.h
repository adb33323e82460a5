// A frame with an MDI client and document children that log what they
// receive, and a message pump that offers keys to the MDI system keys first.
#pragma once

#include <string>
#include <vector>

#include "platform/win/farptr.h"
#include "platform/win/gdi.h"
#include "platform/win/mdi.h"
#include "platform/win/menu_user.h"
#include "win_test_support.h"

namespace mditest {

// Sets up a frame with a menu bar, an MDI client and a document class, and gives tests short calls
// to open children, press keys and read the results. Creating the frame runs its WM_CREATE, which
// makes the client from windowMenu, so SetUp registers the classes and builds the menus before it.
// Both window procedures log into the fixture's vectors and mostly hand on to the MDI default
// procedures; the tests read those logs. Keys go through Pump, where the MDI system keys get the
// first look.
inline constexpr UINT kFirstChild = 100;
// Outside the 100 to 119 range that WindowList takes for children, so these commands never appear
// as list entries.
inline constexpr UINT kTileCommand = 24336;
inline constexpr UINT kCascadeCommand = 24337;

class MdiTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    WNDCLASS frameClass;
    frameClass.lpszClassName = "TestFrame";
    frameClass.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_CREATE) {
        CLIENTCREATESTRUCT ccs;
        ccs.hWindowMenu = windowMenu;
        ccs.idFirstChild = kFirstChild;
        RECT r{};
        GetClientRect(h, &r);
        client = CreateWindow(win::kMdiClientClass, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                              r.bottom, h, 0, 0, &ccs);
        // Returning -1 makes the frame's creation fail, so the check on frame after CreateWindow
        // stops the setup.
        return client != 0 ? 0 : -1;
      }
      // Logged before the branches below, so tile and cascade commands are recorded although they
      // return early.
      if (m == WM_COMMAND) frameCommands.push_back(w);
      if (m == WM_COMMAND && w == kTileCommand) return SendMessage(client, WM_MDITILE, 0, 0);
      if (m == WM_COMMAND && w == kCascadeCommand) return SendMessage(client, WM_MDICASCADE, 0, 0);
      return DefFrameProc(h, client, m, w, l);
    };
    ASSERT_NE(RegisterClass(&frameClass), 0);
    WNDCLASS docClass;
    docClass.lpszClassName = "TestDoc";
    docClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    docClass.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_CREATE) {
        const CREATESTRUCT* cs = win::FarPointer<const CREATESTRUCT>(l);
        const auto* mcs = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        createParams.push_back(mcs ? mcs->lParam : -1);
      }
      if (m == WM_NCACTIVATE) activations.push_back(Title(h) + (w ? " caption on" : " caption off"));
      if (m == WM_SETFOCUS) activations.push_back(Title(h) + " focus");
      if (m == WM_KILLFOCUS) activations.push_back(Title(h) + " focus lost");
      // The low word holds the child coming in, the high word the one going out; wParam tells
      // whether this child is the one gaining. Activating A over B logs "B off +A -B" in B.
      if (m == WM_MDIACTIVATE)
        activations.push_back(Title(h) + (w ? " on" : " off") + " +" + Title(LOWORD(static_cast<DWORD>(l))) + " -" +
                              Title(HIWORD(static_cast<DWORD>(l))));
      return DefMDIChildProc(h, m, w, l);
    };
    ASSERT_NE(RegisterClass(&docClass), 0);

    menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Open");
    AppendMenu(menu, MF_POPUP, file, "&File");
    windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, kTileCommand, "&Tile");
    AppendMenu(windowMenu, MF_STRING, kCascadeCommand, "&Cascade");
    AppendMenu(menu, MF_POPUP, windowMenu, "&Window");
    frame = CreateWindow("TestFrame", "Corvane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, menu, 0, nullptr);
    ASSERT_NE(frame, 0);
    ASSERT_NE(client, 0);
  }

  HWND Open(const std::string& title, LONG style = 0, LPARAM param = 0) {
    MDICREATESTRUCT m;
    m.szClass = "TestDoc";
    m.szTitle = title.c_str();
    m.style = style;
    m.lParam = param;
    win::PointerLoan loan(&m);
    return static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, loan.Token()));
  }

  HWND Active() const { return LOWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))); }
  bool ActiveMaximized() const { return HIWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) != 0; }

  static std::string Title(HWND h) {
    // Handle 0 gets a visible name, so a log entry shows when no child came or went.
    if (h == 0) return "0";
    char text[64] = {};
    GetWindowText(h, text, sizeof text);
    return text;
  }

  // The window list as "id text" lines, a '*' on the checked one.
  std::vector<std::string> WindowList() const {
    std::vector<std::string> out;
    // The id range is wider than the nine entries expected, so a list that ran on to a tenth would
    // show up here. Tile and Cascade are filtered out by id.
    for (const win::MenuItemView& it : win::ReadMenu(windowMenu))
      if (it.id >= kFirstChild && it.id < kFirstChild + 20)
        out.push_back(std::to_string(it.id) + " " + it.text + (it.checked ? " *" : ""));
    return out;
  }

  // The program's loop: MDI system keys first, then translation and dispatch.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      // A key the MDI layer consumed must not also be dispatched, or the child would get it as
      // well.
      if (TranslateMDISysAccel(client, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  void Keys(BYTE vk, bool shift, bool ctrl, bool alt = false) {
    user.PressWith(vk, shift, ctrl, alt);
    Pump();
  }

  HWND frame = 0;
  HWND client = 0;
  HMENU menu = 0;
  HMENU windowMenu = 0;
  std::vector<std::string> activations{};
  std::vector<LPARAM> createParams{};
  std::vector<WPARAM> frameCommands{};
};

}  // namespace mditest
