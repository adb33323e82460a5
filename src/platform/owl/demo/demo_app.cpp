/*
 * Builds a small MDI program from resources held as text. The application creates the frame
 * object; the frame's set-up makes two documents and posts itself a message, and handling that
 * message tiles the documents and runs the options dialog. The dialog edits the application's
 * OptionsData in place through the transfer buffer, and the application's callback then gets the
 * dialog's result. UseDemoResources has to run before the application does, since the menu and the
 * dialog template come from there.
 */
#include "platform/owl/demo/demo_app.h"

#include <string>
#include <vector>

#include "platform/owl/control.h"
#include "platform/owl/dialog.h"
#include "platform/owl/mdi.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"

namespace owl_demo {

namespace {

// The ids tie this text to the code: menu items 101 and 102 are CM_OPTIONS and CM_EXIT, and dialog
// controls 101 and 110 to 113 are bound in OptionsDialog. Buttons 1 and 2 are IDOK and IDCANCEL,
// which TDialog answers itself. WS_GROUP on control 112 starts the radio group, and the one on the
// OK button ends it.
constexpr char kResources[] = R"(
[menu 1]
popup "&File" {
  item 101 "&Options...\tCtrl+O"
  separator
  item 102 "E&xit"
}
popup "&Edit" {
  item 201 "&Undo" grayed
  item 202 "&Copy"
}
popup "&Window" {
  item 24336 "&Tile"
  item 24337 "&Cascade"
  item 24335 "Arrange &Icons"
}

[dialog 10]
rect 0 0 150 78
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
caption "Search Options"
control 110 button "&Whole words" 6 4 70 10 BS_AUTOCHECKBOX | WS_TABSTOP
control 111 button "Ignore &case" 6 15 70 10 BS_AUTOCHECKBOX | WS_TABSTOP
control -1 static "&Term:" 6 30 26 8
control 101 edit "" 32 28 70 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
control -1 button "Search in" 6 43 96 32 BS_GROUPBOX
control 112 button "&Source" 12 53 40 10 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
control 113 button "T&arget" 12 63 40 10 BS_AUTORADIOBUTTON
control 1 button "OK" 108 4 38 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
control 2 button "Cancel" 108 22 38 14 WS_TABSTOP
)";

constexpr WORD kMenu = 1;
constexpr WORD kOptionsDialog = 10;
constexpr UINT UM_OPENOPTIONS = WM_USER + 1;

// A document window: a title and a few lines of text.
class Document : public TWindow {
 public:
  Document(TWindowsObject* parent, LPCSTR title, std::vector<std::string> lines)
      : TWindow(parent, title), lines_(std::move(lines)) {}
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  }
  // The background belongs to the window class, so a white one needs a class name of its own.
  LPCSTR GetClassName() override { return "DemoDocument"; }
  void Paint(HDC dc, PAINTSTRUCT&) override {
    // A negative height asks for a character height of 13 pixels rather than a line cell of that
    // size.
    HFONT font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SetBkMode(dc, TRANSPARENT);
    int y = 4;
    for (const std::string& line : lines_) {
      TextOut(dc, 6, y, line.data(), static_cast<int>(line.size()));
      y += tm.tmHeight;
    }
    // The old font goes back first, because a font must not be deleted while it is selected;
    // SelectObject hands back the one made above.
    DeleteObject(SelectObject(dc, old));
  }

 private:
  std::vector<std::string> lines_{};
};

// Placed at the lower right of its owner, so the documents stay in view.
class OptionsDialog : public TDialog {
 public:
  OptionsDialog(TWindowsObject* parent, OptionsData* data) : TDialog(parent, kOptionsDialog) {
    // Made in the order of the record's members.
    new TEdit(this, 101, sizeof data->term);
    // Each control takes the next part of the record: the term fills bytes 0 to 31, then the four
    // WORDs follow at 32, 34, 36 and 38. Swapping two lines here would swap their values.
    new TCheckBox(this, 110, nullptr);
    new TCheckBox(this, 111, nullptr);
    new TRadioButton(this, 112, nullptr);
    new TRadioButton(this, 113, nullptr);
    // Points at the caller's record, not a copy, so the record must outlive the dialog. OK writes
    // into it; Cancel leaves it as it was.
    TransferBuffer = data;
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    RECT owner, own;
    GetWindowRect(Parent->HWindow, &owner);
    GetWindowRect(HWindow, &own);
    // Lines up the lower right corners with a 12 pixel margin. With the frame at 0, 0 and 560 by
    // 360 in size, a 300 by 160 dialog would go to 248, 188. SWP_NOSIZE makes the two zeros for
    // the size count for nothing.
    SetWindowPos(HWindow, 0, owner.right - (own.right - own.left) - 12, owner.bottom - (own.bottom - own.top) - 12,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

class DemoFrame : public TMDIFrame {
  OWL_RESPONSE_TABLE
 public:
  explicit DemoFrame(DemoApp* app) : TMDIFrame("Corvane class library demo", kMenu), app_(app) {
    // Popups count from 0: File is 0, Edit 1, Window 2.
    ChildMenuPos = 2;  // the window list goes into the Window popup
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = kScreenWidth;
    Attr.H = kScreenHeight;
  }
  void SetupWindow() override {
    TMDIFrame::SetupWindow();
    MakeDocument("Glossary", {"Fenster = window", "Datei = file", "Ansicht = view"});
    MakeDocument("Notes", {"Check the terms", "with the customer.", "Due: Friday"});
    // Posted, not sent: a modal dialog started here would hold up SetupWindow until the user
    // closed it.
    PostMessage(HWindow, UM_OPENOPTIONS, 0, 0);  // once the frame is shown
  }
  void CMOptions(TMessage&) {
    // Returns only when the dialog has ended. ExecDialog deletes the dialog object, while the
    // options stay in the application. The callback below runs for each use of the menu command
    // too, not just for the first dialog.
    int result = GetApplication()->ExecDialog(new OptionsDialog(this, &app_->options));
    if (app_->afterDialog) app_->afterDialog(result);
  }
  void UmOpenOptions(TMessage& msg) {
    ClientWnd->TileChildren();
    CMOptions(msg);
  }
  // Posting lets the menu command finish before the frame starts to close.
  void CMExit(TMessage&) { PostMessage(HWindow, WM_CLOSE, 0, 0); }

 private:
  void MakeDocument(LPCSTR title, std::vector<std::string> lines) {
    GetApplication()->MakeWindow(new Document(this, title, std::move(lines)));
  }
  DemoApp* app_ = nullptr;
};

const TResponseTable& DemoFrame::ResponseTable() {
  // Built on the first call and then shared by all frames. The base table is linked in, so
  // commands not listed here still reach TMDIFrame's responses.
  static const TResponseTable table(&TMDIFrame::ResponseTable(), {
      Response(CM_FIRST + CM_OPTIONS, &DemoFrame::CMOptions),
      Response(CM_FIRST + CM_EXIT, &DemoFrame::CMExit),
      Response(WM_FIRST + UM_OPENOPTIONS, &DemoFrame::UmOpenOptions),
  });
  return table;
}

}  // namespace

void UseDemoResources() {
  win::ResourceSet set;
  std::vector<win::ResourceError> errors;
  win::ParseResources(kResources, "owl_demo.resources", set, errors);
  // The demo is no part of the program: it brings its own resources.
  win::UseResourcesForTest(std::move(set));
}

DemoApp::DemoApp(int cmdShow, std::function<void(int result)> after)
    : TApplication("OwlDemo", 1, 0, "", cmdShow), afterDialog(std::move(after)) {}

// Only constructs the object; InitInstance makes and shows the window afterwards, and the
// application's destructor deletes the object.
void DemoApp::InitMainWindow() { MainWindow = new DemoFrame(this); }

}  // namespace owl_demo
