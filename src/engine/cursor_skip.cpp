// The blank skip of the synchronised windows: over blanks and the
// characters of segment markers, where SkipBlanks passes tags instead.
#include "engine/cursor.h"
#include "engine/txtrows.h"

void ct_Cursor::SkipBlanksAndMarkers(uint16_t stay) {
  ct_TxtRows* text = GetText();
  const uint16_t s = GetTextPos().u_Seg;
  text->SetPos(GetTextPos(), 1);
  text->Normalize(1);
  for (;;) {
    const int16_t cls = text->CharClass();
    if (cls == engine::kClassMarkup || cls == engine::kClassMarkupOpen) {
      if ((text->GetAttr(text->GetPos()) & engine::kAttrMarker) == 0) break;
    } else if (cls != engine::kClassBlank) {
      break;
    }
    if (stay != 0 && text->GetPos().u_Seg != s) break;
    text->Next(1);
    if (text->u_EndFlag == 0) continue;
    const uint16_t next = po_View->Next(u_Part);
    if (next == 0 || stay != 0) break;
    SetPart(next);
    text = GetText();
    text->SetPos(ct_TextPos{1, 0}, 1);
  }
  if (stay != 0) {
    if (text->GetPos().u_Seg > s) text->PrevChar();
    if (text->GetPos().u_Seg < s) text->Next(1);
  }
  SetPos(text->GetPos());
}
