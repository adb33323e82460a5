#include "windows/replacewalk.h"

#include <cstring>
#include <string>

#include "engine/rowitems.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"

bool ct_ReplaceHost::MatchIsFree(const ct_Cursor& start, const ct_Cursor& end) {
  if (start.u_Part != end.u_Part) return false;
  return start.GetText()->HasProtected(start.GetTextPos(), end.GetTextPos()) == 0;
}

int ct_ReplaceRun::ReplaceText(ct_TxtRows& text, ct_TextPos from, ct_TextPos to, const char* repl, uint16_t n,
                               search::Refusal* why) {
  auto refuse = [why](search::Refusal r) {
    if (why != nullptr) *why = r;
    return 0;
  };
  if (to <= from) return refuse(search::Refusal::TextRefused);
  if (from.u_Seg != to.u_Seg) {
    // A match over a segment's end holds its marker: only a text without
    // protection takes it, and then as the plain delete and insert.
    if (!text.Delete(from, to, 0)) return refuse(search::Refusal::TextRefused);
    if (n != 0 && !text.Insert(from, repl, n, 1, 0)) return refuse(search::Refusal::TextRefused);
    return 1;
  }
  const char* row = text.GetRow(from.u_Seg).GetText();
  // The alternate character's 0x1C prefix goes with it.
  if (from.i_Col > 0 && row[from.i_Col - 1] == engine::kAltLanguage) from.i_Col = static_cast<int16_t>(from.i_Col - 1);
  const uint16_t rowLen = text.GetRow(from.u_Seg).GetLen();
  const auto matchLen = static_cast<uint16_t>(to.i_Col - from.i_Col);
  if (uint32_t{rowLen} - matchLen + n > engine::kRowMaxLen) return refuse(search::Refusal::TooLongForSegment);
  // The insertion goes where the character behind the match will stand:
  // when that one refuses it, nothing is deleted.
  if (n != 0 && to.i_Col < rowLen && text.IsProtected(to)) return refuse(search::Refusal::TextRefused);
  const std::string match(row + from.i_Col, matchLen);
  if (!text.Delete(from, to, 0)) return refuse(search::Refusal::TextRefused);
  if (n == 0 || text.Insert(from, repl, n, 1, 0)) return 1;
  // Refused after all: the match comes back, recorded as an edit of its
  // own so that an undo of the group leaves the text as it was.
  if (!text.Insert(from, match.data(), matchLen, 1, 0)) text.Insert(from, match.data(), matchLen, 1, 1);
  return refuse(search::Refusal::TextRefused);
}

int ct_ReplaceRun::ReplaceOne(int recompute) {
  if (recompute && !r_Params.CopyReplacement(ac_Buffer, sizeof ac_Buffer)) {
    r_Host.Refused(search::Refusal::TooLongForBuffer);
    return 0;
  }
  ac_Buffer[sizeof ac_Buffer - 1] = '\0';
  if (r_Anchor.u_Part != r_Cursor.u_Part) {
    r_Host.Refused(search::Refusal::TextRefused);
    return 0;
  }
  search::Refusal why{};
  const auto n = static_cast<uint16_t>(std::strlen(ac_Buffer));
  if (!ReplaceText(*r_Cursor.GetText(), r_Anchor.GetTextPos(), r_Cursor.GetTextPos(), ac_Buffer, n, &why)) {
    r_Host.Refused(why);
    return 0;
  }
  r_Block.Clear();
  // The display lines follow at once: the walk steps over them.
  r_Cursor.GetText()->FlushUpdates();
  r_Host.Replaced(recompute == 0);
  return 1;
}

int ct_ReplaceRun::Run() {
  b_Confirm = r_Params.b_Confirm ? 1 : 0;
  const bool marked = r_Params.i_Scope == 2;
  const bool down = r_Params.i_Direction != 2;
  ct_ViewTP keptAnchor(*r_Cursor.po_View);
  ct_ViewTP keptEnd(*r_Cursor.po_View);
  auto restoreBlock = [&] {
    if (!marked) return;
    r_Block.Start(keptAnchor);
    r_Block.Extend(keptEnd);
  };
  r_Host.Busy(true);
  int32_t n = 0;
  while ((n = o_Walk.MatchAtCursor(r_Params, r_Cursor)) >= 0) {
    if (marked) {
      keptAnchor.Assign(r_Block.o_Anchor);
      keptEnd.Assign(r_Block.o_End);
    }
    ++u_Matches;
    r_Anchor = r_Cursor;
    const uint16_t part = r_Cursor.u_Part;
    const ct_TextPos start = r_Cursor.GetTextPos();
    ct_TxtRows* text = r_Cursor.GetText();
    text->SetPos(start, 0);
    text->Advance(static_cast<int16_t>(n));
    r_Cursor.SetPos(text->GetPos());
    r_Block.Start(r_Anchor);
    r_Block.Extend(r_Cursor);
    if (r_Host.MatchIsFree(r_Anchor, r_Cursor)) {
      if (!b_Confirm) {
        if (ReplaceOne(1)) ++u_Replacements;
      } else {
        r_Host.Busy(false);
        if (!r_Params.CopyReplacement(ac_Buffer, sizeof ac_Buffer)) {
          // The question shows what would be inserted: a replacement that
          // cannot be built is refused without one.
          r_Host.Refused(search::Refusal::TooLongForBuffer);
        } else {
          const int answer = r_Host.Confirm(ac_Buffer, sizeof ac_Buffer);
          if (answer == search::kAll) b_Confirm = 0;
          if (answer == search::kYes || answer == search::kAll) {
            if (ReplaceOne(0)) ++u_Replacements;
          } else if (answer != search::kNo) {
            restoreBlock();
            return 0;
          }
        }
        r_Host.Busy(true);
      }
    }
    restoreBlock();
    if (!down) {
      // Up from before the match: the text in front of it has not changed,
      // so its start is where it was, whatever the replacement put there.
      const uint16_t rowLen = text->GetRow(start.u_Seg).GetLen();
      if (start.i_Col < rowLen) {
        r_Cursor.SetPartPos(part, start.u_Seg, start.i_Col);
        if (!r_Cursor.CharsLeft(1)) break;
      } else if (rowLen > 0) {
        r_Cursor.SetPartPos(part, start.u_Seg, static_cast<int16_t>(rowLen - 1));  // the match ended its row
      } else {
        break;
      }
    } else if (r_Cursor.IsAtPartEnd()) {
      if (!r_Cursor.CharsRight(1)) break;
    }
  }
  r_Host.Busy(false);
  return 1;
}
