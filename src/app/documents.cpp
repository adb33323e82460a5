/*
 * Builds documents by opening texts in the registry lists, setting their expressions and flags,
 * loading those that come from files, and making windows over them while messages are pumped.
 * Closing a pair or a single text runs in a fixed order: the member windows are asked, then shut
 * down, and only then do the texts go back to their lists. The global views show the first texts
 * of the shared lists, so their Close only minimises and the real shutdown waits for the
 * destructor.
 */
#include "app/documents.h"

#include <filesystem>
#include <vector>

#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "app/seams.h"
#include "app/textlist.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/win/res_load.h"

namespace {

// Swaps only the last extension and keeps the directory; the dot is supplied. "letter.eng" with
// "REM" gives "letter.REM".
std::string WithExt(const std::string& name, const char* ext) {
  std::filesystem::path p(name);
  p.replace_extension(ext);
  return p.string();
}

// The error_code overload does not throw on a file-system error; such a path counts as absent.
bool Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

// The identifier is shifted to the interface language first. Texts longer than 255 characters are
// cut to fit the buffer.
std::string UiString(UINT id) {
  char buffer[256];
  LoadString(0, win::WithLanguageBase(id), buffer, sizeof buffer);
  return buffer;
}

// The dictionary texts' own tags: 0x11 "&" 0x10 "|" 0x1D "|" 0x1C.
const ct_RegExpr& DictionaryTagExpr() {
  // Built at the first call and then shared by the dictionaries of the pairs and of the global
  // view.
  static const ct_RegExpr expr("\x11&\x10|\x1D|\x1C", 0, 0);
  return expr;
}

HWND MakeWindow(ct_MainFrame* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
                bool global = false) {
  return app::GetTextWindowFactory().Make(frame, doc, kind, mask, text, global);
}

void Pump(ct_MainFrame* frame) { PumpBusyMessages(frame != nullptr ? frame->HWindow : 0); }

}  // namespace

std::string& ExchangeText() {
  static std::string text;
  return text;
}

namespace app {
// The mode is read once, at this call: a text whose u_CtrlMode changes later needs another call.
// The text only points at the shared expression.
void UsePairMarker(ct_TxtRows* text) {
  text->po_MarkerExpr =
      &engine::SharedMarkerExpr(text->u_CtrlMode ? engine::MarkerKind::kCtrl : engine::MarkerKind::kPair);
}
}  // namespace app

// ---- the base -----------------------------------------------------------------------------

int ct_DocBase::Close() {
  u_Closing = 1;
  return 1;
}

// Members are numbered from 1. The handles are copied because answering may show a dialog or close
// a window, which would shift the entries under a running index.
int ct_DocBase::QueryMembers() {
  // Taken first: a window that leaves while another answers is skipped.
  std::vector<HWND> members;
  for (uint16_t i = 1; i <= GetCount(); ++i) members.push_back(GetEntry(i).h_Wnd);
  for (HWND wnd : members)
    if (IsWindow(wnd) && SendMessage(wnd, WM_QUERYENDSESSION, 0, 0) == 0) return 0;
  return 1;
}

void ct_DocBase::BringAllToTop() {
  for (uint16_t i = 1; i <= GetCount(); ++i) BringWindowToTop(GetEntry(i).h_Wnd);
}

// The focus goes to the last match in member order, after all matches are raised. With no match
// the focus stays where it is.
void ct_DocBase::BringToTop(uint32_t mask) {
  HWND last = 0;
  for (uint16_t i = 1; i <= GetCount(); ++i)
    if (GetEntry(i).u_Mask & mask) {
      BringWindowToTop(GetEntry(i).h_Wnd);
      last = GetEntry(i).h_Wnd;
    }
  if (last != 0) SetFocus(last);
}

// ---- a language pair ------------------------------------------------------------------------

ct_PairDoc::ct_PairDoc(ct_MainFrame* frame, std::string name, int16_t sourceFont, int16_t targetFont,
                       int16_t sourceScript, int16_t targetScript, int withWindows, uint16_t startSegment) {
  // Lives until the constructor returns, so it also covers the messages handled by the pumps
  // below.
  app::BuildingDocument building;
  u_Closing = 0;
  ct_ProjectSettings& project = GetProjectSettings();
  const HWND frameWnd = frame != nullptr ? frame->HWindow : 0;

  // Notebook.
  const std::string notebookName = WithExt(name, "REM");
  // Font and script arguments go own side first, other side second. The notebook, like the target,
  // leads with the target's; the source text below has them reversed.
  po_Notebook = co_RemList.Open(notebookName.c_str(), 1, targetFont, sourceFont, targetScript, sourceScript);
  po_Notebook->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kNotebook);
  if (Exists(notebookName)) {
    po_Notebook->CheckBackup(frameWnd);
    po_Notebook->Load();
  } else {
    // A new notebook gets its start position with undo off, so that step cannot be undone. The
    // modified flags are cleared after SetPos, so an untouched notebook does not count as changed.
    po_Notebook->u_UndoOn = 0;
    po_Notebook->SetPos(ct_TextPos{1, 0}, 0);
    po_Notebook->u_Modified = 0;
    po_Notebook->u_ModifiedSinceAutosave = 0;
    po_Notebook->u_UndoOn = 1;
  }
  // Without windows the dictionary and network texts are not opened at all and their pointers stay
  // null, which is why Close tests each one.
  if (withWindows) {
    MakeWindow(frame, this, app::kKindNotebook, app::kMaskNotebook, po_Notebook);
    Pump(frame);
    // Dictionary: made empty, never read from a file.
    po_Dictionary = co_DicList.Open(WithExt(name, "DIC").c_str(), 1, targetFont, sourceFont, targetScript, sourceScript);
    po_Dictionary->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kDictionary);
    po_Dictionary->AddTagRegExpr(DictionaryTagExpr());
    po_Dictionary->u_UndoOn = 0;
    po_Dictionary->u_ReadOnly = 1;
    MakeWindow(frame, this, app::kKindDictionary, app::kMaskDictionary, po_Dictionary);
    Pump(frame);
    // Network.
    po_Network = co_NetList.Open(WithExt(name, "NET").c_str(), 1, targetFont, sourceFont, targetScript, sourceScript);
    // This text is in control mode from the start, so its marker is set directly and not chosen by
    // UsePairMarker.
    po_Network->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kCtrl);
    po_Network->SetTagRegExprs(project.GetTagRegExprs());
    po_Network->u_CtrlMode = 1;
    MakeWindow(frame, this, app::kKindNetwork, app::kMaskNetwork, po_Network);
    Pump(frame);
  }
  // Source.
  if (frame != nullptr) {
    frame->BeginBusy();
    frame->SetStatusText(UiString(24).c_str(), 0, 0);
  }
  // The extension of the name passed in does not matter: the project's codes replace it for source
  // and target alike.
  const std::string sourceName = WithExt(name, project.ac_Source);
  po_Source = co_SrcList.Open(sourceName.c_str(), 1, sourceFont, targetFont, sourceScript, targetScript);
  app::UsePairMarker(po_Source);
  po_Source->SetTagRegExprs(project.GetTagRegExprs());
  po_Source->Load();
  po_Source->u_ReadOnly = 1;
  // The busy state ends before the window is made and messages are pumped; each BeginBusy needs
  // its EndBusy under the same frame test.
  if (frame != nullptr) frame->EndBusy();
  if (withWindows) {
    MakeWindow(frame, this, app::kKindSource, app::kMaskSource, po_Source);
    Pump(frame);
  }
  // Target.
  if (frame != nullptr) {
    frame->BeginBusy();
    frame->SetStatusText(UiString(25).c_str(), 0, 0);
  }
  const std::string targetName = WithExt(name, project.ac_Target);
  po_Target = co_DstList.Open(targetName.c_str(), 1, targetFont, sourceFont, targetScript, sourceScript);
  app::UsePairMarker(po_Target);
  po_Target->SetTagRegExprs(project.GetTagRegExprs());
  // The backup check comes before Load, as with the notebook. The source, set read-only, has none.
  po_Target->CheckBackup(frameWnd);
  po_Target->Load();
  po_Target->LoadBookmarks();
  if (frame != nullptr) frame->EndBusy();
  if (withWindows) {
    const HWND target = MakeWindow(frame, this, app::kKindTarget, app::kMaskTarget, po_Target);
    Pump(frame);
    // Posted, not sent, so the jump waits in the queue and the redraw follows it. The segment is
    // in the low word and 1 in the high word: segment 12 gives 0x0001000C. A startSegment of 0
    // means no jump.
    if (startSegment != 0 && target != 0) {
      PostMessage(target, UM_SYNCGOTO, 0xFFFD, MAKELONG(startSegment, 1));
      PostMessage(target, UM_REDRAW, 0, 0);
    }
  }
}

int ct_PairDoc::Close() {
  u_Closing = 1;
  // Nothing has been changed up to here, so a refusal only has to take back the closing mark and
  // the pair goes on as before.
  if (!QueryMembers()) {
    u_Closing = 0;
    return 0;
  }
  // Must be asked before UM_SHUTDOWN, while the target window can still answer. A result of 0 or
  // less leaves the stored segment alone.
  const int32_t segment = Send(app::kMaskTarget, UM_GETSEGMENT, 0, 0);
  if (po_Target != nullptr && segment > 0)
    GetSettings().SetLastSegment(po_Target->o_Name.GetStr(), static_cast<uint16_t>(segment));
  // The mask with all bits set reaches members of any kind. Windows go before their texts are
  // closed, since they display them.
  Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
  if (po_Source != nullptr) co_SrcList.Close(po_Source);
  if (po_Target != nullptr) co_DstList.Close(po_Target);
  if (po_Notebook != nullptr) co_RemList.Close(po_Notebook);
  if (po_Dictionary != nullptr) co_DicList.Close(po_Dictionary);
  if (po_Network != nullptr) co_NetList.Close(po_Network);
  // Cleared so that GetName returns "" and a repeated Close does not hand a text back twice.
  po_Source = po_Target = po_Notebook = po_Dictionary = po_Network = nullptr;
  return 1;
}

// Only windows with the target bit are told. The notebook is not saved by this call, and a pair
// built without windows has no receiver.
void ct_PairDoc::Save() { Send(app::kMaskTarget, UM_SAVE, 0, 0); }

// Also "" for the global view, which never sets po_Target.
const char* ct_PairDoc::GetName() const { return po_Target != nullptr ? po_Target->o_Name.GetStr() : ""; }

// ---- a single text ----------------------------------------------------------------------------

ct_TextDoc::ct_TextDoc(ct_MainFrame* frame, const std::string& file, int16_t font, int16_t script, int withWindow) {
  app::BuildingDocument building;
  u_Closing = 0;
  if (frame != nullptr) frame->SetStatusText(UiString(23).c_str(), 0, 0);
  // A single text has no other side, so the same font and script fill both places.
  po_Text = co_TxtList.Open(file.c_str(), 0, font, font, script, script);
  po_Text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kLine);
  po_Text->CheckBackup(frame != nullptr ? frame->HWindow : 0);
  po_Text->Load();
  po_Text->u_ProtectedMask = 0;
  if (withWindow) {
    // The window carries the target mask although its kind is the single text, so calls that
    // select by kMaskTarget find it too.
    MakeWindow(frame, this, app::kKindSingleText, app::kMaskTarget, po_Text);
    PumpMessages();
  }
}

int ct_TextDoc::Close() {
  u_Closing = 1;
  if (!QueryMembers()) {
    u_Closing = 0;
    return 0;
  }
  Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
  if (po_Text != nullptr) co_TxtList.Close(po_Text);
  po_Text = nullptr;
  return 1;
}

void ct_TextDoc::Save() { Send(0xFFFFFFFFu, UM_SAVE, 0, 0); }

const char* ct_TextDoc::GetName() const { return po_Text != nullptr ? po_Text->o_Name.GetStr() : ""; }

// ---- the global views -------------------------------------------------------------------------

ct_GlobalDoc::ct_GlobalDoc(ct_MainFrame* frame) {
  app::BuildingDocument building;
  u_Closing = 0;
  std::string base = UiString(1);
  // The last character of the string is dropped and the rest names the view's own two texts, the
  // network one with ".net" added. The test is needed because pop_back on an empty string is
  // undefined.
  if (!base.empty()) base.pop_back();
  ct_ProjectSettings& project = GetProjectSettings();
  // Notebook, source and target windows start from texts of the shared lists. Their po_ members
  // stay null, as this view does not own those texts.
  MakeWindow(frame, this, app::kKindNotebook, app::kMaskNotebook, co_RemList.First(), true);
  PumpMessages();
  po_Dictionary = co_DicList.Open(base.c_str(), 1, 1, 1, 0, 0);
  po_Dictionary->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kDictionary);
  po_Dictionary->AddTagRegExpr(DictionaryTagExpr());
  po_Dictionary->u_UndoOn = 0;
  MakeWindow(frame, this, app::kKindDictionary, app::kMaskDictionary, po_Dictionary, true);
  PumpMessages();
  po_Network = co_NetList.Open((base + ".net").c_str(), 1, 1, 1, 0, 0);
  po_Network->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kCtrl);
  po_Network->SetTagRegExprs(project.GetTagRegExprs());
  po_Network->u_CtrlMode = 1;
  MakeWindow(frame, this, app::kKindNetwork, app::kMaskNetwork, po_Network, true);
  PumpMessages();
  MakeWindow(frame, this, app::kKindSource, app::kMaskSource, co_SrcList.First(), true);
  PumpMessages();
  MakeWindow(frame, this, app::kKindTarget, app::kMaskTarget, co_DstList.First(), true);
  PumpMessages();
}

// No member is asked here, unlike in ct_PairDoc::Close. Only the dictionary and network texts are
// closed, because the view opened just these two; the others belong to their pairs.
ct_GlobalDoc::~ct_GlobalDoc() {
  Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
  if (po_Dictionary != nullptr) co_DicList.Close(po_Dictionary);
  if (po_Network != nullptr) co_NetList.Close(po_Network);
  po_Dictionary = po_Network = nullptr;
}

// Returning 0 tells the caller to keep the document. u_Closing stays untouched, so the view can be
// activated again.
int ct_GlobalDoc::Close() {
  for (uint16_t i = 1; i <= GetCount(); ++i) ShowWindow(GetEntry(i).h_Wnd, SW_MINIMIZE);
  return 0;
}

void ct_GlobalDoc::Activate() {
  HWND last = 0;
  // GetCount is read anew in each round, since the pump inside may let windows come or go.
  for (uint16_t i = 1; i <= GetCount(); ++i) {
    last = GetEntry(i).h_Wnd;
    ShowWindow(last, SW_SHOWNORMAL);
    BringWindowToTop(last);
    PumpMessages();
  }
  if (last == 0) return;
  // The parent gets the focus first and the pump lets that change be handled before the focus
  // moves on to the last window shown.
  SetFocus(GetParent(last));
  PumpMessages();
  SetFocus(last);
}

ct_AllTextDoc::ct_AllTextDoc(ct_MainFrame* frame) {
  app::BuildingDocument building;
  u_Closing = 0;
  MakeWindow(frame, this, app::kKindSingleText, app::kMaskTarget, co_TxtList.First(), true);
  PumpMessages();
}

// The view opened no text of its own, so nothing is handed back to co_TxtList.
ct_AllTextDoc::~ct_AllTextDoc() {
  if (QueryMembers()) Send(0xFFFFFFFFu, UM_SHUTDOWN, 0, 0);
  po_Text = nullptr;
}

int ct_AllTextDoc::Close() {
  for (uint16_t i = 1; i <= GetCount(); ++i) ShowWindow(GetEntry(i).h_Wnd, SW_MINIMIZE);
  return 0;
}

// Restores and raises the first member only and, unlike the pair view, does not set the focus.
void ct_AllTextDoc::Activate() {
  if (GetCount() == 0) return;
  ShowWindow(GetEntry(1).h_Wnd, SW_SHOWNORMAL);
  BringWindowToTop(GetEntry(1).h_Wnd);
}
