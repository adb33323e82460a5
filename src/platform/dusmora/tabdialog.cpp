// Tabbed dialogs over the class library's dialogs and the tab strip.
#include "platform/dusmora/tabdialog.h"

#include <algorithm>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/tabstrip.h"

namespace {

// Pixels left free between the dialog's client edge and the strip or frame.
constexpr int kMargin = 6;

// Held in a function-local static, so the handler is constructed on first use, whichever source
// file asks first. It is shared by the pages of all tabbed dialogs and stays empty until
// SetTabPageHelp fills it.
std::function<void(HWND, int32_t)>& Help() {
  static std::function<void(HWND, int32_t)> help;
  return help;
}

// A resource named by text has no number to add the base to, so it goes through unchanged even
// when addLanguageBase is set.
ResourceId PageResource(ResourceId resource, int addLanguageBase) {
  if (!addLanguageBase || resource.text != nullptr) return resource;
  return ResourceId(static_cast<WORD>(win::WithLanguageBase(resource.id)));
}

}  // namespace

namespace dusmora {
void SetTabPageHelp(std::function<void(HWND, int32_t)> help) { Help() = std::move(help); }
}  // namespace dusmora

// ---- page -------------------------------------------------------------------------

ct_TabPage::ct_TabPage(ct_TabDialog* parent, ResourceId resource, int32_t pageNumber, int addLanguageBase, int)
    : TDialog(parent, PageResource(resource, addLanguageBase)), l_PageNumber(pageNumber) {}

// Null when the page's parent is not a ct_TabDialog, so callers must check.
ct_TabDialog* ct_TabPage::GetTabDialog() const { return dynamic_cast<ct_TabDialog*>(Parent); }

const TResponseTable& ct_TabPage::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + 998, &ct_TabPage::CmHelp),
  });
  return table;
}

// Posted, not sent: the command is handled from the queue after this handler has returned, so the
// page is not destroyed while its own code runs. The zero lParam is what ct_TabDialog::WMCommand
// recognises.
void ct_TabPage::Ok(TMessage&) {
  if (Parent && Parent->HWindow) PostMessage(Parent->HWindow, WM_COMMAND, IDOK, 0);
}

void ct_TabPage::Cancel(TMessage&) {
  if (Parent && Parent->HWindow) PostMessage(Parent->HWindow, WM_COMMAND, IDCANCEL, 0);
}

void ct_TabPage::CmHelp(TMessage&) {
  if (Help()) {
    Help()(HWindow, l_PageNumber);
  } else {
    WinHelp(HWindow, "corvane.hlp", HELP_CONTEXT, static_cast<DWORD>(l_PageNumber));
  }
}

// ---- dialog -----------------------------------------------------------------------

ct_TabDialog::ct_TabDialog(TWindowsObject* parent, ResourceId resource, TModule* module)
    : TDialog(parent, resource, module) {}

const TResponseTable& ct_TabDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(WM_FIRST + WM_PAINT, &ct_TabDialog::WMPaint),
  });
  return table;
}

// The strip is made with a provisional height of 20. Its font has to be set before TSM_GETHEIGHT
// is asked, and MoveWindow then applies the answer. The lower limit of 10 keeps the width positive
// in a very narrow dialog.
void ct_TabDialog::SetupWindow() {
  TDialog::SetupWindow();
  win::RegisterDialogClasses();
  RECT c;
  GetClientRect(HWindow, &c);
  h_Strip = CreateWindow(win::kTabStripClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kMargin, kMargin,
                         std::max<int>(c.right - 2 * kMargin, 10), 20, HWindow, static_cast<HMENU>(kStripId), 0,
                         nullptr);
  SendMessage(h_Strip, WM_SETFONT, SendMessage(HWindow, WM_GETFONT, 0, 0), 0);
  const int h = static_cast<int>(SendMessage(h_Strip, TSM_GETHEIGHT, 0, 0));
  MoveWindow(h_Strip, kMargin, kMargin, std::max<int>(c.right - 2 * kMargin, 10), h, FALSE);
}

// Call this after SetupWindow: without a strip the page is stored but gets no tab, and ShowPages
// does not add one later.
void ct_TabDialog::AddPage(ct_TabPage* page, const char* title, int, int selected, int minWidth) {
  if (page == nullptr) return;
  a_Pages.push_back(Entry{page, title != nullptr ? title : ""});
  // When several pages are added as selected, the last of them wins.
  if (selected) i_Selected = static_cast<int>(a_Pages.size()) - 1;
  if (h_Strip != 0) {
    // The loan needs to last only for this block, because SendMessage returns after the strip has
    // handled the message. The pointer is taken from the stored entry, not from title, which may
    // be null.
    win::PointerLoan loan(a_Pages.back().title.c_str());
    SendMessage(h_Strip, TSM_ADDTAB, static_cast<WPARAM>(std::max(minWidth, 0)), loan.Token());
  }
}

// Example with a strip 22 high and a largest page of 300 x 200 in a smaller dialog: top is 6 + 22
// = 28 and pages go to (8, 30). The client area needs 300 + 4 + 12 = 316 by 28 + 200 + 4 + 6 =
// 238, and the frame becomes (6, 27, 310, 232).
void ct_TabDialog::ShowPages() {
  if (!HWindow) return;
  RECT strip{};
  GetWindowRect(h_Strip, &strip);
  const int top = kMargin + (strip.bottom - strip.top);
  constexpr int kEdge = 2;  // the frame's width on each side of a page
  int width = 0, height = 0;
  for (Entry& e : a_Pages) {
    // Windows that exist already are kept and only placed again. A page whose window cannot be
    // made is skipped and keeps a null HWindow, which is why the other methods test for it.
    if (!e.page->HWindow && !e.page->Create()) continue;
    RECT r;
    GetWindowRect(e.page->HWindow, &r);
    width = std::max(width, static_cast<int>(r.right - r.left));
    height = std::max(height, static_cast<int>(r.bottom - r.top));
    SetWindowPos(e.page->HWindow, 0, kMargin + kEdge, top + kEdge, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The dialog grows to hold the largest page; it never shrinks below its template.
  RECT c, w;
  GetClientRect(HWindow, &c);
  GetWindowRect(HWindow, &w);
  const int needW = std::max<int>(c.right, width + 2 * kEdge + 2 * kMargin);
  const int needH = std::max<int>(c.bottom, top + height + 2 * kEdge + kMargin);
  // Starting at top - 1 lets the frame's sides overlap the strip's last pixel row, so no gap shows
  // between them.
  r_Frame = RECT{kMargin, top - 1, needW - kMargin, needH - kMargin};
  // Only the growth of the client area is added to the outer size, so caption and borders keep
  // their thickness.
  if (needW != c.right || needH != c.bottom)
    SetWindowPos(HWindow, 0, 0, 0, (w.right - w.left) + needW - c.right, (w.bottom - w.top) + needH - c.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(h_Strip, kMargin, kMargin, needW - 2 * kMargin, strip.bottom - strip.top, TRUE);
  InvalidateRect(HWindow, nullptr, TRUE);
  if (i_Selected >= static_cast<int>(a_Pages.size())) i_Selected = 0;
  SendMessage(h_Strip, TSM_SETCURSEL, static_cast<WPARAM>(i_Selected), 0);
  for (size_t i = 0; i < a_Pages.size(); ++i)
    if (a_Pages[i].page->HWindow)
      ShowWindow(a_Pages[i].page->HWindow, static_cast<int>(i) == i_Selected ? SW_SHOW : SW_HIDE);
  win::CenterDialog(HWindow);
}

// BeginPaint and EndPaint run even while the frame is still empty; without them the window would
// stay invalid and WM_PAINT would keep coming.
void ct_TabDialog::WMPaint(TMessage&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(HWindow, &ps);
  const RECT& f = r_Frame;
  if (f.right > f.left && f.bottom > f.top) {
    auto fill = [dc](RECT r, COLORREF colour) {
      HBRUSH b = CreateSolidBrush(colour);
      FillRect(dc, &r, b);
      DeleteObject(b);
    };
    // The strip draws the top edge; these are the other three.
    fill(RECT{f.left, f.top, f.left + 1, f.bottom - 1}, RGB(0xFF, 0xFF, 0xFF));
    // FillRect leaves out the right and bottom edges, so each of these lines is one pixel thick.
    // With f.right at 310, black fills column 309 and grey column 308, just beyond a page that
    // ends at 308.
    fill(RECT{f.right - 1, f.top, f.right, f.bottom}, RGB(0, 0, 0));
    fill(RECT{f.right - 2, f.top + 1, f.right - 1, f.bottom - 1}, RGB(0x80, 0x80, 0x80));
    fill(RECT{f.left, f.bottom - 1, f.right, f.bottom}, RGB(0, 0, 0));
    fill(RECT{f.left + 1, f.bottom - 2, f.right - 1, f.bottom - 1}, RGB(0x80, 0x80, 0x80));
  }
  EndPaint(HWindow, &ps);
}

// An index out of range changes nothing. Choosing the current page again skips the hiding and just
// shows it, so it does not flicker away.
void ct_TabDialog::SelectPage(int index) {
  if (index < 0 || index >= static_cast<int>(a_Pages.size())) return;
  const int old = i_Selected;
  i_Selected = index;
  if (h_Strip) SendMessage(h_Strip, TSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (old != index && old < static_cast<int>(a_Pages.size()) && a_Pages[static_cast<size_t>(old)].page->HWindow)
    ShowWindow(a_Pages[static_cast<size_t>(old)].page->HWindow, SW_HIDE);
  if (HWND page = a_Pages[static_cast<size_t>(index)].page->HWindow) ShowWindow(page, SW_SHOW);
}

// Pages after the first refusal are not asked, and pages without a window do not count. If the
// page at index 1 refuses, PageHookA gets 2 and selects index 1 again.
BOOL ct_TabDialog::CanClose() {
  for (size_t i = 0; i < a_Pages.size(); ++i) {
    ct_TabPage* p = a_Pages[i].page;
    if (p->HWindow && !p->CanClose()) {
      PageHookA(static_cast<int>(i) + 1);
      return FALSE;
    }
  }
  return TRUE;
}

void ct_TabDialog::PageHookA(int pageNumber) { SelectPage(pageNumber - 1); }

void ct_TabDialog::CmOk(TMessage&) { CloseWindow(IDOK); }

// Only the pages take part: this override does not call TDialog::TransferData, so controls placed
// on the dialog itself are not transferred.
void ct_TabDialog::TransferData(WORD direction) {
  for (Entry& e : a_Pages)
    if (e.page->HWindow && e.page->TransferBuffer) e.page->TransferData(direction);
}

// A notification from a real control carries its window handle in LP.Lo, so zero there marks a
// command without a control, such as the IDOK posted by ct_TabPage::Ok. It is dispatched by its
// id; anything else but a tab change goes to TDialog.
void ct_TabDialog::WMCommand(TMessage& msg) {
  if (msg.LP.Lo == 0 && msg.WParam < 0x8000) {
    DispatchAMessage(ID_FIRST + msg.WParam, msg, &TWindowsObject::DefChildProc);
    return;
  }
  if (msg.WParam == kStripId && msg.LP.Hi == TSN_SELCHANGE) {
    SelectPage(static_cast<int>(SendMessage(h_Strip, TSM_GETCURSEL, 0, 0)));
    return;
  }
  TDialog::WMCommand(msg);
}
