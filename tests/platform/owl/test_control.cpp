// Control objects made by code: the window each kind makes, the object's
// own responses ahead of the control's processing, and the accessors.
#include "owl_test_support.h"
#include "platform/owl/control.h"
#include "headless_screen.h"
#include "platform/win/dlg.h"

using owltest::Log;
using owltest::OwlFrameTest;

namespace {

// The buffer starts zeroed, so a handle without a class name gives an empty string, which matches
// none of the expected names.
std::string ClassOf(HWND hwnd) {
  char name[32] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

using Controls = OwlFrameTest;

// The objects are made first and get their windows together with the frame's in MakeFrame, so no
// handle may be used before that call.
TEST_F(Controls, EachKindMakesItsControl) {
  auto* label = new TStatic(frame, 10, "Label", 0, 0, 80, 12, 20);
  auto* edit = new TEdit(frame, 11, "text", 0, 20, 80, 14, 6, FALSE);
  auto* memo = new TEdit(frame, 12, "", 0, 40, 80, 40, 100, TRUE);
  auto* push = new TButton(frame, 13, "Go", 100, 0, 50, 14, TRUE);
  auto* check = new TCheckBox(frame, 14, "Keep", 100, 20, 80, 12, nullptr);
  auto* group = new TGroupBox(frame, 15, "Group", 200, 0, 100, 60);
  auto* radio = new TRadioButton(frame, 16, "One", 210, 20, 80, 12, group);
  MakeFrame();
  struct Case {
    TControl* control;
    const char* className;
    // Compared under the mask 0x0F, which leaves out the general window styles: BS_AUTORADIOBUTTON
    // is 9 and BS_GROUPBOX is 7, whatever else the object adds.
    DWORD type;  // the low style bits
    // Whether the object takes part in data transfer by default: those that hold input do, while
    // labels, push buttons and group boxes do not.
    bool transfers;
  };
  const Case cases[] = {
      {label, "Static", SS_LEFT, false},
      {edit, "Edit", ES_LEFT, true},
      {memo, "Edit", ES_MULTILINE, true},
      {push, "Button", BS_DEFPUSHBUTTON, false},
      {check, "Button", BS_AUTOCHECKBOX, true},
      {group, "Button", BS_GROUPBOX, false},
      {radio, "Button", BS_AUTORADIOBUTTON, true},
  };
  for (const Case& c : cases) {
    // Ends the test when a window is missing, as the checks below all need its handle.
    ASSERT_TRUE(IsWindow(c.control->HWindow)) << c.control->nameOf();
    EXPECT_EQ(ClassOf(c.control->HWindow), c.className) << c.control->nameOf();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(c.control->HWindow, GWL_STYLE)) & 0x0F, c.type & 0x0F)
        << c.control->nameOf();
    EXPECT_EQ(GetDlgCtrlID(c.control->HWindow), c.control->Attr.Id);
    EXPECT_EQ(c.control->IsFlagSet(WB_TRANSFER) != 0, c.transfers) << c.control->nameOf();
  }
  char text[16] = {};
  label->GetText(text, sizeof text);
  EXPECT_STREQ(text, "Label");
  label->SetText("New");
  // The length leaves out the NUL.
  EXPECT_EQ(label->GetTextLen(), 3);
  EXPECT_EQ(radio->Group, group);
}

TEST_F(Controls, CheckStatesAndTheirTransfer) {
  auto* check = new TCheckBox(frame, 14, "Keep", 0, 0, 80, 12, nullptr);
  MakeFrame();
  EXPECT_EQ(check->GetCheck(), BST_UNCHECKED);
  check->Check();
  EXPECT_EQ(check->GetCheck(), BST_CHECKED);
  check->Toggle();
  EXPECT_EQ(check->GetCheck(), BST_UNCHECKED);
  WORD state = BST_CHECKED;
  EXPECT_EQ(check->Transfer(&state, TF_SETDATA), sizeof(WORD));
  // Asks the control through the frame and its number, not through the object, so the transfer
  // must have reached the window itself.
  EXPECT_EQ(IsDlgButtonChecked(frame->HWindow, 14), 1);
  // The variable still holds 1 from the transfer above. Unchecking first means that reading back
  // has to overwrite it with 0.
  check->Uncheck();
  EXPECT_EQ(check->Transfer(&state, TF_GETDATA), sizeof(WORD));
  EXPECT_EQ(state, BST_UNCHECKED);
  // The click is only queued; RunPending delivers it, and the automatic check box then changes its
  // own state.
  win::ScriptedUser().Click(check->HWindow, 5, 5);
  win::RunPending();
  EXPECT_EQ(check->GetCheck(), BST_CHECKED);  // the control still does its own work
}

// An edit whose object sees the characters first and lets the control
// have them; the object also answers the control's change notification.
class LoggedEdit : public TEdit {
  OWL_RESPONSE_TABLE
 public:
  LoggedEdit(TWindowsObject* parent, Log& log) : TEdit(parent, 20, "", 0, 0, 100, 14, 6, FALSE), log_(log) {}
  // Logs first, then hands the character on. Without DefWndProc the edit would never insert it,
  // and no change notification would follow.
  void WMChar(TMessage& msg) {
    log_.push_back(std::string("char ") + static_cast<char>(msg.WParam));
    DefWndProc(msg);
  }
  // The notification is the control's message to its parent; the NF_FIRST entry in the table
  // brings it back to this object.
  void EnChange(TMessage&) { log_.push_back("changed"); }

 private:
  Log& log_;
};
// Built once, on the first call, and linked to the table of TEdit, so that messages without an
// entry here are still looked up there.
const TResponseTable& LoggedEdit::ResponseTable() {
  static const TResponseTable table(&TEdit::ResponseTable(), {
      Response(WM_FIRST + WM_CHAR, &LoggedEdit::WMChar),
      Response(NF_FIRST + EN_CHANGE, &LoggedEdit::EnChange),
  });
  return table;
}

TEST_F(Controls, TheObjectSeesTheControlsMessagesFirstAndTheTextLimitHolds) {
  auto* edit = new LoggedEdit(frame, log);
  MakeFrame();
  SetFocus(edit->HWindow);
  // Seven letters against a limit of five characters: the last two reach the object but not the
  // text.
  win::ScriptedUser().Type("abcdefg");
  win::RunPending();
  char text[16] = {};
  edit->GetText(text, sizeof text);
  EXPECT_STREQ(text, "abcde");  // room for 6 bytes with the NUL
  Log got = Take();
  // Guards the indexing below. "changed" comes straight after "char a" because the control reports
  // the change while it handles that character.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "char a");
  EXPECT_EQ(got[1], "changed");
  EXPECT_TRUE(edit->IsModified());
  edit->ClearModify();
  EXPECT_FALSE(edit->IsModified());
  // Selects the characters at 1 and 2, "bc", which Insert replaces: "abcde" becomes "aXde".
  edit->SetSelection(1, 3);
  edit->Insert("X");
  edit->GetText(text, sizeof text);
  EXPECT_STREQ(text, "aXde");
  // Transfer reads at most its room and never past it.
  char buffer[6] = {'l', 'o', 'n', 'g', 'e', 'r'};  // no NUL
  // All six bytes are letters, so no NUL ends the text. The transfer takes five of them and still
  // reports its full room of 6.
  EXPECT_EQ(edit->Transfer(buffer, TF_SETDATA), 6);
  edit->GetText(text, sizeof text);
  EXPECT_STREQ(text, "longe");
}

// A control with an object paints as the control does: the same pixels as
// a control of the same kind that no object stands for.
TEST_F(Controls, AControlWithAnObjectPaintsAsTheControl) {
  // Set up before MakeFrame, so that the windows made below paint on this screen.
  screentest::HeadlessScreen look(400, 300, gdi::FontDevice::FixedMetric);
  frame->Attr.X = 0;
  frame->Attr.Y = 0;
  auto* check = new TCheckBox(frame, 14, "Keep", 10, 10, 80, 14, nullptr);
  auto* edit = new TEdit(frame, 15, "Fenster", 10, 40, 100, 18, 20, FALSE);
  MakeFrame();
  check->Check();
  // The twin has the same size, text and state and differs only in place, x 200 instead of 10. Any
  // other difference would show up as differing pixels.
  HWND plainCheck = CreateWindow("Button", "Keep", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 200, 10, 80,
                                 14, frame->HWindow, static_cast<HMENU>(24), 0, nullptr);
  // Takes its style from the object, so the two edits cannot differ in it.
  HWND plainEdit = CreateWindow("Edit", "Fenster", edit->Attr.Style, 200, 40, 100, 18, frame->HWindow,
                                static_cast<HMENU>(25), 0, nullptr);
  // Matches the Check() call on the object's box.
  CheckDlgButton(frame->HWindow, 24, BST_CHECKED);
  // Handles the waiting paint messages; the pixels are read only after that.
  win::RunPending();
  struct Pair {
    HWND withObject = 0;
    HWND plain = 0;
  };
  for (const Pair& p : {Pair{check->HWindow, plainCheck}, Pair{edit->HWindow, plainEdit}}) {
    // Each window is read from its own corner, so equal offsets x and y mean the same spot in
    // both. The loops run over the first one's size, which the second shares.
    RECT a, b;
    GetWindowRect(p.withObject, &a);
    GetWindowRect(p.plain, &b);
    int differing = 0, drawn = 0;
    for (int y = 0; y < a.bottom - a.top; ++y)
      for (int x = 0; x < a.right - a.left; ++x) {
        uint32_t mine = look.Screen().Pixel(a.left + x, a.top + y);
        differing += mine != look.Screen().Pixel(b.left + x, b.top + y) ? 1 : 0;
        // Counts the pixels that differ from the window's own top left one. Two blank areas would
        // also be equal, so more than 20 such pixels are required as proof that something was
        // painted.
        drawn += mine != look.Screen().Pixel(a.left, a.top) ? 1 : 0;
      }
    EXPECT_EQ(differing, 0) << ClassOf(p.withObject);
    EXPECT_GT(drawn, 20) << ClassOf(p.withObject) << ": nothing drawn";
  }
}

}  // namespace
