// Keyboard input and the editor command layer, the editing half: typing
// and the input method's strings, the deletions that mark a range and
// delete it, marking a word or a line, a tag's deletion, Go To, and Rapid
// Entry and autotext.
#include <string>

#include "app/commands.h"
#include "app/macro_dialogs.h"
#include "app/macroset.h"
#include "app/messages.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/owl/application.h"
#include "platform/owl/module.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_global.h"
#include "translation/termlink.h"
#include "windows/windialogs.h"
#include "windows/wintext.h"

namespace {

constexpr uint8_t kAttrTag = 2;
constexpr uint8_t kAttrTagStart = 0x80;
constexpr uint8_t kProtectAll = 3;

// Runs of blanks, tabs and line feeds become one blank.
std::string OneBlankBetweenWords(const std::string& s) {
  std::string out;
  bool inGap = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!inGap) out += ' ';
      inGap = true;
    } else {
      out += c;
      inGap = false;
    }
  }
  return out;
}

}  // namespace

// ---- the input method ----

void ct_WinText::WMImeReport(TMessage& msg) {
  if (msg.WParam != IR_STRING) {
    msg.Result = 0;
    return;
  }
  const HGLOBAL block = msg.LP.Lo;
  const char* chars = static_cast<const char*>(GlobalLock(block));
  if (chars == nullptr) {
    msg.Result = 0;
    return;
  }
  if (o_KeyState.IsSelecting()) {
    DeleteBlock(1);
    o_KeyState.Reset();
  }
  const std::string typed(chars);
  // A refused string (a protected place, a full segment) overwrites
  // nothing either: no character goes without its replacement.
  const int16_t inserted = InsertAtCursor(typed.data(), typed.size());
  if (u_Overwrite && inserted) {
    // As many characters give way as were typed: a double-byte character
    // is one, so nothing beyond what the string replaces is lost.
    const int16_t script = CursorText()->i_MainScript;
    for (std::size_t i = 0; i < typed.size(); ++i) {
      if (script > 0 && IsDBCSLeadByte(typed[i], script) && i + 1 < typed.size()) ++i;
      if (!DeleteChar()) break;
    }
  }
  GlobalUnlock(block);
  msg.Result = 1;
  UpdateAfterCommand(0);
}

// ---- typing ----

int16_t ct_WinText::TypeChar(uint8_t ch) {
  int16_t result = 1;
  switch (ch) {
    case 0: return 1;
    case 8: result = Backspace(); break;
    case 9: result = InsertTab(); break;
    case 13: result = InsertChar(10); break;  // a carriage return is stored as a line feed
    default: result = InsertChar(ch); break;
  }
  // One undo step per character, painted before the next message.
  if (result != 0) UpdateAfterCommand(0);
  return result;
}

void ct_WinText::UMTypeChar(TMessage& msg) { msg.Result = TypeChar(static_cast<uint8_t>(msg.WParam)); }
void ct_WinText::UMToggleOverwrite(TMessage&) { SetOverwrite(u_Overwrite ? 0 : 1); }

// ---- the deletion family ----

int16_t ct_WinText::DeleteMarkedRange(void (*move)(ct_WinText&)) {
  StopMarking();
  AnchorBlock();
  move(*this);
  ExtendBlock();
  return DeleteBlock(1);
}

// Inside a word the cursor first goes to its start. Right behind a word (the
// engine's IsWordStart: a word ended before the cursor) it stays, and so it
// does where a word begins (IsWordEnd: a run starts at the cursor), so that
// a word's first character never takes the word before it.
bool ct_WinText::IsInsideWord() const { return !o_Cursor.IsWordStart() && !o_Cursor.IsWordEnd(); }

void ct_WinText::UMDeleteWord(TMessage& msg) {
  if (IsInsideWord()) o_Cursor.WordsLeft(1);
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.o_Cursor.WordEndsRight(1); });
}

void ct_WinText::UMDeleteLine(TMessage& msg) {
  o_Cursor.GoLineStart();
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.o_Cursor.ViewLinesDown(1); });
}

void ct_WinText::UMDeleteWordLeft(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.o_Cursor.WordsLeft(1); });
}

void ct_WinText::UMDeleteWordRight(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) {
    if (w.o_Cursor.IsWordStart())  // right behind a word
      w.o_Cursor.WordsRight(1);
    else
      w.o_Cursor.WordEndsRight(1);
  });
}

void ct_WinText::UMDeleteToLineStart(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.o_Cursor.GoLineStart(); });
}

void ct_WinText::UMDeleteToLineEnd(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.o_Cursor.GoLineEnd(); });
}

void ct_WinText::UMDeleteToSegmentStart(TMessage& msg) {
  o_Anchor = o_Cursor;
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.SegmentStart(1); });
}

void ct_WinText::UMDeleteToSegmentEnd(TMessage& msg) {
  o_Anchor = o_Cursor;
  msg.Result = DeleteMarkedRange([](ct_WinText& w) { w.SegmentEnd(1); });
}

void ct_WinText::UMDeleteToPrevTag(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) {
    const uint16_t seg = w.o_Cursor.GetTextPos().u_Seg;
    while (w.o_Cursor.IsEditable()) {
      if (!w.o_Cursor.CharsLeft(1) || w.o_Cursor.GetTextPos().u_Seg != seg) break;
    }
    if (!w.o_Cursor.IsAtViewStart()) w.o_Cursor.CharsRight(1);
  });
}

void ct_WinText::UMDeleteToNextTag(TMessage& msg) {
  msg.Result = DeleteMarkedRange([](ct_WinText& w) {
    const uint16_t seg = w.o_Cursor.GetTextPos().u_Seg;
    while (w.o_Cursor.IsEditable()) {
      if (!w.o_Cursor.CharsRight(1) || w.o_Cursor.GetTextPos().u_Seg != seg) break;
    }
  });
}

bool ct_WinText::HasMarkedRange() const {
  return o_Block.u_State == engine::kSelRange && o_Block.o_Anchor != o_Block.o_End;
}

void ct_WinText::UMDeleteForward(TMessage& msg) {
  if (!HasMarkedRange()) {
    ClearBlock(1);
    msg.Result = DeleteChar();
    return;
  }
  msg.Result = DeleteBlock(1);
}

void ct_WinText::UMDeleteBackward(TMessage& msg) {
  if (!HasMarkedRange()) {
    ClearBlock(1);
    msg.Result = Backspace();
    return;
  }
  msg.Result = DeleteBlock(1);
}

// ---- marking ----

void ct_WinText::UMExtendBlockRight(TMessage& msg) {
  const uint16_t moved = o_Cursor.CharsRight(1);
  msg.Result = ExtendBlock();
  if (moved) o_Cursor.CharsLeft(1);
}

void ct_WinText::StartKeyMarking() {
  u_KeyStateFlag = o_KeyState.Start() ? 1 : 0;
  if (u_KeyStateFlag) u_Marking = 1;
}

void ct_WinText::UMMarkWord(TMessage& msg) {
  o_Anchor = o_Cursor;
  if (IsInsideWord()) o_Cursor.WordsLeft(1);
  StopMarking();
  AnchorBlock();
  o_Cursor.WordEndsRight(1);
  ExtendBlock();
  o_Cursor = o_Anchor;
  msg.Result = 1;
  StartKeyMarking();
}

void ct_WinText::UMMarkLine(TMessage& msg) {
  o_Anchor = o_Cursor;
  o_Cursor.GoLineStart();
  AnchorBlock();
  o_Cursor.GoLineEnd();
  ExtendBlock();
  o_Cursor = o_Anchor;
  msg.Result = 1;
  StartKeyMarking();
}

// A whole tag goes, wherever in it the cursor stands, even under TAG
// protection, which is back on afterwards.
void ct_WinText::CMDeleteTag(TMessage& msg) {
  auto inTag = [this] {
    const uint8_t a = o_Cursor.GetAttr();
    return (a & kAttrTag) != 0 && (a & kAttrTagStart) == 0;
  };
  if ((o_Cursor.GetAttr() & kAttrTag) == 0) {
    msg.Result = 0;
    return;
  }
  while (inTag())
    if (!o_Cursor.CharsLeft(1)) break;
  StopMarking();
  AnchorBlock();
  if (o_Cursor.CharsRight(1))
    while (inTag())
      if (!o_Cursor.CharsRight(1)) break;
  ExtendBlock();
  ct_TxtRows* text = CursorText();
  text->u_ProtectedMask = 0;
  msg.Result = DeleteBlock(1);
  text->u_ProtectedMask = u_TagProtection ? kProtectAll : 0;
  UpdateAfterCommand(0);
}

// ---- Go To ----

void ct_WinText::CMGoto(TMessage&) {
  int16_t number = 0;
  const int how = GetApplication()->ExecDialog(new ct_GoToDialog(this, &number));
  const auto n = static_cast<uint16_t>(number);
  switch (how) {
    case kGoToSegment: GotoSegment(i_Kind == wintext::kRem ? static_cast<uint16_t>(n + 1) : n); break;
    case kGoToLine: GotoRow(n); break;
    case kGoToBookmark: GotoBookmark(n, 0); break;
    default: return;
  }
  UpdateAfterCommand(0);
}

void ct_WinText::CMFoldAttributes(TMessage&) {
  if (EditFoldAttributes()) UpdateAfterCommand(0);
}

void ct_WinText::CMTagProtection(TMessage&) {
  SetTagProtection(u_TagProtection ? 0 : 1);
  UpdateAfterCommand(0);
}

// ---- Rapid Entry and autotext ----

std::string ct_WinText::RapidEntryText() {
  std::string word = WordOrBlock(true);
  TrimBlanks(word);
  return OneBlankBetweenWords(word);
}

void ct_WinText::RapidEntry() { ct_TermLink::Get().SendTermEntry(RapidEntryText().c_str(), "", ""); }

void ct_WinText::UMRapidEntry(TMessage&) { RapidEntry(); }

void ct_WinText::AutoTextDialog() {
  std::string name = BlockTextString();
  ct_MacroSet* macros = GetMacroSet();
  if (macros != nullptr &&
      GetApplication()->ExecDialog(new ct_AutoTextDialog(this, &name, macros->AutoText())) == IDOK) {
    const int index = macros->AutoText().FindName(name);
    if (index != 0) {
      const std::string& text = macros->AutoText().Get(index).text;
      InsertAtCursor(text.data(), text.size());
    }
  } else {
    ClearBlock(1);
  }
  UpdateAfterCommand(0);
}

void ct_WinText::UMAutoTextDialog(TMessage&) { AutoTextDialog(); }

// The block's segment still within its limit when the block gives way to
// count characters; a replacement that would be refused after the block
// went would lose the block's text.
bool ct_WinText::ReplacementFits(std::size_t count) const {
  const ct_ViewTP& a = o_Block.o_Anchor;
  const ct_ViewTP& b = o_Block.o_End;
  if (a.u_Part != b.u_Part) return true;  // the insertion's own test decides
  const ct_TextPos from = a.GetTextPos(), to = b.GetTextPos();
  if (from.u_Seg != to.u_Seg) return true;
  const int marked = to.i_Col > from.i_Col ? to.i_Col - from.i_Col : from.i_Col - to.i_Col;
  const std::size_t after = a.GetText()->GetRow(from.u_Seg).GetLen() - static_cast<std::size_t>(marked) + count;
  return after <= engine::kRowMaxLen;
}

void ct_WinText::ExpandAutoText() {
  ct_Cursor kept(o_Cursor);
  if (!HasMarkedRange()) {
    StartMarking(0);
    WordLeft();
  }
  std::string prefix = BlockTextString();
  TrimBlanks(prefix);
  std::string entry;
  ct_MacroSet* macros = GetMacroSet();
  const int found = macros != nullptr ? macros->AutoText().Lookup(prefix, entry) : 0;
  if (found != 1 || !ReplacementFits(entry.size())) {
    ClearBlock(1);
    o_Cursor = kept;
  } else if (DeleteBlock(1)) {
    InsertAtCursor(entry.data(), entry.size());
  }
}

void ct_WinText::UMExpandAutoText(TMessage&) { ExpandAutoText(); }

void ct_WinText::AddKeyEditResponses(std::vector<TResponseEntry>& list) {
  list.push_back(Response(WM_FIRST + WM_IME_REPORT, &ct_WinText::WMImeReport));
  list.push_back(Response(WM_FIRST + UM_TYPECHAR, &ct_WinText::UMTypeChar));
  list.push_back(Response(WM_FIRST + UM_TOGGLEOVERWRITE, &ct_WinText::UMToggleOverwrite));
  list.push_back(Response(WM_FIRST + UM_DELETEWORD, &ct_WinText::UMDeleteWord));
  list.push_back(Response(WM_FIRST + UM_DELETELINE, &ct_WinText::UMDeleteLine));
  list.push_back(Response(WM_FIRST + UM_DELETEWORDLEFT, &ct_WinText::UMDeleteWordLeft));
  list.push_back(Response(WM_FIRST + UM_DELETEWORDRIGHT, &ct_WinText::UMDeleteWordRight));
  list.push_back(Response(WM_FIRST + UM_DELETETOLINESTART, &ct_WinText::UMDeleteToLineStart));
  list.push_back(Response(WM_FIRST + UM_DELETETOLINEEND, &ct_WinText::UMDeleteToLineEnd));
  list.push_back(Response(WM_FIRST + UM_DELETETOSEGMENTSTART, &ct_WinText::UMDeleteToSegmentStart));
  list.push_back(Response(WM_FIRST + UM_DELETETOSEGMENTEND, &ct_WinText::UMDeleteToSegmentEnd));
  list.push_back(Response(WM_FIRST + UM_DELETETOPREVTAG, &ct_WinText::UMDeleteToPrevTag));
  list.push_back(Response(WM_FIRST + UM_DELETETONEXTTAG, &ct_WinText::UMDeleteToNextTag));
  list.push_back(Response(WM_FIRST + UM_DELETEFORWARD, &ct_WinText::UMDeleteForward));
  list.push_back(Response(WM_FIRST + UM_DELETEBACKWARD, &ct_WinText::UMDeleteBackward));
  list.push_back(Response(WM_FIRST + UM_EXTENDBLOCKRIGHT, &ct_WinText::UMExtendBlockRight));
  list.push_back(Response(WM_FIRST + UM_MARKWORD, &ct_WinText::UMMarkWord));
  list.push_back(Response(WM_FIRST + UM_MARKLINE, &ct_WinText::UMMarkLine));
  list.push_back(Response(WM_FIRST + UM_RAPIDENTRY, &ct_WinText::UMRapidEntry));
  list.push_back(Response(WM_FIRST + UM_AUTOTEXTDIALOG, &ct_WinText::UMAutoTextDialog));
  list.push_back(Response(WM_FIRST + UM_EXPANDAUTOTEXT, &ct_WinText::UMExpandAutoText));
  list.push_back(Response(CM_FIRST + CM_GOTO, &ct_WinText::CMGoto));
  list.push_back(Response(CM_FIRST + CM_DELETETAG, &ct_WinText::CMDeleteTag));
  list.push_back(Response(CM_FIRST + CM_TAGPROTECTION, &ct_WinText::CMTagProtection));
  list.push_back(Response(CM_FIRST + CM_FOLDATTRIBUTES, &ct_WinText::CMFoldAttributes));
}
