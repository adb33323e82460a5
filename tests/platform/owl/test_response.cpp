// Response tables: lookup by message, by command and by control id or
// notification code; command routing from the focus up to the frame; the
// result preset to 1.
#include "owl_test_support.h"
#include "platform/win/accel_table.h"

using owltest::Log;
using owltest::OwlTest;

namespace {

using owltest::kInstance;

// A window whose responses log "<name>:<what>".
class Logged : public owltest::LogWindow {
 public:
  // The id stays 0 for a top window; children pass the one their parent's table or notifications
  // refer to.
  Logged(TWindowsObject* parent, const std::string& name, Log& log, int id = 0)
      : LogWindow(parent, name, log, id, RECT{0, 0, 200, 100}) {}
};

// The frame answers commands 100, 200 and 300; 300 stores 0.
class Frame : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  void Cm100(TMessage&) { Note("100"); }
  void Cm200(TMessage&) { Note("200"); }
  // Results start at 1, so storing 0 shows that a method's own value comes back to the sender.
  void Cm300(TMessage& msg) {
    Note("300");
    msg.Result = 0;
  }
};
// The table is built on the first call and then shared by all objects of the class. It chains
// straight to TWindow's table, as Logged adds no responses.
const TResponseTable& Frame::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(CM_FIRST + 100, &Frame::Cm100),
      Response(CM_FIRST + 200, &Frame::Cm200),
      Response(CM_FIRST + 300, &Frame::Cm300),
  });
  return table;
}

// A pane answers 100 and 200; a pane's child (a leaf) answers 100 only.
class Pane : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  void Cm100(TMessage&) { Note("100"); }
  void Cm200(TMessage&) { Note("200"); }
};
const TResponseTable& Pane::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(CM_FIRST + 100, &Pane::Cm100),
      Response(CM_FIRST + 200, &Pane::Cm200),
  });
  return table;
}

// Has no entry for 200 or 300, so those commands have to climb from here: 200 stops at the pane,
// 300 goes on to the frame.
class Leaf : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  void Cm100(TMessage&) { Note("100"); }
};
const TResponseTable& Leaf::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {Response(CM_FIRST + 100, &Leaf::Cm100)});
  return table;
}

class Routing : public OwlTest {
 protected:
  // Builds the chain frame, pane, leaf before any window exists. Making the frame then makes the
  // windows of the children too, which the check on the leaf confirms.
  void SetUp() override {
    OwlTest::SetUp();
    app = std::make_unique<TApplication>("Test", kInstance, 0, "", SW_SHOW);
    frame = new Frame(nullptr, "frame", log);
    pane = new Pane(frame, "pane", log, 10);
    leaf = new Leaf(pane, "leaf", log, 11);
    app->MainWindow = app->MakeWindow(frame);
    ASSERT_EQ(app->MainWindow, frame);
    ASSERT_TRUE(IsWindow(leaf->HWindow));
  }
  std::unique_ptr<TApplication> app{};
  Frame* frame = nullptr;
  Pane* pane = nullptr;
  Leaf* leaf = nullptr;
};

TEST_F(Routing, CommandStartsAtTheFocusAndBubblesToTheFrame) {
  struct Case {
    // "leaf", "pane", "frame", "plain" (a window without an object inside the
    // leaf) or "other" (a window outside the frame)
    const char* focus;
    WORD command;
    LPARAM lParam;  // 0 from a menu, MAKELONG(0, 1) from an accelerator
    Log answered;
    LRESULT result;
  };
  // The search starts at the object with the focus and moves up through the parents until one has
  // an entry. A window without an object counts as being in the nearest parent that has one, so
  // "plain" starts at the leaf. A focus outside the frame leaves the command to the frame itself.
  const Case cases[] = {
      {"leaf", 100, 0, {"leaf:100"}, 1},
      {"leaf", 200, 0, {"pane:200"}, 1},
      {"leaf", 300, MAKELONG(0, 1), {"frame:300"}, 0},
      {"pane", 100, 0, {"pane:100"}, 1},
      {"frame", 100, 0, {"frame:100"}, 1},
      {"other", 100, MAKELONG(0, 1), {"frame:100"}, 1},
      {"plain", 100, 0, {"leaf:100"}, 1},
      {"plain", 200, 0, {"pane:200"}, 1},
      {"leaf", 400, 0, {}, 0},  // nobody answers: no effect, result 0
  };
  HWND other = Plain(0, 0, WS_POPUP | WS_VISIBLE);
  HWND plain = Plain(leaf->HWindow, 12, WS_CHILD | WS_VISIBLE);
  for (const Case& c : cases) {
    std::string focus = c.focus;
    SetFocus(focus == "leaf"    ? leaf->HWindow
             : focus == "pane"  ? pane->HWindow
             : focus == "frame" ? frame->HWindow
             : focus == "plain" ? plain
                                : other);
    // The message always goes to the frame's window; just the focus differs, and it alone decides
    // who answers.
    LRESULT result = SendMessage(frame->HWindow, WM_COMMAND, c.command, c.lParam);
    EXPECT_EQ(Take(), c.answered) << c.focus << " " << c.command;
    EXPECT_EQ(result, c.result) << c.focus << " " << c.command;
  }
}

TEST_F(Routing, PostedCommandOfAnAcceleratorReachesTheFocusedObject) {
  win::AcceleratorEntry f5;
  f5.key = VK_F5;
  f5.command = 200;
  // The table must be in place before the key is read, since ProcessAppMsg does the translation.
  // F5 then becomes command 200.
  app->HAccTable = win::CreateAcceleratorTable({f5});
  SetFocus(leaf->HWindow);
  win::ScriptedUser user;
  user.Press(VK_F5);
  MSG msg;
  int taken = 0;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (app->ProcessAppMsg(msg)) {
      ++taken;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(taken, 1);  // the key down; its key up goes on to the window
  // The leaf has the focus but no entry for 200, so its pane answers, as it would for a menu
  // command.
  EXPECT_EQ(Take(), Log{"pane:200"});
}

// ---- lookup by message, with base tables and virtual responses ----

class BaseWindow : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  // Virtual, so the member pointer in the base table calls the override of a derived object.
  virtual void UmFirst(TMessage&) { Note("base first"); }
  void UmSecond(TMessage& msg) {
    Note("base second");
    msg.Result = 22;
  }
  // Not virtual: the derived class replaces it only by having an entry of its own for the same
  // message.
  void UmThird(TMessage&) { Note("base third"); }
};
const TResponseTable& BaseWindow::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(WM_FIRST + WM_USER + 1, &BaseWindow::UmFirst),
      Response(WM_FIRST + WM_USER + 2, &BaseWindow::UmSecond),
      Response(WM_FIRST + WM_USER + 3, &BaseWindow::UmThird),
  });
  return table;
}

class DerivedWindow : public BaseWindow {
  OWL_RESPONSE_TABLE
 public:
  using BaseWindow::BaseWindow;
  void UmFirst(TMessage&) override { Note("derived first"); }  // no entry: found through the base's
  void UmThird(TMessage& msg) {                                // its own entry hides the base's
    Note("derived third");
    // Gives 0x80000000, a value that needs the high word, so a result cut to 16 bits would show up
    // as 0.
    msg.Result = MAKELONG(0, 0x8000);
  }
};
// Holds one entry and chains to BaseWindow's table. The search begins here, so message 3 stops at
// once while 1 and 2 are found one table further down.
const TResponseTable& DerivedWindow::ResponseTable() {
  static const TResponseTable table(&BaseWindow::ResponseTable(),
                                    {Response(WM_FIRST + WM_USER + 3, &DerivedWindow::UmThird)});
  return table;
}

TEST_F(OwlTest, MessagesAreLookedUpThroughTheBaseTablesWithTheResultPresetToOne) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* w = new DerivedWindow(nullptr, "w", log);
  ASSERT_EQ(app.MakeWindow(w), w);
  app.MainWindow = w;
  struct Case {
    UINT message;
    Log answered;
    LRESULT result;
  };
  // Message 1 leaves the preset 1, message 2 stores 22, and message 3 fills the high word. The
  // last one has no entry, so the preset doesn't apply and the default answer 0 comes back.
  const Case cases[] = {
      {WM_USER + 1, {"w:derived first"}, 1},
      {WM_USER + 2, {"w:base second"}, 22},
      {WM_USER + 3, {"w:derived third"}, static_cast<LRESULT>(0x80000000u)},
      {WM_USER + 4, {}, 0},  // no table: DefWindowProc's answer
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(w->HWindow, c.message, 0, 0), c.result) << c.message;
    EXPECT_EQ(Take(), c.answered) << c.message;
  }
  // Direct dispatch of a record, as the frame runs a command itself.
  TMessage record(w->HWindow, WM_COMMAND, 13, 0);
  // The last argument names the method to fall back on when no entry matches; here UmFirst is
  // found and it isn't needed.
  w->DispatchAMessage(WM_FIRST + WM_USER + 1, record, &TWindowsObject::DefWndProc);
  EXPECT_EQ(record.Result, 1);
  EXPECT_EQ(Take(), Log{"w:derived first"});
  EXPECT_EQ(record.LP.Lo, 0);
  // Setting the whole value also sets its halves: 7 in the low word, 9 in the high word.
  record.SetLParam(MAKELONG(7, 9));
  EXPECT_EQ(record.LP.Lo, 7);
  EXPECT_EQ(record.LP.Hi, 9);
}

// ---- control notifications: the control's object, then the parent by id ----

class Control : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  void Nf5(TMessage&) { Note("nf 5"); }
  // Handles the code and then passes it on. Without the call to DefNotificationProc the parent
  // would hear nothing, as with code 5.
  void Nf6(TMessage& msg) {
    Note("nf 6, on to the parent");
    DefNotificationProc(msg);
  }
};
const TResponseTable& Control::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(NF_FIRST + 5, &Control::Nf5),
      Response(NF_FIRST + 6, &Control::Nf6),
  });
  return table;
}

class Holder : public Logged {
  OWL_RESPONSE_TABLE
 public:
  using Logged::Logged;
  void Id20(TMessage& msg) { Note("id 20 code " + std::to_string(msg.LP.Hi)); }
  void Id21(TMessage& msg) { Note("id 21 code " + std::to_string(msg.LP.Hi)); }
  // Shares the number 20 with Id20 but sits in the command range. No case expects it to run, which
  // shows that a control's notification isn't taken for a menu command of the same number.
  void Cm20(TMessage&) { Note("command 20"); }
};
const TResponseTable& Holder::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(ID_FIRST + 20, &Holder::Id20),
      Response(ID_FIRST + 21, &Holder::Id21),
      Response(CM_FIRST + 20, &Holder::Cm20),
  });
  return table;
}

TEST_F(OwlTest, NotificationsGoToTheControlObjectThenToTheParentById) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* holder = new Holder(nullptr, "holder", log);
  auto* control = new Control(holder, "control", log, 20);
  ASSERT_EQ(app.MakeWindow(holder), holder);
  app.MainWindow = holder;
  // A plain window of the layer (no object) with id 21.
  HWND plain = Plain(holder->HWindow, 21, WS_CHILD);
  struct Case {
    HWND from;
    WORD id;
    WORD code;
    Log answered;
  };
  // Code 5 ends at the control, 6 is answered there and passed on, and 7 has no entry there, so it
  // goes to the parent by id. The last row sends id 22 from the window whose id is 21: the id in
  // the message decides, not the window's own.
  const Case cases[] = {
      {control->HWindow, 20, 5, {"control:nf 5"}},
      {control->HWindow, 20, 6, {"control:nf 6, on to the parent", "holder:id 20 code 6"}},
      {control->HWindow, 20, 7, {"holder:id 20 code 7"}},
      {plain, 21, 5, {"holder:id 21 code 5"}},
      {plain, 22, 5, {}},  // neither the parent nor a control object answers
  };
  for (const Case& c : cases) {
    // The control's window in the low word of lParam marks this as a notification; the high word
    // carries the code the parent logs.
    SendMessage(holder->HWindow, WM_COMMAND, c.id, MAKELONG(c.from, c.code));
    EXPECT_EQ(Take(), c.answered) << c.id << "/" << c.code;
  }
}

}  // namespace
