/*
 * Runs the dictionary and notebook windows as message handlers that exchange their texts with the
 * partner windows through ExchangeText and SendToSet. A dictionary list is built in steps: a reset
 * drops the old entries, mark messages hand in terms, and the redraw message flushes them into the
 * text. The notebook ties its segments to the target window's bookmarks, segment s standing for
 * bookmark s - 1, and remembers the last place it followed. Between windows a part travels as its
 * index in the view, and the receiver turns it back into a handle of its own view.
 */
#include "translation/windic.h"

#include "app/documents.h"
#include "app/messages.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/module.h"
#include "platform/win/constants.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"
#include "translation/wintexts.h"

using namespace engine;

// ---- dictionary ----------------------------------------------------------------------------

ct_WinDic::ct_WinDic(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSet(parent, text, wintext::kDic, document, kSetMaskDic) {}

void ct_WinDic::GetWindowClass(WNDCLASS& wc) {
  ct_WinSet::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "DIC");
}

LPCSTR ct_WinDic::GetClassName() { return "Dic"; }

// The request goes through the document, so a window without one sends nothing. The result is 1
// either way.
int16_t ct_WinDic::SaveTexts(int16_t) {
  if (po_Document != nullptr) po_Document->Send(kSetMaskDst, UM_SAVEBOOKMARKS, 13, 0);
  return 1;
}

bool ct_WinDic::ShortEntries() const {
  const ct_Settings& settings = GetSettings();
  // The remainder keeps the index inside the table whatever number the settings hold.
  return (settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][wintext::kDic][2] & 8) != 0;
}

// The list state goes before the view, so that entries still pending for the previous segment
// cannot turn up in the new one.
void ct_WinDic::UMResetView(TMessage&) {
  o_List.Reset();
  ResetView();
}

void ct_WinDic::UMMarkTerm(TMessage&) {
  // The term comes in through the exchange text, so the sender must have filled it before this
  // message. The list shows up in the text with the redraw message.
  o_List.MarkTerm(*CursorText(), ExchangeText(), transwin::LookUp, ShortEntries());
}

void ct_WinDic::UMRedraw(TMessage&) {
  // The cursor goes to the start only if the flush reports a change. Otherwise the reader's place
  // in the list is kept.
  if (o_List.Flush(*CursorText())) o_Cursor.GoViewStart();
  UpdateAfterCommand(0);
}

void ct_WinDic::UMDictTranslation(TMessage& msg) {
  msg.Result = dicthits::ct_DictList::Translation(*CursorText(), ExchangeText()) ? 1 : 0;
}

void ct_WinDic::UMDictLookup(TMessage&) {
  ct_TxtRows& text = *CursorText();
  // The term is normalised with the scripts of the text shown, so that it can be compared with its
  // rows. Row 0 means no hit, and then cursor, block and scroll position stay as they are.
  const uint16_t s = dicthits::FindHitRow(text, dicthits::NormalisedTerm(ExchangeText(), text.i_MainScript,
                                                                         text.i_AltScript));
  if (s == 0) return;
  o_Block.Clear();
  o_Cursor.SetPartPos(o_Cursor.u_Part, s, 0);
  CursorRowToTop();
  UpdateAfterCommand(0);
}

void ct_WinDic::WMLButtonDblClk(TMessage& msg) {
  if ((msg.WParam & MK_CONTROL) != 0) {
    // With Ctrl held the click gets the ordinary handling. The handler is looked up in the base
    // table, because this class's own table would lead straight back here.
    if (TResponseFn fn = ct_WinSet::ResponseTable().Find(WM_FIRST + WM_LBUTTONDBLCLK))
      (this->*fn)(msg);
    else
      DefWndProc(msg);
    return;
  }
  ct_TxtRows& text = *CursorText();
  if (text.GetSegCount() < 2) return;
  uint16_t s = o_Cursor.GetTextPos().u_Seg;
  // On a marker the row below is meant, except in the last row, which has none. With 5 rows a
  // marker in row 3 leads to row 4, and one in row 5 stays there.
  if ((o_Cursor.GetAttr() & kAttrMarker) != 0 && s < text.GetSegCount()) ++s;
  const ct_Row& row = text.GetRow(s);
  const std::string term = dicthits::ShownTerm(std::string(row.GetText(), row.GetLen()));
  if (!term.empty()) ct_TermLink::Get().ShowTerm(term.c_str());
}

const TResponseTable& ct_WinDic::ResponseTable() {
  static const TResponseTable table(&ct_WinSet::ResponseTable(),
                                    {
                                        Response(WM_FIRST + UM_REDRAW, &ct_WinDic::UMRedraw),
                                        Response(WM_FIRST + UM_RESETVIEW, &ct_WinDic::UMResetView),
                                        Response(WM_FIRST + UM_MARKTERM, &ct_WinDic::UMMarkTerm),
                                        Response(WM_FIRST + UM_DICTTRANSLATION, &ct_WinDic::UMDictTranslation),
                                        Response(WM_FIRST + UM_DICTLOOKUP, &ct_WinDic::UMDictLookup),
                                        Response(WM_FIRST + WM_LBUTTONDBLCLK, &ct_WinDic::WMLButtonDblClk),
                                    });
  return table;
}

// ---- notebook ------------------------------------------------------------------------------

ct_WinRem::ct_WinRem(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSync(parent, text, wintext::kRem, document, kSetMaskRem) {}

void ct_WinRem::GetWindowClass(WNDCLASS& wc) {
  ct_WinSync::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "REM");
}

LPCSTR ct_WinRem::GetClassName() { return "Rem"; }

// Moves the target window to the bookmark of the cursor's segment, but only when the cursor has
// entered another segment or part. Moves within a segment just pass on the cursor message.
void ct_WinRem::FollowReference() {
  const uint16_t s = o_Cursor.GetTextPos().u_Seg;
  if (o_Cursor.u_Part == u_LastPart && s == u_LastSegment) {
    SendToSet(kSetMaskDst, UM_CURSORMOVED, 13, 0);
    return;
  }
  u_LastPart = o_Cursor.u_Part;
  u_LastSegment = s;
  // Segment 1 has no bookmark, as numbers start at 1: segment 2 stands for bookmark 1, segment 5
  // for bookmark 4.
  if (s < 2) return;
  const WPARAM part = viewparts::IndexOf(o_View, o_Cursor.u_Part);
  // The word is marked and the window redrawn only if a target window reports that it found the
  // bookmark.
  if (SendToSet(kSetMaskDst, UM_GOTOBOOKMARK, part, s - 1) > 0) {
    SendToSet(kSetMaskDst, UM_MARKWORD, 0, 0);
    SendToSet(kSetMaskDst, UM_REDRAW, 0, 0);
  }
}

void ct_WinRem::UMCursorMovedRem(TMessage&) {
  FollowReference();
  ct_WinText::CursorMoved();
  SendToSet(kSetMaskDst, UM_CURSORMOVED, 13, 0);
}

void ct_WinRem::WMSetFocusRem(TMessage& msg) {
  // Forgetting the last place makes the next cursor message follow its reference again, even if
  // the cursor has not left the segment meanwhile.
  u_LastSegment = 0;
  u_LastPart = 0;
  ct_WinSet::WMSetFocus(msg);
}

// Makes room for reference n, which comes in the low word, with the part's index in the high word.
// A notebook that already has more than n segments is left alone.
void ct_WinRem::UMNotebookReference(TMessage& msg) {
  const uint16_t n = LOWORD(static_cast<DWORD>(msg.LParam));
  const uint16_t partIndex = HIWORD(static_cast<DWORD>(msg.LParam));
  KB_REQUIRE(partIndex != 0, kb::mod::WinRem, 60);
  const uint16_t part = viewparts::HandleOf(o_View, partIndex);
  if (part == 0) return;
  ct_TxtRows& text = *o_View.GetText(part);
  const uint16_t count = text.GetSegCount();
  if (count > n) return;
  std::string lines;
  // With 3 segments and n = 5 the lines [3], [4] and [5] are added. The counter is wider than n,
  // since a 16-bit one could never pass 65535 and the loop would not end.
  for (uint32_t i = count; i <= n; ++i) lines += "[" + std::to_string(i) + "]\n";
  const ct_TextPos at{count, static_cast<int16_t>(text.GetRow(count).GetLen() - 1)};
  text.Insert(at, lines.c_str(), static_cast<uint16_t>(lines.size()), 1, 0);
  UpdateAfterCommand(0);
}

const TResponseTable& ct_WinRem::ResponseTable() {
  static const TResponseTable table(&ct_WinSync::ResponseTable(),
                                    {
                                        Response(WM_FIRST + UM_CURSORMOVED, &ct_WinRem::UMCursorMovedRem),
                                        Response(WM_FIRST + WM_SETFOCUS, &ct_WinRem::WMSetFocusRem),
                                        Response(WM_FIRST + UM_NOTEBOOKREFERENCE, &ct_WinRem::UMNotebookReference),
                                    });
  return table;
}
