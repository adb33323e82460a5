// Word moves, blank skipping and the queries at the cursor. Every operation
// that steps places the text's stream at the cursor first and leaves it
// where its last step ended.
#include "engine/cursor.h"

uint16_t ct_Cursor::WordsLeft(uint16_t n) {
  i_PrefCol = engine::kPrefColNone;
  ct_TxtRows* text = GetText();
  text->SetPos(GetTextPos(), 1);
  uint16_t done = 0;
  for (; done < n; ++done) {
    // Crossing into the previous part is not counted by itself: the same pass goes on with
    // WordLeft from that part's final character. At the start of the first part the loop ends
    // early and done stays below n.
    if (text->GetPos() == ct_TextPos{1, 0}) {
      const uint16_t prev = po_View->Prev(u_Part);
      if (prev == 0) break;
      // From the start of a later part, on into the end of the previous one.
      SetPart(prev);
      text = GetText();
      SetPos(FinalPos(*text));
    }
    text->WordLeft(0);
  }
  SetPos(text->GetPos());
  return done;
}

// Steps the stream n times with the given word move and sets the cursor from it at the end. A step
// that runs into the part's end still counts; the next part is entered only if another step is
// due, so with n used up the cursor stays in the part it reached.
template <class Step>
uint16_t ct_Cursor::WordStepsRight(uint16_t n, Step step) {
  i_PrefCol = engine::kPrefColNone;
  ct_TxtRows* text = GetText();
  text->SetPos(GetTextPos(), 1);  // clears the end flag: the first step stays in its part
  uint16_t done = 0;
  for (; done < n; ++done) {
    if (text->u_EndFlag != 0) {
      const uint16_t next = po_View->Next(u_Part);
      if (next == 0) break;
      SetPart(next);
      // The stream belongs to one part's text, so the pointer must be fetched again after each
      // change of part.
      text = GetText();
      text->SetPos(ct_TextPos{1, 0}, 1);
      SetPos(ct_TextPos{1, 0});
    }
    step(*text);
  }
  SetPos(text->GetPos());
  return done;
}

uint16_t ct_Cursor::WordEndsRight(uint16_t n) {
  return WordStepsRight(n, [](ct_TxtRows& text) { text.WordEndRight(0); });
}

uint16_t ct_Cursor::WordsRight(uint16_t n) {
  return WordStepsRight(n, [](ct_TxtRows& text) { text.WordRight(0); });
}

void ct_Cursor::SkipBlanks(uint16_t stay) { SkipBlanksOver(stay, engine::kAttrMarker); }

void ct_Cursor::SkipBlanksAndMarkers(uint16_t stay) { SkipBlanksOver(stay, 0); }

// Over blanks and markup characters; a markup character carrying the marker
// bit stops the walk when stopAt holds it, one without it when stopAt is 0.
void ct_Cursor::SkipBlanksOver(uint16_t stay, uint8_t stopAt) {
  ct_TxtRows* text = GetText();
  const uint16_t s = GetTextPos().u_Seg;
  text->SetPos(GetTextPos(), 1);
  text->Normalize(1);
  for (;;) {
    const int16_t cls = text->CharClass();
    if (cls == engine::kClassMarkup || cls == engine::kClassMarkupOpen) {
      const bool marker = (text->GetAttr(text->GetPos()) & engine::kAttrMarker) != 0;
      // Only zero or non-zero matters in stopAt: with kAttrMarker the walk passes a tag character
      // and stops on a marker, with 0 it does the reverse.
      if (stopAt != 0 ? marker : !marker) break;
    } else if (cls != engine::kClassBlank) {
      break;
    }
    if (stay != 0 && text->GetPos().u_Seg != s) break;
    text->Next(1);
    if (text->u_EndFlag == 0) continue;
    const uint16_t next = po_View->Next(u_Part);
    // With stay set, the end of the part also ends the walk, so it cannot run on into another
    // part's segment of the same number.
    if (next == 0 || stay != 0) break;
    SetPart(next);
    text = GetText();
    text->SetPos(ct_TextPos{1, 0}, 1);
  }
  // The class tests come before the segment test, so either exit can leave the stream beyond s.
  // From {5, 0} with s = 4, PrevChar steps back; should that land before segment 4, Next moves
  // forward again.
  if (stay != 0) {
    if (text->GetPos().u_Seg > s) text->PrevChar();
    if (text->GetPos().u_Seg < s) text->Next(1);
  }
  SetPos(text->GetPos());
}

// Const covers the cursor alone: the text's shared stream is moved to it, so a caller loses any
// stream position it had.
uint16_t ct_Cursor::IsWordEnd() const {
  ct_TxtRows* text = GetText();
  text->SetPos(GetTextPos(), 1);
  return text->IsWordEnd();
}

uint16_t ct_Cursor::IsWordStart() const {
  ct_TxtRows* text = GetText();
  text->SetPos(GetTextPos(), 1);
  return text->IsWordStart();
}

uint8_t ct_Cursor::GetChar() const { return static_cast<uint8_t>(GetText()->GetChar(GetTextPos())); }

uint8_t ct_Cursor::GetNextChar() const { return static_cast<uint8_t>(GetText()->GetNextChar(GetTextPos())); }

uint8_t ct_Cursor::GetAttr() const { return GetText()->GetAttr(GetTextPos()); }

uint16_t ct_Cursor::GetSegState() const { return GetText()->GetRow(GetTextPos().u_Seg).GetState(); }

uint16_t ct_Cursor::IsOnBlank() const {
  const uint8_t ch = GetChar();
  return ch == '\t' || ch == '\n' || ch == ' ';
}

uint16_t ct_Cursor::IsNotInPair() const {
  const ct_TextPos pos = GetTextPos();
  // Column 0 has no character before it in its segment, so no prefix can mark it.
  if (pos.i_Col <= 0) return 1;
  return GetText()->GetPrevChar(pos) != engine::kAltLanguage;
}

uint16_t ct_Cursor::IsEditable() const {
  const ct_TxtRows* text = GetText();
  // While ct_OpenForEdit holds the mask at 0, no attribute can block editing here.
  if (text->GetAttr(GetTextPos()) & text->u_ProtectedMask) return 0;
  return text->u_ReadOnly == 0;
}

uint16_t ct_Cursor::IsNotProtected() const { return GetText()->IsProtected(GetTextPos()) == 0; }

uint16_t ct_Cursor::IsVisible() const {
  const ct_TxtRows* text = GetText();
  const ct_TextPos pos = GetTextPos();
  // A hidden segment hides its characters whatever their own attributes say.
  if (text->IsSegHidden(pos.u_Seg)) return 0;
  return text->IsVisibleAttr(text->GetAttr(pos)) != 0;
}

uint16_t ct_Cursor::IsAtViewStart() const {
  return u_Part == po_View->First() && GetTextPos() == ct_TextPos{1, 0};
}

uint16_t ct_Cursor::IsAtViewEnd() const { return u_Part == po_View->Last() && IsAtPartEnd(); }

// With a last segment 3 of length 5, this holds only at {3, 4}.
uint16_t ct_Cursor::IsAtPartEnd() const { return GetTextPos() == FinalPos(*GetText()); }
