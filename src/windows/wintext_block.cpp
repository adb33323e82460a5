// The block: anchoring it, extending it character-, word- or line-wise while
// marking is on, clearing it, and carrying its text over the clipboard. A
// block may span several texts of the view; every operation on its
// characters works text by text over the stretch of each text it covers.
#include "windows/wintext.h"

#include <cstring>

#include "app/messages.h"
#include "engine/txtrows.h"
#include "platform/dusmora/clipboard.h"
#include "platform/dusmora/langservices.h"
#include "platform/win/user.h"

namespace {

using Text = ct_Clipboard::Text;

const ct_ViewTP& Earlier(const ct_Selection& block) {
  return block.o_Anchor > block.o_End ? block.o_End : block.o_Anchor;
}
const ct_ViewTP& Later(const ct_Selection& block) {
  return block.o_Anchor > block.o_End ? block.o_Anchor : block.o_End;
}

// The text's last character, where a stretch that runs on into a later
// part of the view ends.
ct_TextPos LastCharOf(const ct_TxtRows& text) {
  const uint16_t last = text.GetSegCount();
  return ct_TextPos{last, static_cast<int16_t>(text.o_Rows[last].GetLen() - 1)};
}

// Calls step(text, from, to) for each text the block covers, from the
// earlier end's part to the later end's; stops at the first step that
// answers false, and answers whether every step went through.
template <class Step>
bool EachBlockStretch(ct_Views& view, const ct_Selection& block, Step step) {
  const ct_ViewTP& first = Earlier(block);
  const ct_ViewTP& last = Later(block);
  for (uint16_t part = first.u_Part; part != 0; part = view.Next(part)) {
    ct_TxtRows* text = view.GetText(part);
    const ct_TextPos from = part == first.u_Part ? first.GetTextPos() : ct_TextPos{1, 0};
    const ct_TextPos to = part == last.u_Part ? last.GetTextPos() : LastCharOf(*text);
    text->SetPos(from, 0);
    if (!step(*text, to)) return false;
    if (part == last.u_Part) break;
  }
  return true;
}

}  // namespace

void ct_WinText::TellSelectionState(int32_t range) {
  if (Parent != nullptr && Parent->HWindow != 0) SendMessage(Parent->HWindow, UM_SELECTIONSTATE, 0, range);
}

void ct_WinText::InvalidateBlock() { InvalidateRange(Earlier(o_Block), Later(o_Block)); }

// ---- marking ----

int16_t ct_WinText::StartMarking(int16_t mode) {
  u_MarkingMode = static_cast<uint16_t>(mode);
  if (AnchorBlock() != 0 && ExtendBlock() != 0) {
    u_Marking = 1;
    return 1;
  }
  u_Marking = 0;
  return 0;
}

int16_t ct_WinText::StopMarking() {
  u_Marking = 0;
  u_MarkingMode = 0;
  o_KeyState.Reset();
  return 1;
}

int16_t ct_WinText::AnchorBlock() {
  if (o_Block.u_State == engine::kSelRange) InvalidateBlock();
  if (u_MarkingMode == 1) o_Cursor.WordsLeft(1);
  if (u_MarkingMode == 2) o_Cursor.GoLineStart();
  return static_cast<int16_t>(o_Block.Start(o_Cursor));
}

// The anchor moved with the cursor's word step, the cursor kept.
void ct_WinText::MoveAnchorByWord(bool left) {
  o_Anchor = o_Cursor;
  o_Cursor.AssignViewTP(o_Block.o_Anchor);
  if (left)
    o_Cursor.WordsLeft(1);
  else
    o_Cursor.WordsRight(1);
  o_Block.o_Anchor.Assign(o_Cursor);
  o_Cursor = o_Anchor;
}

int16_t ct_WinText::ExtendBlock() {
  const bool wasRange = o_Block.u_State == engine::kSelRange;
  ct_ViewTP e(o_View);
  if (wasRange) e.Assign(o_Block.o_End);
  if (u_MarkingMode == 2) {
    // The anchor stays on the far boundary of the line marking began on.
    if (!wasRange) {
      o_Cursor.GoLineEnd();
    } else if (o_Block.o_Anchor < o_Cursor) {
      o_Cursor.GoLineEnd();
      if (o_Block.o_Anchor > o_Block.o_End) o_Block.Swap();
    } else {
      o_Cursor.GoLineStart();
      if (o_Block.o_Anchor < o_Block.o_End) o_Block.Swap();
    }
  } else if (u_MarkingMode == 1) {
    if (!wasRange) {
      o_Cursor.WordsRight(1);
    } else if (o_Block.o_Anchor < o_Cursor) {
      if (o_Cursor.IsWordEnd() == 0) o_Cursor.WordsRight(1);
      if (o_Block.o_Anchor > o_Block.o_End) MoveAnchorByWord(true);
    } else if (o_Block.o_Anchor > o_Cursor) {
      if (o_Cursor.IsWordEnd() == 0) o_Cursor.WordsLeft(1);
      if (o_Block.o_Anchor < o_Block.o_End) MoveAnchorByWord(false);
    } else {
      o_Cursor.AssignViewTP(o_Block.o_End);
      return 1;
    }
  }
  if (wasRange && o_Cursor == e) return 1;
  const int16_t result = static_cast<int16_t>(o_Block.Extend(o_Cursor));
  if (o_Block.u_State == engine::kSelRange) {
    if (!wasRange) {
      InvalidateBlock();
      TellSelectionState(1);
    } else if (e > o_Cursor) {
      InvalidateRange(o_Cursor, e);
    } else {
      InvalidateRange(e, o_Cursor);
    }
  }
  return result;
}

int16_t ct_WinText::ClearBlock(int16_t repaint) {
  if (o_Block.u_State != engine::kSelRange) return 1;
  if (repaint != 0) InvalidateBlock();
  o_Block.Clear();
  StopMarking();
  TellSelectionState(0);
  return 1;
}

int16_t ct_WinText::SetBlock(const ct_ViewTP& from, const ct_ViewTP& to, int16_t repaint) {
  if (repaint != 0 && o_Block.u_State == engine::kSelRange) InvalidateBlock();
  u_KeyStateFlag = o_KeyState.Start() ? 1 : 0;
  if (u_KeyStateFlag != 0) u_Marking = 1;
  o_Block.Start(from);
  o_Block.Extend(to);
  if (repaint != 0) InvalidateBlock();
  TellSelectionState(1);
  return 1;
}

// ---- the block's characters ----

int16_t ct_WinText::IsBlockUnprotected() {
  if (o_Block.u_State != engine::kSelRange) return 0;
  return EachBlockStretch(o_View, o_Block, [](ct_TxtRows& text, ct_TextPos to) { return text.IsRangeFree(to) != 0; })
             ? 1
             : 0;
}

int16_t ct_WinText::DeleteBlock(int16_t unmark) {
  if (IsBlockUnprotected() == 0) {
    if (unmark != 0) ClearBlock(1);
    return 0;
  }
  StopMarking();
  // From the later end the cursor comes to stand where the block began.
  if (o_Block.Contains(o_Cursor.u_Part, o_Cursor.GetTextPos()) != 0) BlockEnd();
  EachBlockStretch(o_View, o_Block, [](ct_TxtRows& text, ct_TextPos to) {
    text.DeleteRange(to);
    return true;
  });
  ClearBlock(0);
  return 1;
}

int16_t ct_WinText::GetBlockText(Text& out, int16_t keepPrefix) {
  if (o_Block.u_State != engine::kSelRange) return 0;
  EachBlockStretch(o_View, o_Block, [&out, keepPrefix](ct_TxtRows& text, ct_TextPos to) {
    text.GetText(to, out, 1, keepPrefix);
    return true;
  });
  return 1;
}

void ct_WinText::GetWordOrBlock(Text& out, int16_t, int16_t) {
  if (o_Block.u_State == engine::kSelRange && o_Block.o_Anchor != o_Block.o_End) {
    GetBlockText(out, 0);
    return;
  }
  o_Anchor = o_Cursor;
  if (o_Cursor.IsWordEnd() == 0) o_Cursor.WordsLeft(1);
  if ((o_Cursor.GetAttr() & (engine::kAttrMarker | engine::kAttrTag)) == 0) {
    ct_TxtRows* text = CursorText();
    const ct_TextPos start = o_Cursor.GetTextPos();
    text->SetPos(start, 1);
    text->WordRight(0);
    text->GetText(start, out, 0, 0);
  }
  o_Cursor = o_Anchor;
}

// ---- the clipboard ----

int16_t ct_WinText::Copy() {
  Text copied;
  if (GetBlockText(copied, 1) == 0) return 0;
  const ct_TxtRows* text = CursorText();
  if (i_Kind == wintext::kSrc && text->i_MainScript != text->i_AltScript) ConvertForScript(&copied, text->i_MainScript);
  return GetClipboard().PutText(&copied, HWindow) != 0 ? 1 : 0;
}

int16_t ct_WinText::Cut() {
  if (Copy() == 0) return 0;
  return DeleteBlock(0);
}

int16_t ct_WinText::InsertAtCursor(const char* chars, std::size_t count) {
  // Longer than a text's insertion can count: refused whole, never cut.
  if (count > 0xFFFF) return 0;
  ct_TxtRows* text = CursorText();
  text->SetPos(o_Cursor.GetTextPos(), 1);
  return text->Insert(text->GetPos(), chars, static_cast<uint16_t>(count), 1, 0);
}

int16_t ct_WinText::InsertClipboard() {
  ct_Clipboard& clipboard = GetClipboard();
  if (clipboard.HasText() == 0) return 0;
  const Text* got = clipboard.GetText(HWindow);
  if (got == nullptr) return 0;
  Text copy(*got);
  if (i_Kind == wintext::kSrc) ConvertFromScript(&copy);
  return InsertAtCursor(copy.GetStr(), copy.GetLen());
}

int16_t ct_WinText::Paste() {
  ct_Clipboard& clipboard = GetClipboard();
  if (clipboard.HasText() == 0) return 0;
  if (o_Block.u_State == engine::kSelRange) {
    if (IsBlockUnprotected() != 0 && o_Block.Contains(o_Cursor.u_Part, o_Cursor.GetTextPos()) != 0) BlockEnd();
    // A protected block is neither deleted nor replaced.
    if (DeleteBlock(0) == 0) return 0;
  }
  const Text* got = clipboard.GetText(HWindow);
  if (got == nullptr) return 0;
  const Text copy(*got);
  return InsertAtCursor(copy.GetStr(), std::strlen(copy.GetStr()));
}

int16_t ct_WinText::CopyBlockToCursor() {
  if (o_Block.u_State != engine::kSelRange || Copy() == 0) return 0;
  return InsertClipboard();
}

int16_t ct_WinText::MoveBlockToCursor() {
  if (o_Block.u_State != engine::kSelRange) return 0;
  ct_Clipboard& clipboard = GetClipboard();
  Text kept;
  if (clipboard.HasText() != 0) {
    const Text* got = clipboard.GetText(HWindow);
    if (got != nullptr) kept.Assign(*got);
  }
  // The move goes through the clipboard; whatever the user had put there
  // comes back once the block's text has replaced it, also when the block
  // then could not be deleted.
  if (Copy() == 0) return 0;
  int16_t done = 0;
  if (DeleteBlock(0) != 0) done = InsertClipboard();
  if (kept.GetLen() != 0) clipboard.PutText(&kept, HWindow);
  return done;
}

// ---- responses ----

void ct_WinText::AddBlockResponses(std::vector<TResponseEntry>& list) {
  using W = ct_WinText;
  list.insert(list.end(), {
      Response(WM_FIRST + UM_STARTMARKING, &W::AnswerWith<&W::StartMarking, 0>),
      Response(WM_FIRST + UM_STOPMARKING, &W::AnswerOf<&W::StopMarking>),
      Response(WM_FIRST + UM_ANCHORBLOCK, &W::AnswerOf<&W::AnchorBlock>),
      Response(WM_FIRST + UM_EXTENDBLOCK, &W::AnswerOf<&W::ExtendBlock>),
      Response(WM_FIRST + UM_CLEARBLOCK, &W::AnswerWith<&W::ClearBlock, 1>),
      Response(WM_FIRST + UM_CUT, &W::AnswerOf<&W::Cut>),
      Response(WM_FIRST + UM_COPY, &W::AnswerOf<&W::Copy>),
      Response(WM_FIRST + UM_MOVEBLOCK, &W::AnswerOf<&W::MoveBlockToCursor>),
      Response(WM_FIRST + UM_COPYBLOCK, &W::AnswerOf<&W::CopyBlockToCursor>),
      Response(WM_FIRST + UM_INSERTCLIPBOARD, &W::AnswerOf<&W::InsertClipboard>),
      Response(WM_FIRST + UM_PASTE, &W::AnswerOf<&W::Paste>),
      Response(WM_FIRST + UM_DELETEBLOCK, &W::AnswerWith<&W::DeleteBlock, 0>),
      Response(WM_FIRST + UM_DELETESELECTION, &W::AnswerWith<&W::DeleteBlock, 1>),
      Response(WM_FIRST + UM_ISBLOCKUNPROTECTED, &W::AnswerOf<&W::IsBlockUnprotected>),
  });
}
