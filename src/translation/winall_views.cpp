// The global views of the language pairs' targets, sources and notebooks,
// of all single texts, and the shared dictionary window.
#include <string>

#include "app/messages.h"
#include "app/textlist.h"
#include "engine/txtrows.h"
#include "platform/dusmora/observer.h"
#include "platform/win/farptr.h"
#include "translation/winall.h"
#include "translation/winall_parts.h"

using dusmora::kTextClosing;
using dusmora::kTextOpened;

// ---- targets --------------------------------------------------------------------------------

ct_WinAllDst::ct_WinAllDst(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinDst(parent, text, document) {
  // From here on the list calls Notify for its texts, so the window must stay registered for its
  // whole life. The destructor takes it out again with the same pointer.
  co_DstList.AddObserver(this);
  // Attr is read when the window is created, so the style has to be set here in the constructor.
  // The view then opens as an icon.
  Attr.Style |= WS_MINIMIZE;
}

// Undoes the constructor's registration. Without it the list would go on notifying a destroyed
// window.
ct_WinAllDst::~ct_WinAllDst() { co_DstList.RemoveObserver(this); }

// The base class fills the class structure with the icon of a pair's window. The global icon must
// therefore be set after that call, or it would be overwritten.
void ct_WinAllDst::GetWindowClass(WNDCLASS& wc) {
  ct_WinDst::GetWindowClass(wc);
  winall::SetIcon(wc, "ALLDST", GetModule());
}

// The title needs the window handle and the cursor, so the base class sets up first. SetTitle also
// stores the cursor's part in u_TitlePart, the value against which FollowTitle later compares.
void ct_WinAllDst::SetupWindow() {
  ct_WinDst::SetupWindow();
  winall::SetTitle(*this, u_TitlePart);
}

// Keeps the view's parts in step with the list. An opened text is added, while a closing one must
// be gone from every stored position before this returns. Other events leave without a refresh.
void ct_WinAllDst::Notify(uint16_t event, uint16_t, void* item) {
  auto* text = static_cast<ct_TxtRows*>(item);
  if (event == kTextOpened) {
    o_View.Add(text);
    o_CheckPos = ct_SegRef{};
  } else if (event == kTextClosing) {
    // LeavePart goes first: the start of the view used below must be that of the remaining parts.
    // It also sets u_TitlePart to 0, which no part has, so the next cursor message writes the
    // title anew.
    winall::LeavePart(*this, text, u_TitlePart);
    o_CheckPos = ct_SegRef{};
    o_ReferencePos = ct_SegRef{};
    o_LookupCursor.GoViewStart();
  } else {
    return;
  }
  // An opened text needs the update alone. The flag is true for a closing one, whose rows may
  // still be on the screen.
  winall::Refresh(*this, event == kTextClosing);
}

// A value of 13 in WParam marks a message passed on by a partner window: the title is checked, but
// nothing is sent further. A move made here with WParam 0 runs the base handler and reaches the
// source window as 13, where it ends. Without this test the two windows would notify each other
// without end.
void ct_WinAllDst::UMCursorMovedAll(TMessage& msg) {
  winall::FollowTitle(*this, u_TitlePart);
  if (msg.WParam == 13) return;
  UMCursorMovedDst(msg);
  SendToSet(kSetMaskSrc, UM_CURSORMOVED, 13, 0);
}

// The marks go out of every part before the base handler repaints, so the repaint no longer shows
// them. Next returns 0 after the last part, which ends the loop.
void ct_WinAllDst::UMSearchRestartAll(TMessage& msg) {
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) o_View.GetText(part)->ClearHitMarks();
  UMSearchRestart(msg);
}

// Entries here take the place of those in the base table for the same message. The base handler
// then runs only if the new one calls it, as UMCursorMovedAll and UMSearchRestartAll do.
const TResponseTable& ct_WinAllDst::ResponseTable() {
  static const TResponseTable table(&ct_WinDst::ResponseTable(),
                                    {
                                        Response(WM_FIRST + UM_CURSORMOVED, &ct_WinAllDst::UMCursorMovedAll),
                                        Response(WM_FIRST + UM_SEARCHRESTART, &ct_WinAllDst::UMSearchRestartAll),
                                    });
  return table;
}

// ---- sources --------------------------------------------------------------------------------

ct_WinAllSrc::ct_WinAllSrc(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSrc(parent, text, document) {
  co_SrcList.AddObserver(this);
  Attr.Style |= WS_MINIMIZE;
}

ct_WinAllSrc::~ct_WinAllSrc() { co_SrcList.RemoveObserver(this); }

void ct_WinAllSrc::GetWindowClass(WNDCLASS& wc) {
  ct_WinSrc::GetWindowClass(wc);
  winall::SetIcon(wc, "ALLSRC", GetModule());
}

void ct_WinAllSrc::SetupWindow() {
  ct_WinSrc::SetupWindow();
  winall::SetTitle(*this, u_TitlePart);
}

// The source view also carries the state of a running search. A new text reopens a finished
// search, and a closing one resets the search positions, since they may lie in the part that goes.
void ct_WinAllSrc::Notify(uint16_t event, uint16_t, void* item) {
  auto* text = static_cast<ct_TxtRows*>(item);
  if (event == kTextOpened) {
    o_View.Add(text);
    // The search had perhaps gone round: it takes in the new text.
    o_Search.u_Complete = 0;
    o_Search.u_Wrapped = 0;
  } else if (event == kTextClosing) {
    // The resets below move positions to the first part, so the closing text has to be out of the
    // view by then.
    winall::LeavePart(*this, text, u_TitlePart);
    u_LastPart = 0;
    u_LastSegment = 0;
    o_Search.u_Wrapped = 0;
    o_Search.u_RestartPending = 0;
    o_Search.o_SearchPos.First();
    o_Search.o_RestartPos.First();
    o_Search.u_Pending = 0;
    o_Search.u_InFlight = 0;
    o_Runs.o_RunCursor.GoViewStart();
    // Comes last, when no search position and no pending request refers to the closed text any
    // more.
    ContinueSearch();
  } else {
    return;
  }
  winall::Refresh(*this, event == kTextClosing);
}

// The counterpart of the target view's handler, with the same rule for 13: a move made here is
// passed to the target window once and is not answered.
void ct_WinAllSrc::UMCursorMovedAll(TMessage& msg) {
  winall::FollowTitle(*this, u_TitlePart);
  if (msg.WParam == 13) return;
  UMCursorMovedSrc(msg);
  SendToSet(kSetMaskDst, UM_CURSORMOVED, 13, 0);
}

// A full restart: the hits found so far are dropped in every part, the target window is told to do
// likewise, and the search is restarted with true.
void ct_WinAllSrc::UMSearchRestartAll(TMessage&) {
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) o_View.GetText(part)->ClearHitMarks();
  SendToSet(kSetMaskDst, UM_SEARCHRESTART, 0, 0);
  RestartSearch(true);
}

// Unlike the full restart, this clears the searched flags but keeps the hit marks, and the target
// window is not told. The false passed on sets it apart from a restart of the whole search.
void ct_WinAllSrc::UMSearchRestartAtCursorAll(TMessage&) {
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part))
    o_View.GetText(part)->ClearSearchedFlags();
  RestartSearch(false);
}

const TResponseTable& ct_WinAllSrc::ResponseTable() {
  static const TResponseTable table(
      &ct_WinSrc::ResponseTable(),
      {
          Response(WM_FIRST + UM_CURSORMOVED, &ct_WinAllSrc::UMCursorMovedAll),
          Response(WM_FIRST + UM_SEARCHRESTART, &ct_WinAllSrc::UMSearchRestartAll),
          Response(WM_FIRST + UM_SEARCHRESTARTATCURSOR, &ct_WinAllSrc::UMSearchRestartAtCursorAll),
      });
  return table;
}

// ---- notebooks ------------------------------------------------------------------------------

ct_WinAllRem::ct_WinAllRem(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinRem(parent, text, document) {
  co_RemList.AddObserver(this);
  Attr.Style |= WS_MINIMIZE;
}

ct_WinAllRem::~ct_WinAllRem() { co_RemList.RemoveObserver(this); }

void ct_WinAllRem::GetWindowClass(WNDCLASS& wc) {
  ct_WinRem::GetWindowClass(wc);
  winall::SetIcon(wc, "ALLREM", GetModule());
}

void ct_WinAllRem::SetupWindow() {
  ct_WinRem::SetupWindow();
  winall::SetTitle(*this, u_TitlePart);
}

// After a close the remembered part and segment are set to 0, a place no cursor can have.
// FollowReference then treats the next cursor position as new, even if it happens to equal the old
// one.
void ct_WinAllRem::Notify(uint16_t event, uint16_t, void* item) {
  auto* text = static_cast<ct_TxtRows*>(item);
  if (event == kTextOpened) {
    o_View.Add(text);
  } else if (event == kTextClosing) {
    winall::LeavePart(*this, text, u_TitlePart);
    u_LastPart = 0;
    u_LastSegment = 0;
  } else {
    return;
  }
  winall::Refresh(*this, event == kTextClosing);
}

// The source window is told here, and the base handler tells the target window itself. Both get
// 13, so neither sends the move back.
void ct_WinAllRem::UMCursorMovedAll(TMessage& msg) {
  winall::FollowTitle(*this, u_TitlePart);
  if (msg.WParam == 13) return;
  SendToSet(kSetMaskSrc, UM_CURSORMOVED, 13, 0);
  UMCursorMovedRem(msg);
}

const TResponseTable& ct_WinAllRem::ResponseTable() {
  static const TResponseTable table(&ct_WinRem::ResponseTable(),
                                    {Response(WM_FIRST + UM_CURSORMOVED, &ct_WinAllRem::UMCursorMovedAll)});
  return table;
}

// ---- single texts ---------------------------------------------------------------------------

ct_WinAllTxt::ct_WinAllTxt(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSet(parent, text, wintext::kTxt, document, wintext::SetMaskOf(wintext::kTxt)) {
  co_TxtList.AddObserver(this);
  Attr.Style |= WS_MINIMIZE;
}

ct_WinAllTxt::~ct_WinAllTxt() { co_TxtList.RemoveObserver(this); }

void ct_WinAllTxt::GetWindowClass(WNDCLASS& wc) {
  ct_WinSet::GetWindowClass(wc);
  winall::SetIcon(wc, "ALLTXT", GetModule());
}

void ct_WinAllTxt::SetupWindow() {
  ct_WinSet::SetupWindow();
  winall::SetTitle(*this, u_TitlePart);
}

// This view keeps no search or lookup positions of its own, so what LeavePart resets is enough.
void ct_WinAllTxt::Notify(uint16_t event, uint16_t, void* item) {
  auto* text = static_cast<ct_TxtRows*>(item);
  if (event == kTextOpened)
    o_View.Add(text);
  else if (event == kTextClosing)
    winall::LeavePart(*this, text, u_TitlePart);
  else
    return;
  winall::Refresh(*this, event == kTextClosing);
}

// There is no test for 13 here, because this handler passes nothing on to other windows and so
// cannot start a loop.
void ct_WinAllTxt::UMCursorMovedAll(TMessage&) {
  CursorMoved();
  winall::FollowTitle(*this, u_TitlePart);
}

const TResponseTable& ct_WinAllTxt::ResponseTable() {
  static const TResponseTable table(&ct_WinSet::ResponseTable(),
                                    {Response(WM_FIRST + UM_CURSORMOVED, &ct_WinAllTxt::UMCursorMovedAll)});
  return table;
}

// ---- the shared dictionary ------------------------------------------------------------------

ct_WinAllDic::ct_WinAllDic(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinDic(parent, text, document) {
  // This window observes no list. Its one text is refilled for whichever pair is shown, so it
  // needs neither Notify nor a destructor.
  Attr.Style |= WS_MINIMIZE;
}

void ct_WinAllDic::GetWindowClass(WNDCLASS& wc) {
  ct_WinDic::GetWindowClass(wc);
  winall::SetIcon(wc, "ALLDIC", GetModule());
}

namespace {

// The dictionary text of the pair whose source text this is. The global
// view's own dictionary text sits in the same list, and pairs opened
// without windows have none, so the place in the source list does not
// name it; the pair's texts share the file's stem.
ct_TxtRows* PairDictionaryOf(const ct_TxtRows& source, const ct_TxtRows* own) {
  // The last dot counts as the start of an extension only if no slash follows it. "a.b/manual.TXT"
  // gives "a.b/manual.DIC", while "a.b/manual" keeps its whole name and also gives
  // "a.b/manual.DIC".
  std::string stem = source.o_Name.GetStr();
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && stem.find('/', dot) == std::string::npos) stem.resize(dot);
  ct_TxtRows* found = co_DicList.FindByName((stem + ".DIC").c_str());
  // The search can hit the global view's own text. Copying its settings onto itself would leave
  // those of the previous pair in place, so it counts as not found.
  return found != own ? found : nullptr;
}

}  // namespace

// The base handler empties the list first, whatever lParam holds. The pointer is then used only if
// the source list knows it: IndexOf gives 0 for a text that is not there, and fonts and scripts
// stay as they were.
void ct_WinAllDic::UMResetViewAll(TMessage& msg) {
  UMResetView(msg);
  const ct_TxtRows* source = win::FarPointer<ct_TxtRows>(msg.LParam);
  ct_TxtRows* own = CursorText();
  if (source == nullptr || own == nullptr || co_SrcList.IndexOf(source) == 0) return;
  if (const ct_TxtRows* dictionary = PairDictionaryOf(*source, own)) {
    // Fonts and scripts change together, because a lookup normalises its term with the scripts of
    // this text.
    own->i_MainFont = dictionary->i_MainFont;
    own->i_AltFont = dictionary->i_AltFont;
    own->i_MainScript = dictionary->i_MainScript;
    own->i_AltScript = dictionary->i_AltScript;
  } else {
    // A pair without windows: its dictionary would be in the target's
    // order, the source's languages swapped.
    own->i_MainFont = source->i_AltFont;
    // With main script 1 and alternative script 2 in the source, the dictionary gets main 2 and
    // alternative 1.
    own->i_AltFont = source->i_MainFont;
    own->i_MainScript = source->i_AltScript;
    own->i_AltScript = source->i_MainScript;
  }
}

const TResponseTable& ct_WinAllDic::ResponseTable() {
  static const TResponseTable table(&ct_WinDic::ResponseTable(),
                                    {Response(WM_FIRST + UM_RESETVIEW, &ct_WinAllDic::UMResetViewAll)});
  return table;
}
