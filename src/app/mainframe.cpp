// The frame: construction, set-up, the system messages it answers, the
// first idle moment, and the whole closing sequence with the end of the
// session.
#include "app/mainframe.h"

#include <cstdio>
#include <functional>

#include "app/commands.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "app/seams.h"
#include "app/startup.h"
#include "app/textlist.h"
#include "windows/displaychar.h"
#include "app/uitext.h"
#include "engine/fonttable.h"
#include "engine/reflowprogress.h"
#include "engine/tagclass.h"
#include "kelbrin/except.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/splash.h"
#include "platform/dusmora/statusbar.h"
#include "platform/dusmora/store.h"
#include "platform/dusmora/toolbar.h"
#include "platform/plodrin/plodrin.h"
#include "platform/win/kernel_atoms.h"
#include "platform/owl/module.h"
#include "platform/win/res_load.h"

namespace {
ct_MainFrame* g_Frame = nullptr;
// Runs at the start of ExitApp, before any question, and in WMEndSession. An exit that is refused
// and tried again runs it again, so it must bear more than one call.
std::function<void()> g_EndingHook;

constexpr int kToolGap = 10;
constexpr int kToolBarId = 0x7001;
constexpr int kStatusBarId = 0x7002;
// The tool bar's buttons, groups divided by 0.
constexpr int kToolButtons[] = {251, 253, 254, 0, 303, 304, 305, 0, 306, 307, 308, 0, 310, 313, 0,
                                451, 452, 453, 0, 601, 602, 603, 604, 605, 0, 312, 501, 315, 318};
}  // namespace

ct_MainFrame* GetMainFrame() { return g_Frame; }
void SetMainFrame(ct_MainFrame* frame) { g_Frame = frame; }
void SetFrameEndingHook(std::function<void()> hook) { g_EndingHook = std::move(hook); }

// Takes size, position and visible bars from the settings before the window exists. The resource
// number 1210 is shifted by the base of the interface language, so a base of 0 gives 1210 itself.
ct_MainFrame::ct_MainFrame(const char* title)
    : TMDIFrame(title, static_cast<UINT>(1210 + GetSettings().i_UiBase)) {
  UpdateDisplayChars();
  u_FullMenu = 0;
  u_LayoutDirty = 0;
  SetBusyFlag(0);
  h_SavedCursor = 0;
  u_Busy = 0;
  u_RefreshLevel = 2;
  u_AutoSaveTimer = 0;

  ct_FramePlacement place;
  GetSettings().GetFramePlacement(place);
  Attr.X = place.i_X;
  Attr.Y = place.i_Y;
  Attr.W = place.i_W;
  Attr.H = place.i_H;
  ChildMenuPos = 5;
  u_StatusBarVisible = GetSettings().u_StatusBar;
  u_ToolBarVisible = GetSettings().u_ToolBar;

  po_ToolBar = NewToolBar(this);
  // The bar is built even when the settings hide it; just the visible style is left out.
  po_ToolBar->Attr.Style = WS_CHILD | (u_ToolBarVisible ? WS_VISIBLE : 0);
  for (int id : kToolButtons) {
    // A 0 in the list adds no button but moves the place of the next one by 10.
    if (id == 0) po_ToolBar->i_X += kToolGap;
    else po_ToolBar->AddButton(id);
  }
  po_StatusBar = NewStatusBar(this, kStatusBarId, place.i_X);
  po_StatusBar->Attr.Style = WS_CHILD | (u_StatusBarVisible ? WS_VISIBLE : 0);
  (void)kToolBarId;

  u_Row = 0;
  u_Seg = 0;
  u_Overwrite = 1;
  u_State = 6;
  s_LastText = "y";
  // Cleared by the first UM_CURSORMOVED that reaches the frame, which then does the work of the
  // start-up arguments.
  u_FirstIdlePending = 1;
}

ct_MainFrame::~ct_MainFrame() {
  // Documents still open (the frame went without closing them) go with
  // their windows, as at the end of a session; their texts stay with the
  // registry, which the program releases last.
  DropDocuments();
  // The global views too (a shut-down took them already); their windows
  // go before the view's own texts.
  delete pco_AllTxt;
  pco_AllTxt = nullptr;
  delete pco_AllSet;
  pco_AllSet = nullptr;
  co_PairDocs.FreeAll();
  co_TextDocs.FreeAll();
  // Another frame may have been registered meanwhile; its pointer must stay.
  if (g_Frame == this) g_Frame = nullptr;
}

void ct_MainFrame::GetWindowClass(WNDCLASS& wc) {
  TMDIFrame::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "1MAIN");
}

void ct_MainFrame::SetupWindow() {
  // The base class goes first; the steps below hand HWindow to others.
  TMDIFrame::SetupWindow();
  app::SetMainWindowHandle(HWindow);
  // The layout reports its progress to the frame's status bar.
  const HWND self = HWindow;
  engine::SetReflowProgressHook([self](int percent) {
    if (IsWindow(self)) SendMessage(self, UM_REFLOWPROGRESS, static_cast<WPARAM>(percent), 0);
  });
  // A batch run has no use for fonts, the terminology link or the clipboard chain. ShutDownWindow
  // tests the same mode before it undoes the registration and the link.
  if (!app::InBatchMode()) {
    HDC dc = GetDC(HWindow);
    GetFontTable().RebuildFonts(dc);
    GetFontTable().UpdateBrush();
    ReleaseDC(HWindow, dc);
    GetWinRegistry().Add(HWindow, 0x3F);
    i_LanguageBase = GetSettings().i_UiBase;
    app::GetTermLink().Connect(HWindow, 1);
    o_ClipChain.Join(HWindow);
  }
  u_FullMenu = 1;
  SetEmptyMenu(0);
  SetAutoSave(GetSettings().u_AutoSave, GetSettings().u_AutoSaveMinutes);
  app::SetUiTextLanguage(GetSettings().ac_UiCode);
  app::GetMacroSet().SetMainWindow(HWindow);
  GetSplash().Hide();
  u_LayoutDirty = 1;
  LayoutChildren();
}

// ---- closing ------------------------------------------------------------------------

// A close that arrives while a document is built or a long operation runs
// (a dialog's or a box's loop takes it there) waits until that ends: the
// closing sequence would destroy what the operation works on. One that
// arrives while a dialog or box of the frame is open (the frame is
// disabled; the desktop's close button still reaches it) is refused: the
// dialog runs inside a frame handler the closing would pull away.
void ct_MainFrame::WMClose(TMessage&) {
  if (!IsWindowEnabled(HWindow)) return;
  if (app::IsBuildingDocument() || GetBusyFlag()) app::DeferClose(HWindow);
  else ExitApp();
}
// The menu command takes the same way as the close button, so it is put off or refused under the
// same conditions.
void ct_MainFrame::CMQuit(TMessage& msg) { WMClose(msg); }

// Closes the documents first, then asks about settings, stores and macros, and takes the window
// down last. A result of 0 leaves the frame open, but documents closed up to then stay closed.
int ct_MainFrame::ExitApp() {
  if (g_EndingHook) g_EndingHook();
  if (!app::InBatchMode()) app::GetTermLink().SetActiveClient(0);
  if (!CloseChildren()) return 0;
  if (!CanClose()) return 0;
  ShutDownWindow();
  return 1;
}

// Closes text documents, then texts without a document, then pair documents and pairs without one.
// Any refusal raises an error that leaves all the loops at once, and the code after them puts the
// frame in order. Returns 1 when everything is closed and 0 after a refusal.
int ct_MainFrame::CloseChildren() {
  // The matching EndBusy stands behind the catch, so a refusal also reaches it.
  BeginBusy();
  const std::optional<int> raised = kb::CatchInt([&] {
    // Static because its address leaves the lambda with the raised error.
    static int refused = 1;
    // The global views' windows stand on the first text of each list, so
    // they go before the first document closes, not before the last; a
    // refusal brings them back over the texts that are left.
    if (co_TextDocs.GetLen() > 0 && pco_AllTxt != nullptr) {
      delete pco_AllTxt;
      pco_AllTxt = nullptr;
    }
    while (co_TextDocs.GetLen() > 0) {
      const auto h = co_TextDocs.First();
      ct_TextDoc* doc = co_TextDocs[h];
      // Asked while the document is still in the list, so a refusing document stays there whole.
      if (!doc->Close()) RaiseError(&refused);
      // Out of the list before it is deleted, so the list does not hold a dead pointer while the
      // destructor runs.
      co_TextDocs.Delete(h);
      delete doc;
    }
    while (ct_TxtRows* text = co_TxtList.Last()) {
      // With no documents open at the start the global view is still there. It goes just before
      // the last text: with three texts it outlives the first two.
      if (co_TxtList.GetCount() == 1 && pco_AllTxt != nullptr) {
        delete pco_AllTxt;
        pco_AllTxt = nullptr;
      }
      if (!static_cast<ct_TxtFile*>(text)->QuerySave(HWindow, 0)) RaiseError(&refused);
      co_TxtList.Close(text);
    }
    // The same order as for the texts: the global pair view goes before the first pair document
    // closes.
    if (co_PairDocs.GetLen() > 0 && pco_AllSet != nullptr) {
      delete pco_AllSet;
      pco_AllSet = nullptr;
    }
    while (co_PairDocs.GetLen() > 0) {
      const auto h = co_PairDocs.First();
      ct_PairDoc* doc = co_PairDocs[h];
      if (!doc->Close()) RaiseError(&refused);
      co_PairDocs.Delete(h);
      delete doc;
    }
    while (ct_TxtRows* target = co_DstList.Last()) {
      // Pairs without windows always register these three together.
      ct_TxtRows* source = co_SrcList.Last();
      ct_TxtRows* notebook = co_RemList.Last();
      if (co_DstList.GetCount() == 1 && pco_AllSet != nullptr) {
        delete pco_AllSet;
        pco_AllSet = nullptr;
      }
      // The target is asked with 1 when the notebook that belongs to it has changes, and with 0
      // when it has none or there is no notebook.
      const int16_t withMarks = notebook != nullptr ? static_cast<int16_t>(notebook->u_Modified != 0) : 0;
      // All three texts are asked before any of them is closed. A refusal at the notebook
      // therefore leaves source and target registered as well, and the lists keep matching each
      // other.
      if (!static_cast<ct_TxtFile*>(target)->QuerySave(HWindow, withMarks)) RaiseError(&refused);
      if (source != nullptr && !static_cast<ct_TxtFile*>(source)->QuerySave(HWindow, 0)) RaiseError(&refused);
      if (notebook != nullptr && !static_cast<ct_TxtFile*>(notebook)->QuerySave(HWindow, 0)) RaiseError(&refused);
      co_DstList.Close(target);
      if (source != nullptr) co_SrcList.Close(source);
      if (notebook != nullptr) co_RemList.Close(notebook);
    }
  });
  // After a refusal each global view is built again if its list still has texts; a list that was
  // emptied before the refusal gets none.
  if (raised) {
    if (pco_AllTxt == nullptr && co_TxtList.GetCount() > 0) pco_AllTxt = new ct_AllTextDoc(this);
    if (pco_AllSet == nullptr && co_DstList.GetCount() > 0) pco_AllSet = new ct_GlobalDoc(this);
    UpdateNavigation();
  }
  EndBusy();
  // Waits for both lists, since texts left in either of them still need the document menu.
  if (co_TxtList.GetCount() == 0 && co_DstList.GetCount() == 0) SetEmptyMenu(0);
  return raised ? 0 : 1;
}

// The questions come one after another, and the first refusal skips the rest. What was saved by an
// earlier answer stays saved. A batch run asks nothing, as nobody is there to answer.
BOOL ct_MainFrame::CanClose() {
  if (app::InBatchMode()) return TRUE;
  const std::string title = ProgramTitle();
  if (!GetProjectSettings().CanClose(HWindow, title.c_str())) return FALSE;
  if (!GetSettings().CanClose(HWindow, title.c_str())) return FALSE;
  for (ct_Store* store : {&GetStoreA(), &GetStoreB(), &GetStoreC(), &GetStoreD()})
    if (!store->CanClose(HWindow, title.c_str())) return FALSE;
  if (!app::GetMacroSet().AskSave(HWindow, title.c_str())) return FALSE;
  return TRUE;
}

// Reached from ExitApp and from WMEndSession. It asks nothing, so questions must be settled before
// the call.
void ct_MainFrame::ShutDownWindow() {
  if (u_AutoSaveTimer) {
    // The timer belongs to the window, so it is stopped while the handle is still valid.
    KillTimer(HWindow, kAutoSaveTimer);
    u_AutoSaveTimer = 0;
  }
  delete pco_AllTxt;
  // Set to null because the destructor deletes the same pointer again.
  pco_AllTxt = nullptr;
  delete pco_AllSet;
  pco_AllSet = nullptr;
  if (!app::InBatchMode()) {
    GetWinRegistry().Remove(HWindow);
    app::GetTermLink().Disconnect();
  }
  // An empty hook replaces the one from SetupWindow, so that the layout stops reporting to this
  // window before it goes.
  engine::SetReflowProgressHook({});
  TMDIFrame::ShutDownWindow();
}

void ct_MainFrame::WMDestroy(TMessage& msg) {
  // Leaves the clipboard chain before the base class handles the message, while the window still
  // exists.
  o_ClipChain.Leave();
  app::SetMainWindowHandle(0);
  TMDIFrame::WMDestroy(msg);
}

// The end of the session. The documents' questions run as at exit (a
// cancel keeps the session); when nobody can answer (the session ends by
// a signal: lParam 1), every modified text is written to its '$' backup,
// which the next open offers, and the frame agrees.
void ct_MainFrame::WMQueryEndSession(TMessage& msg) {
  // No question is put on this path, and the answer is yes even if a backup could not be written.
  if (msg.LParam == 1) {
    WriteEndOfSessionBackups();
    msg.Result = 1;
    return;
  }
  // Set just for the time of the questions, so code that runs under them can tell the end of a
  // session from an ordinary exit.
  u_SessionEnding = 1;
  // CanClose is asked only after all documents have closed. A cancel there keeps the session, but
  // the documents are gone from the frame by then.
  msg.Result = CloseChildren() && CanClose() ? 1 : 0;
  u_SessionEnding = 0;
}

void ct_MainFrame::WMEndSession(TMessage& msg) {
  // WParam 0 means that the session goes on after all, perhaps because another program refused, so
  // nothing may be taken down.
  if (msg.WParam == 0) return;
  if (g_EndingHook) g_EndingHook();
  // The texts stay registered (the program releases them at its end); the
  // documents and their windows go without asking again.
  DropDocuments();
  ShutDownWindow();
}

// Takes the documents away without calling Close, so nobody is asked and nothing is saved. Both
// loops take the first entry until the list is empty, so calling it with no documents does
// nothing.
void ct_MainFrame::DropDocuments() {
  while (co_TextDocs.GetLen() > 0) {
    ct_TextDoc* doc = co_TextDocs[co_TextDocs.First()];
    // Removed first, so a message handler that walks the list during the shutdown below does not
    // meet this document.
    co_TextDocs.Delete(co_TextDocs.First());
    doc->Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
    // The text stays registered and outlives the document, so the document lets go of it before it
    // is deleted.
    doc->po_Text = nullptr;
    delete doc;
  }
  while (co_PairDocs.GetLen() > 0) {
    ct_PairDoc* doc = co_PairDocs[co_PairDocs.First()];
    co_PairDocs.Delete(co_PairDocs.First());
    doc->Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
    delete doc;
  }
}

void ct_MainFrame::WriteEndOfSessionBackups() {
  for (ct_TextList* list : {&co_TxtList, &co_SrcList, &co_DstList, &co_RemList}) {
    // First and Next keep their position inside the list, so the body must not start another walk
    // over the same list.
    for (ct_TxtRows* text = list->First(); text != nullptr; text = list->Next()) {
      if (!text->u_Modified) continue;
      auto* file = static_cast<ct_TxtFile*>(text);
      // Marks the text as changed whatever the last automatic save left in the flag, before Save
      // is called with 0.
      file->u_ModifiedSinceAutosave = 1;
      if (file->Save(0)) file->u_BackupWritten = 0;  // kept past the end of the program
    }
  }
}

// ---- system messages ------------------------------------------------------------------

void ct_MainFrame::WMSize(TMessage& msg) {
  TMDIFrame::WMSize(msg);
  ct_FramePlacement place;
  // The stored placement is read first, so that minimizing or maximizing changes the state alone
  // and the normal position and size survive for the next restore.
  GetSettings().GetFramePlacement(place);
  LayoutChildren();
  // Width and height follow the window in the restored state only. Otherwise the size of the
  // maximized window would replace the normal one.
  if (msg.WParam == SIZE_RESTORED) {
    RECT r;
    GetWindowRect(HWindow, &r);
    Attr.W = r.right - r.left;
    Attr.H = r.bottom - r.top;
  }
  if (msg.WParam == SIZE_MINIMIZED) {
    place.u_State = 2;
  } else if (msg.WParam == SIZE_MAXIMIZED) {
    place.u_State = 3;
  } else {
    // State 1 with the rectangle from Attr. A window of 800 by 600 that is maximized stores state
    // 3 and keeps 800 by 600, and going back stores state 1 again.
    place = ct_FramePlacement{1, static_cast<int16_t>(Attr.X), static_cast<int16_t>(Attr.Y),
                              static_cast<int16_t>(Attr.W), static_cast<int16_t>(Attr.H)};
  }
  GetSettings().SetFramePlacement(place);
}

void ct_MainFrame::WMMove(TMessage& msg) {
  TMDIFrame::WMMove(msg);
  // Stores the attributes after the base class has handled the move.
  GetSettings().SetFrameAttr(Attr);
}

void ct_MainFrame::WMSysCommand(TMessage& msg) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF101 counts
  // as SC_KEYMENU, 0xF100. The pending Alt is taken last in the condition, so it is left alone
  // when nothing is being recorded.
  if ((msg.WParam & 0xFFF0) == SC_KEYMENU && app::GetMacroSet().IsRecording() && app::GetMacroSet().TakeAltPending())
    app::GetMacroSet().AppendRecorded("<ALT_KEY>", 1);
  DefWndProc(msg);
}

void ct_MainFrame::WMMouseActivate(TMessage& msg) {
  // A click into the client area that merely brings the frame to the front is swallowed, so it
  // does not also act on what lies under the mouse. Clicks on the title or border, and clicks
  // while the frame is active, go through.
  msg.Result = GetActiveWindow() == HWindow || msg.LP.Lo != HTCLIENT ? MA_ACTIVATE : MA_ACTIVATEANDEAT;
}

void ct_MainFrame::WMDrawClipboard(TMessage& msg) {
  // Command 305 follows the clipboard only while a document or child window is there; with none
  // open its state is left alone.
  if (ActiveDoc() != nullptr || (ClientWnd != nullptr && ClientWnd->GetActiveChild() != nullptr))
    EnableCommand(305, GetClipboard().HasText());
  // Called in either case, because the other viewers in the chain depend on the message being
  // handed on.
  o_ClipChain.DrawClipboard(msg.WParam, msg.LParam);
}

void ct_MainFrame::WMChangeCBChain(TMessage& msg) { o_ClipChain.ChangeChain(msg.WParam, msg.LParam); }

// An initiate from a window of this program (the term import broadcasts
// the same atoms) never makes the program its own terminology server.
void ct_MainFrame::WMDDEInitiate(TMessage& msg) {
  const HWND sender = static_cast<HWND>(msg.WParam);
  // Leaves before the atoms are added, so this way out has none to delete.
  if (TWindowsObject::GetObjectPtr(sender) != nullptr || sender == HWindow) return;
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom("CorvaneTerminologyImport");
  app::TermLinkCalls& link = app::GetTermLink();
  // Both the application and the topic must match, and a link that already has a server is kept.
  if (msg.LP.Lo == app && msg.LP.Hi == topic && !link.HasServer()) {
    link.Connect(HWindow, 0);
    // Asked again, since the attempt to connect may have failed; the menu changes only when a
    // server is there.
    if (link.HasServer()) {
      if (u_FullMenu) UpdateNavigation();
      else SetEmptyMenu(1);
    }
  }
  // Global atoms are counted. Each GlobalAddAtom above needs its own delete, whether the names
  // matched or not.
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
}

void ct_MainFrame::WMDDEAck(TMessage& msg) { app::GetTermLink().OnAck(HWindow, msg.WParam, msg.LParam); }

void ct_MainFrame::UMLinkLost(TMessage& msg) {
  app::GetTermLink().OnTerminate(HWindow, msg.WParam, msg.LParam);
  // The link has handled its end by now, so these commands are switched off without asking it.
  for (UINT id : {501u, 311u, 317u, 312u, 509u, 510u, 318u, 315u}) EnableCommand(id, 0);
}

// Serves two messages: TLM_RESUME searches from the start, while TLM_STOP, the other one bound to
// it, goes on at the cursor.
void ct_MainFrame::UMRestartSearch(TMessage& msg) { RestartSearches(msg.Message == TLM_RESUME ? 1 : 0); }

void ct_MainFrame::RestartSearches(int fromStart) {
  const UINT message = fromStart ? UM_SEARCHRESTART : UM_SEARCHRESTARTATCURSOR;
  if (pco_AllSet != nullptr) pco_AllSet->Send(app::kMaskSource, message, 0, 0);
  // A default handle marks the end of the list. The message goes to the documents' source side, as
  // it did for the global view above.
  for (auto h = co_PairDocs.First(); h != PairDocList::Handle{}; h = co_PairDocs.Next(h))
    co_PairDocs[h]->Send(app::kMaskSource, message, 0, 0);
}

// ---- the first idle moment -------------------------------------------------------------

void ct_MainFrame::UMFirstIdle(TMessage&) {
  // The idle step sends this message each time the queue runs empty, so the flag limits the work
  // below to the first time.
  if (!u_FirstIdlePending) return;
  // Cleared before the work starts; the same message coming again while a dialog or file is open
  // here then does nothing.
  u_FirstIdlePending = 0;
  ct_StartupArgs* args = GetStartupArgs();
  if (args->u_DefaultProject && !app::InBatchMode()) {
    // The handler is called directly with a message built for it, so the project is settled before
    // the file below is opened.
    TMessage choose(HWindow, UM_CHOOSEPROJECT, 0, 0);
    UMChooseProject(choose);
  } else {
    GetTagClassTable()->Load(GetProjectSettings().GetFormatName());
  }
  if (args->u_Open && OpenFile(args->s_FileName.c_str(), 1, 0) != nullptr) SetFullMenu();
  if (args->u_Import || args->u_Export) {
    // If both are asked for, the import wins. An empty file name is passed as null.
    RunBatch(HWindow, args->u_Import ? 1 : 0, args->s_FileName.empty() ? nullptr : args->s_FileName.c_str());
    // Posted, so the close comes through WMClose after this handler has returned, with the same
    // checks as a close by the user.
    PostMessage(HWindow, WM_CLOSE, 0, 0);
  }
}

// ---- helpers ----------------------------------------------------------------------------

std::string ct_MainFrame::LoadUiString(UINT id) const {
  char buffer[512];
  // The id is shifted to the interface language in force at this call, so a changed language shows
  // at the next load. Longer texts are cut at 511 characters.
  LoadString(GetModule() != nullptr ? GetModule()->hInstance : 0, win::WithLanguageBase(id), buffer, sizeof buffer);
  return buffer;
}

std::string ct_MainFrame::ProgramTitle() const { return LoadUiString(7); }

const TResponseTable& ct_MainFrame::ResponseTable() {
  // Built once, at the first call, on top of the base class's table. WM_FIRST and CM_FIRST keep
  // messages and commands apart, so command 261 cannot be taken for window message 261. A new
  // handler needs an entry here to be reached by its message.
  static const TResponseTable table(
      &TMDIFrame::ResponseTable(),
      {
          Response(WM_FIRST + WM_CLOSE, &ct_MainFrame::WMClose),
          Response(WM_FIRST + WM_DESTROY, &ct_MainFrame::WMDestroy),
          Response(WM_FIRST + WM_SIZE, &ct_MainFrame::WMSize),
          Response(WM_FIRST + WM_MOVE, &ct_MainFrame::WMMove),
          Response(WM_FIRST + WM_QUERYENDSESSION, &ct_MainFrame::WMQueryEndSession),
          Response(WM_FIRST + WM_ENDSESSION, &ct_MainFrame::WMEndSession),
          Response(WM_FIRST + WM_SYSCOMMAND, &ct_MainFrame::WMSysCommand),
          Response(WM_FIRST + WM_MOUSEACTIVATE, &ct_MainFrame::WMMouseActivate),
          Response(WM_FIRST + WM_DRAWCLIPBOARD, &ct_MainFrame::WMDrawClipboard),
          Response(WM_FIRST + WM_CHANGECBCHAIN, &ct_MainFrame::WMChangeCBChain),
          Response(WM_FIRST + WM_DDE_INITIATE, &ct_MainFrame::WMDDEInitiate),
          Response(WM_FIRST + WM_DDE_ACK, &ct_MainFrame::WMDDEAck),
          Response(WM_FIRST + TLM_LINKCLOSED, &ct_MainFrame::UMLinkLost),
          Response(WM_FIRST + TLM_RESUME, &ct_MainFrame::UMRestartSearch),
          Response(WM_FIRST + TLM_STOP, &ct_MainFrame::UMRestartSearch),
          Response(WM_FIRST + UM_CURSORMOVED, &ct_MainFrame::UMFirstIdle),
          Response(WM_FIRST + WM_SETCURSOR, &ct_MainFrame::WMSetCursor),
          Response(WM_FIRST + WM_MENUSELECT, &ct_MainFrame::WMMenuSelect),
          Response(WM_FIRST + WM_TIMER, &ct_MainFrame::WMTimer),
          Response(WM_FIRST + UM_SHAREDSTATUSTEXT, &ct_MainFrame::UMSharedStatusText),
          Response(WM_FIRST + UM_CLEARSTATUSTEXT, &ct_MainFrame::UMClearStatusText),
          Response(WM_FIRST + UM_REFLOWPROGRESS, &ct_MainFrame::UMReflowProgress),
          Response(WM_FIRST + UM_PROGRESSTICK, &ct_MainFrame::UMProgressTick),
          Response(WM_FIRST + UM_SELECTIONSTATE, &ct_MainFrame::UMSelectionState),
          Response(WM_FIRST + UM_COMMANDSTATE, &ct_MainFrame::UMCommandState),
          Response(WM_FIRST + UM_UPDATETITLE, &ct_MainFrame::UMUpdateTitle),
          Response(WM_FIRST + UM_LAYOUT, &ct_MainFrame::UMLayout),
          Response(WM_FIRST + UM_OPENPAIR, &ct_MainFrame::UMOpenPair),
          Response(WM_FIRST + UM_SAVEAS, &ct_MainFrame::UMSaveAs),
          Response(WM_FIRST + UM_CLOSEDOC, &ct_MainFrame::UMCloseDoc),
          Response(WM_FIRST + UM_NEXTPAIR, &ct_MainFrame::UMNextPair),
          Response(WM_FIRST + UM_PREVPAIR, &ct_MainFrame::UMPrevPair),
          Response(CM_FIRST + CM_QUIT, &ct_MainFrame::CMQuit),
          Response(CM_FIRST + CM_OPENPAIR, &ct_MainFrame::CMOpenPair),
          Response(CM_FIRST + CM_OPENTEXT, &ct_MainFrame::CMOpenText),
          Response(CM_FIRST + CM_CLOSEDOC, &ct_MainFrame::CMCloseDoc),
          Response(CM_FIRST + CM_CLOSEALL, &ct_MainFrame::CMCloseAll),
          Response(CM_FIRST + CM_SAVE, &ct_MainFrame::CMSave),
          Response(CM_FIRST + CM_SAVEAS, &ct_MainFrame::CMSaveAs),
          Response(CM_FIRST + CM_SAVEALL, &ct_MainFrame::CMSaveAll),
          Response(CM_FIRST + 261, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 262, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 263, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 264, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 265, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 266, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 267, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 268, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + 269, &ct_MainFrame::CMRecentFile),
          Response(CM_FIRST + CM_NEXTPAIR, &ct_MainFrame::CMNextPair),
          Response(CM_FIRST + CM_PREVPAIR, &ct_MainFrame::CMPrevPair),
          Response(CM_FIRST + CM_NEXTTEXT, &ct_MainFrame::CMNextText),
          Response(CM_FIRST + CM_PREVTEXT, &ct_MainFrame::CMPrevText),
          Response(CM_FIRST + CM_FIRSTPAIR, &ct_MainFrame::CMFirstPair),
          Response(CM_FIRST + CM_FIRSTTEXT, &ct_MainFrame::CMFirstText),
          Response(CM_FIRST + CM_LISTPAIRS, &ct_MainFrame::CMListPairs),
          Response(CM_FIRST + CM_LISTTEXTS, &ct_MainFrame::CMListTexts),
          Response(CM_FIRST + CM_SOURCEWINDOW, &ct_MainFrame::CMSourceWindow),
          Response(CM_FIRST + CM_TARGETWINDOW, &ct_MainFrame::CMTargetWindow),
          Response(CM_FIRST + CM_DICTWINDOW, &ct_MainFrame::CMDictWindow),
          Response(CM_FIRST + CM_NOTEBOOKWINDOW, &ct_MainFrame::CMNotebookWindow),
          Response(CM_FIRST + CM_NETWINDOW, &ct_MainFrame::CMNetWindow),
          Response(CM_FIRST + CM_GLOBALTEXT, &ct_MainFrame::CMGlobalText),
          Response(CM_FIRST + CM_GLOBALPAIRS, &ct_MainFrame::CMGlobalPairs),
          Response(WM_FIRST + UM_LANGUAGECHANGED, &ct_MainFrame::UMLanguageChanged),
          Response(WM_FIRST + UM_RELOADNET, &ct_MainFrame::UMReloadNet),
          Response(WM_FIRST + UM_SETTINGSCHANGED, &ct_MainFrame::UMSettingsChanged),
          Response(WM_FIRST + UM_FONTSCHANGED, &ct_MainFrame::UMFontsChanged),
          Response(WM_FIRST + UM_PROJECTCHANGED, &ct_MainFrame::UMProjectChanged),
          Response(WM_FIRST + UM_IGNOREDNOTICE, &ct_MainFrame::UMIgnoredNotice),
          Response(WM_FIRST + UM_WORKDIRCHANGED, &ct_MainFrame::UMWorkDirChanged),
          Response(WM_FIRST + UM_CHOOSEPROJECT, &ct_MainFrame::UMChooseProject),
          Response(WM_FIRST + WM_SYSCOLORCHANGE, &ct_MainFrame::WMSysColorChange),
          Response(WM_FIRST + UM_RECORDMACRO, &ct_MainFrame::UMRecordMacro),
          Response(WM_FIRST + UM_PLAYMACRO, &ct_MainFrame::UMPlayMacro),
          Response(WM_FIRST + UM_RECORDINGSTOPPED, &ct_MainFrame::UMRecordingStopped),
          Response(CM_FIRST + CM_PRINTSETUP, &ct_MainFrame::CMPrintSetup),
          Response(CM_FIRST + CM_DICTIONARY, &ct_MainFrame::CMDictionary),
          Response(CM_FIRST + CM_PROJECT, &ct_MainFrame::CMProject),
          Response(CM_FIRST + CM_PROFILE, &ct_MainFrame::CMProfile),
          Response(CM_FIRST + CM_NETSETTINGS, &ct_MainFrame::CMNetSettings),
          Response(CM_FIRST + CM_SETTINGSDIALOG72, &ct_MainFrame::CMSettingsDialog72),
          Response(CM_FIRST + CM_CODEPAGES, &ct_MainFrame::CMCodePages),
          Response(CM_FIRST + CM_ALIGNOPTIONS, &ct_MainFrame::CMAlignOptions),
          Response(CM_FIRST + CM_INSERTEXTRACT, &ct_MainFrame::CMInsertExtract),
          Response(CM_FIRST + CM_RECORDMACRO, &ct_MainFrame::CMRecordMacro),
          Response(CM_FIRST + CM_STOPRECORDING, &ct_MainFrame::CMStopRecording),
          Response(CM_FIRST + CM_MACRO, &ct_MainFrame::CMMacro),
          Response(CM_FIRST + CM_WORKDIR, &ct_MainFrame::CMWorkDir),
          Response(CM_FIRST + CM_HELPINDEX, &ct_MainFrame::CMHelpIndex),
          Response(CM_FIRST + CM_HELPONHELP, &ct_MainFrame::CMHelpOnHelp),
          Response(CM_FIRST + CM_ABOUT, &ct_MainFrame::CMAbout),
          Response(CM_FIRST + CM_MODULEDIALOG, &ct_MainFrame::CMModuleDialog),
      });
  return table;
}
