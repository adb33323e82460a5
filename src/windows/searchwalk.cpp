#include "windows/searchwalk.h"

#include <algorithm>
#include <cstring>

#include "engine/row.h"
#include "engine/txtrows.h"

namespace {

ct_TextPos At(const ct_Cursor& c) { return c.GetTextPos(); }

constexpr char kAlt = engine::kAltLanguage;

// The cursor straight onto p, no stream stepped.
void Put(ct_Cursor& cursor, ct_TextPos p) {
  cursor.i_PrefCol = engine::kPrefColNone;
  cursor.ct_ViewTP::SetPos(p);
}

// The cursor onto the shown character at or after p, as its setters put
// it. A plain shown character (no 0x1C prefix) is taken as it stands; the
// rest goes through the text's stream.
ct_TextPos Place(ct_Cursor& cursor, ct_TxtRows* text, ct_TextPos p) {
  const ct_Row& row = text->GetRow(p.u_Seg);
  if (static_cast<uint16_t>(p.i_Col) < row.GetLen() && !text->IsSegHidden(p.u_Seg) &&
      row.GetText()[p.i_Col] != kAlt && text->IsVisibleAttr(row.GetAttr(static_cast<uint16_t>(p.i_Col)))) {
    Put(cursor, p);
    return p;
  }
  text->SetPos(p, 1);
  const ct_TextPos at = text->GetPos();
  Put(cursor, at);
  return at;
}

// One shown character right, into the next text of the view after a text's
// last: what the cursor's CharsRight(1) does, through the text's stream
// rather than the display line, whose columns are counted from its start.
// Between two plain single-byte characters of one row the step is taken
// as it stands.
uint16_t StepRight(ct_Cursor& cursor) {
  ct_TxtRows* text = cursor.GetText();
  const ct_TextPos before = At(cursor);
  const int16_t script = text->i_MainScript;
  const ct_Row& row = text->GetRow(before.u_Seg);
  const int next = before.i_Col + 1;
  if (script <= 0 && script != -1 && script != -10 && next < row.GetLen()) {
    const char* t = row.GetText();
    if (t[before.i_Col] != kAlt && (before.i_Col == 0 || t[before.i_Col - 1] != kAlt) && t[next] != kAlt &&
        text->IsVisibleAttr(row.GetAttr(static_cast<uint16_t>(next)))) {
      Put(cursor, ct_TextPos{before.u_Seg, static_cast<int16_t>(next)});
      return 1;
    }
  }
  text->SetPos(before, 1);
  text->Next(1);
  if (text->u_EndFlag || text->GetPos() <= before) return cursor.NextSeg();
  Put(cursor, text->GetPos());  // the stream stands on a shown character
  return 1;
}

}  // namespace

const ct_ViewTP& ct_SearchWalk::EarlierEnd() const {
  return r_Block.o_Anchor > r_Block.o_End ? r_Block.o_End : r_Block.o_Anchor;
}

const ct_ViewTP& ct_SearchWalk::LaterEnd() const {
  return r_Block.o_Anchor > r_Block.o_End ? r_Block.o_Anchor : r_Block.o_End;
}

bool ct_SearchWalk::InBlock(const ct_Cursor& cursor) const {
  return HasRange() && r_Block.Contains(cursor.u_Part, At(cursor)) != 0;
}

bool ct_SearchWalk::Enter() {
  ++u_Walked;
  if (po_Progress == nullptr || u_Walked % kProgressStride != 0) return true;
  if (po_Progress->Walked(u_Walked)) return true;
  b_Stopped = 1;
  return false;
}

uint16_t ct_SearchWalk::SearchOrigin(ct_MatchParams& params, ct_Cursor& cursor) {
  const bool down = Down(params);
  if (params.i_Scope != 2 && params.i_Origin == 2) {
    if (down) {
      cursor.GoViewStart();
      cursor.GoLineStart();
    } else {
      cursor.GoViewEnd();
      cursor.GoLineEnd();
    }
    return 1;
  }
  if (params.i_Scope == 2) {
    if (!HasRange()) return 0;
    if (params.i_Origin != 1 || !InBlock(cursor)) {
      if (down) {
        cursor.AssignViewTP(EarlierEnd());
      } else {
        // The later end lies outside the block (it is excluded): an upward
        // search starts on the block's last character.
        cursor.AssignViewTP(LaterEnd());
        cursor.CharsLeft(1);
      }
    }
  }
  cursor.Normalize();
  return 1;
}

uint16_t ct_SearchWalk::StepSearchStart(ct_MatchParams& params, ct_Cursor& cursor, uint16_t afterMark) {
  if (Down(params)) {
    if (afterMark) return 1;  // a marked match left the cursor behind it
    return StepRight(cursor);
  }
  if (afterMark && HasRange()) cursor.AssignViewTP(EarlierEnd());
  return cursor.CharsLeft(1) != 0 ? 1 : 0;
}

void ct_SearchWalk::FindLastMatch(ct_MatchParams& params, const char* row, int16_t& pos, uint16_t& len) {
  const int32_t limit = pos;
  const auto rowLen = static_cast<int32_t>(std::strlen(row));
  int16_t candidate = -1;
  int16_t at = 0;
  uint16_t n = 0;
  params.Search(row, at, n);
  while (at >= 0 && at < limit) {
    candidate = at;
    const int32_t next = int32_t{at} + (n != 0 ? n : 1);
    if (next > rowLen) {
      at = -1;
      break;
    }
    at = static_cast<int16_t>(next);
    params.Search(row, at, n);
  }
  if (at >= 0 && at == limit) {
    pos = at;
    len = n;
    return;
  }
  if (candidate < 0) {
    pos = -1;
    len = 0;
    return;
  }
  pos = candidate;
  params.Search(row, pos, len);
}

bool ct_SearchWalk::WordsAccepted(ct_Cursor& cursor, int16_t pos, uint16_t len) {
  if (!cursor.IsWordEnd()) return false;
  const int32_t end = int32_t{pos} + len;
  if (end >= cursor.GetRow()->GetLen()) return true;  // nothing behind it in its segment
  const ct_TextPos first = At(cursor);
  cursor.SetCol(static_cast<int16_t>(end));
  const ct_TextPos behind = At(cursor);
  return behind.u_Seg == first.u_Seg && behind.i_Col == end && cursor.IsWordStart();
}

int32_t ct_SearchWalk::MatchAtCursor(ct_MatchParams& params, ct_Cursor& cursor) {
  const bool down = Down(params);
  const bool marked = params.i_Scope == 2;
  // The walk's place: the segment and the column searched from (downwards)
  // or up to (upwards). Placing the cursor on a hit may move it on to a
  // shown character; the place stays where the search stands.
  uint16_t seg = At(cursor).u_Seg;
  int16_t pos = At(cursor).i_Col;
  uint16_t len = 0;
  if (!Enter()) return -1;
  for (;;) {
    ct_TxtRows* text = cursor.GetText();
    const ct_Row& row = text->GetRow(seg);
    const uint16_t rowLen = row.GetLen();
    // Upwards pos may stand behind the row's last character: the block
    // test takes that character.
    const ct_TextPos probe{seg, static_cast<int16_t>(std::clamp<int32_t>(pos, 0, rowLen > 0 ? rowLen - 1 : 0))};
    if (marked && (!HasRange() || !r_Block.Contains(cursor.u_Part, probe))) return -1;
    if (down)
      params.Search(row.GetText(), pos, len);
    else
      FindLastMatch(params, row.GetText(), pos, len);
    if (pos >= 0 && len > 0) {
      const ct_TextPos on = Place(cursor, text, ct_TextPos{seg, pos});
      // The cursor stands on the hit's first shown character (a 0x1C
      // prefix is passed); a hit that shows nothing is no match.
      const bool onHit = on.u_Seg == seg && on.i_Col >= pos && on.i_Col < int32_t{pos} + len;
      if (onHit) {
        if (marked && !InBlock(cursor)) return -1;
        bool accepted = true;
        if (params.b_WholeWords) {
          accepted = WordsAccepted(cursor, pos, len);
          if (accepted) return int32_t{pos} + len - Place(cursor, text, ct_TextPos{seg, pos}).i_Col;
        }
        if (accepted) return int32_t{pos} + len - on.i_Col;
      }
      if (down) {
        // On one character, unless the cursor already went past the hit's
        // start (behind a hit that failed the word test, or onto the next
        // shown character).
        if (At(cursor) <= ct_TextPos{seg, pos} && !StepSearchStart(params, cursor, 0)) return -1;
        if (At(cursor).u_Seg != seg && !Enter()) return -1;
        seg = At(cursor).u_Seg;
        pos = At(cursor).i_Col;
        continue;
      }
      // Upwards on from the character before the hit's start; stepping from
      // where the tests left the cursor could find the same hit again.
      if (pos > 0) {
        --pos;
        continue;
      }
    }
    // No (more) hit in this row.
    if (down) {
      // The segments of a text are walked by number; the cursor goes only
      // where a hit is, or into the next text.
      const uint16_t count = text->GetSegCount();
      if (seg < count) {
        ++seg;
        while (seg < count && text->IsSegHidden(seg)) ++seg;  // the last is never hidden
        pos = 0;
        if (!Enter()) return -1;
        continue;
      }
      const uint16_t next = cursor.po_View->Next(cursor.u_Part);
      if (next == 0) return -1;
      cursor.SetPartPos(next, 1, 0);
      pos = 0;
    } else {
      // The cursor may have gone on while it was placed on a hit: the
      // previous segment is that of the walk's place.
      if (rowLen > 0) cursor.ct_ViewTP::SetPos(ct_TextPos{seg, 0});
      if (!cursor.PrevVisibleSeg()) return -1;
      pos = static_cast<int16_t>(cursor.GetRow()->GetLen());
    }
    seg = At(cursor).u_Seg;
    if (!Enter()) return -1;
  }
}
