// The MDI frame and client: document windows made in the client, the MDI
// system keys through the application's step, window commands, closing.
#include "owl_test_support.h"
#include "platform/owl/mdi.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"

using owltest::Log;
using owltest::OwlTest;

namespace {

using owltest::kInstance;

class Document : public TWindow {
 public:
  Document(TWindowsObject* parent, const std::string& title, Log& log) : TWindow(parent, title.c_str()), log_(log) {}
  // Logs the title on deletion, so the log shows which documents went and in what order. The log
  // must outlive the document.
  ~Document() override { log_.push_back("~" + Title); }
  BOOL CanClose() override { return refuse ? FALSE : TRUE; }
  bool refuse = false;

 private:
  Log& log_;
};

class Frame : public TMDIFrame {
 public:
  Frame(Log& log) : TMDIFrame("Frame", ResourceId(0)), log_(log) {
    Attr.Style |= WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 600;
    Attr.H = 400;
  }
  // The counter is raised before use, so titles start at "doc1". The parent passed is the frame,
  // although the window itself ends up inside the client.
  TWindowsObject* CreateChild() override {
    return GetApplication()->MakeWindow(new Document(this, "doc" + std::to_string(++made_), log_));
  }

 private:
  Log& log_;
  int made_ = 0;
};

class Mdi : public OwlTest {
 protected:
  // The frame's window has to exist before documents are made, because its client window is what
  // holds them. Three documents are then open at the start of each test.
  void SetUp() override {
    OwlTest::SetUp();
    app = std::make_unique<TApplication>("Test", kInstance, 0, "", SW_SHOW);
    frame = new Frame(log);
    ASSERT_EQ(app->MakeWindow(frame), frame);
    app->MainWindow = frame;
    ASSERT_NE(frame->ClientWnd, nullptr);
    ASSERT_TRUE(IsWindow(frame->ClientWnd->HWindow));
    for (int i = 0; i < 3; ++i) docs.push_back(static_cast<Document*>(frame->CreateChild()));
  }
  // Empties the message queue the way the application's loop would. ProcessAppMsg sees each
  // message first, and the MDI system keys are handled in that step, so a loop that only
  // dispatched would miss them.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (app->ProcessAppMsg(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  std::string ActiveTitle() {
    TWindowsObject* active = frame->ClientWnd->GetActiveChild();
    return active ? active->Title : "none";
  }
  std::unique_ptr<TApplication> app{};
  Frame* frame = nullptr;
  std::vector<Document*> docs{};
};

TEST_F(Mdi, DocumentsLiveInTheClientAndTheSystemKeysReachThem) {
  for (Document* d : docs) {
    ASSERT_NE(d, nullptr);
    // The window's parent is the client, while the object's parent is the frame; the two trees
    // differ on purpose in these checks.
    EXPECT_EQ(GetParent(d->HWindow), frame->ClientWnd->HWindow);
    EXPECT_TRUE(d->IsFlagSet(WB_MDICHILD));
    EXPECT_EQ(d->Parent, frame);
  }
  EXPECT_EQ(ActiveTitle(), "doc3");
  win::ScriptedUser user;
  user.PressWith(VK_F6, false, true, false);  // Ctrl+F6: the next document
  Pump();
  EXPECT_NE(ActiveTitle(), "doc3");
  // The title is copied because Ctrl+F4 deletes the active document. Its entry in `docs` dangles
  // from then on and must not be used.
  std::string before = ActiveTitle();
  user.PressWith(VK_F4, false, true, false);  // Ctrl+F4: closes the active one
  Pump();
  EXPECT_EQ(Take(), Log{"~" + before});
  EXPECT_EQ(frame->Children().size(), 3u);  // the client and two documents
  EXPECT_NE(ActiveTitle(), before);
}

TEST_F(Mdi, WindowCommandsArrangeTheDocuments) {
  RECT before;
  GetWindowRect(docs[0]->HWindow, &before);
  // The command goes to the frame's window, yet it is the documents in the client that move. Only
  // a change of the first one's rectangle is checked, not an exact layout.
  SendMessage(frame->HWindow, WM_COMMAND, CM_TILECHILDREN, 0);
  RECT tiled;
  GetWindowRect(docs[0]->HWindow, &tiled);
  EXPECT_NE(before, tiled);
  SendMessage(frame->HWindow, WM_COMMAND, CM_CASCADECHILDREN, 0);
  RECT cascaded;
  GetWindowRect(docs[0]->HWindow, &cascaded);
  EXPECT_NE(tiled, cascaded);
}

TEST_F(Mdi, CloseChildrenClosesAllOrNone) {
  // The middle document refuses, so doc1, which would agree, has to stay open too: nothing may be
  // closed before all have been asked.
  docs[1]->refuse = true;
  EXPECT_EQ(frame->CloseChildren(), 0);
  EXPECT_EQ(Take(), Log{});
  for (Document* d : docs) EXPECT_TRUE(IsWindow(d->HWindow));
  docs[1]->refuse = false;
  EXPECT_EQ(frame->CloseChildren(), 1);
  EXPECT_EQ(Take(), (Log{"~doc1", "~doc2", "~doc3"}));
  EXPECT_EQ(ActiveTitle(), "none");
}

// The window list goes to the popup at ChildMenuPos, and choosing an item
// (a command no object answers) reaches the frame's default processing.
TEST(MdiMenu, TheWindowListFollowsTheDocumentsAndItsItemsActivateThem) {
  win::ResetForTest();
  win::ResourceSet set;
  std::vector<win::ResourceError> errors;
  ASSERT_TRUE(win::ParseResources(R"(
[menu 7]
popup "&File" {
  item 251 "&Open"
}
popup "&Window" {
  item 24336 "&Tile"
}
)",
                                  "test.res", set, errors));
  win::UseResourcesForTest(std::move(set));
  {
    // Declared before the application, so it is destroyed after it and documents deleted on the
    // way out can still log.
    Log log;
    TApplication app("Test", kInstance, 0, "", SW_SHOW);
    class MenuFrame : public Frame {
     public:
      explicit MenuFrame(Log& log) : Frame(log) {
        AssignMenu(7);
        // Counts from 0, so 1 is the "&Window" popup of menu 7.
        ChildMenuPos = 1;
      }
    };
    auto* frame = new MenuFrame(log);
    ASSERT_EQ(app.MakeWindow(frame), frame);
    app.MainWindow = frame;
    TWindowsObject* first = frame->CreateChild();
    frame->CreateChild();
    HMENU windowMenu = GetSubMenu(GetMenu(frame->HWindow), 1);
    // One item from the resource, one separator and two documents make 4.
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);  // Tile, separator, two documents
    EXPECT_EQ(frame->ClientWnd->GetActiveChild()->Title, "doc2");
    // This id belongs to the first document in the list, so doc1 becomes active in place of doc2.
    SendMessage(frame->HWindow, WM_COMMAND, IDW_FIRSTMDICHILD, 0);
    EXPECT_EQ(frame->ClientWnd->GetActiveChild(), first);
  }
  // Comes after the inner block, so the application is gone before its resources are replaced.
  win::UseProgramResources();
  win::ResetForTest();
}

}  // namespace
