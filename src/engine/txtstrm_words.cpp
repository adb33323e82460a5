// Character classes at the stream, and the moves built on them: blanks,
// words and attribute runs.
#include <cstring>

#include "engine/segmarker.h"
#include "engine/txtstrm.h"
#include "kelbrin/charstr.h"

using namespace engine;

namespace {

// The later character (class later, first column laterFirst) belongs to the
// run of the earlier one (class earlier, at column earlierCol). Characters
// are adjacent when nothing lies between them: no hidden character, no
// trail byte, no segment end.
bool SameRun(int16_t earlier, int16_t earlierCol, int16_t later, int16_t laterFirst, int16_t ignoreGaps) {
  return later == earlier && (ignoreGaps || earlierCol + 1 == laterFirst);
}

}  // namespace

int16_t ct_TxtStrm::CharClass() const {
  const ct_TextPos p = Pos();
  if (!IsValidPos(p)) return kClassBlank;
  const uint8_t attr = AttrAt(p);
  const char* text = o_Rows[p.u_Seg].GetText() + p.i_Col;
  if (attr & (kAttrMarker | kAttrTag)) {
    const bool opener = text[0] == '|' || text[0] == '"' || std::strncmp(text, "<SP", 3) == 0 ||
                        std::strncmp(text, "<Tab", 4) == 0;
    return (attr & kAttrFirst) && opener ? kClassMarkupOpen : kClassMarkup;
  }
  if (text[0] == '\t' || text[0] == '\n' || text[0] == ' ') return kClassBlank;
  const int16_t script = ScriptAt(p);
  if (script > 0 && IsDBCSLeadByte(text[0], script)) return kClassLead;
  return IsCharAlphaNumeric(text[0], script) ? kClassWord : kClassOther;
}

void ct_TxtStrm::SkipBlanks() {
  while (CharClass() == kClassBlank) {
    Next(1);
    if (u_EndFlag) return;
  }
}

void ct_TxtStrm::WordLeft(int16_t ignoreGaps) {
  constexpr ct_TextPos kStart{1, 0};
  PrevChar();
  if (Pos() == kStart) return;
  int16_t c = CharClass();
  int16_t k = Pos().i_Col;
  for (;;) {
    const int16_t current = c;
    const int16_t first = FirstCol(Pos());
    const ct_TextPos before = Pos();
    PrevChar();
    // No step back: the stream is on the text's first shown character,
    // which starts the run.
    if (!(Pos() < before)) return;
    c = CharClass();
    k = Pos().i_Col;
    if (current != kClassBlank && !SameRun(c, k, current, first, ignoreGaps)) break;
    // The text's first character belongs to the run: the word starts there.
    if (Pos() == kStart) return;
  }
  Next(1);
}

void ct_TxtStrm::WordEndRight(int16_t ignoreGaps) {
  if (u_EndFlag) return;
  int16_t c = CharClass();
  int16_t k = Pos().i_Col;
  for (;;) {
    Next(1);
    if (u_EndFlag) return;
    const int16_t c2 = CharClass();
    if (c != kClassBlank && !SameRun(c, k, c2, FirstCol(Pos()), ignoreGaps)) return;
    c = c2;
    k = Pos().i_Col;
  }
}

int16_t ct_TxtStrm::WordRight(int16_t ignoreGaps) {
  int16_t crossed = 0;
  int16_t c = CharClass();
  int16_t k = Pos().i_Col;
  for (;;) {
    Next(1);
    if (u_EndFlag) return 1;
    const int16_t c2 = CharClass();
    if (c2 == kClassBlank) crossed = 1;
    if (c2 != kClassBlank && !SameRun(c, k, c2, FirstCol(Pos()), ignoreGaps)) return crossed;
    c = c2;
    k = Pos().i_Col;
  }
}

int16_t ct_TxtStrm::IsWordEnd() {
  const StreamKeeper keep(*this);  // back onto the character asked about
  const int16_t first = FirstCol(Pos());
  if (first == 0) return 1;
  const int16_t c = CharClass();
  if (c == kClassLead) return 1;
  PrevChar();
  const int16_t p = CharClass();
  const int16_t pk = Pos().i_Col;
  return (c == p || c == kClassBlank) && pk + 1 == first ? 0 : 1;
}

int16_t ct_TxtStrm::IsWordStart() {
  const ct_TextPos at = Pos();
  const uint16_t endFlag = u_EndFlag;
  const int16_t c = CharClass();
  if (c == kClassLead) return 1;
  const int16_t first = FirstCol(at);
  PrevChar();
  if (Pos() == ct_TextPos{1, 0}) return 0;
  const int16_t p = CharClass();
  const int16_t pk = Pos().i_Col;
  Pos() = at;
  u_EndFlag = endFlag;
  return (c == p || p == kClassBlank) && pk + 1 == first ? 0 : 1;
}

int16_t ct_TxtStrm::FindAttr(uint8_t mask) {
  const uint16_t s = Pos().u_Seg;
  for (;;) {
    if (AttrAt(Pos()) & mask) return 1;
    Next(1);
    if (u_EndFlag || Pos().u_Seg != s) return 0;
  }
}

int16_t ct_TxtStrm::SkipTag(uint8_t mask, int16_t anyRun) {
  const uint16_t s = Pos().u_Seg;
  for (;;) {
    if ((AttrAt(Pos()) & mask) == 0) return 1;
    Next(1);
    if (u_EndFlag || Pos().u_Seg != s) return 0;
    if (anyRun && (AttrAt(Pos()) & kAttrFirst)) return 1;
  }
}

int16_t ct_TxtStrm::ToTagStart(uint8_t mask) {
  for (;;) {
    const uint8_t attr = AttrAt(Pos());
    if ((attr & mask) == 0) return 0;
    if (attr & kAttrFirst) return 1;
    const ct_TextPos before = Pos();
    if (before == ct_TextPos{1, 0}) return 0;
    PrevChar();
    if (!(Pos() < before)) return 0;  // nothing shown before the run
  }
}
