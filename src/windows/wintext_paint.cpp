// Painting: the repaint words of the visible display lines, rows moved with
// ScrollDC, and rows drawn as runs of equal attribute, colour and font.
#include "windows/wintext.h"

#include "app/messages.h"

void ct_WinText::Paint(HDC, PAINTSTRUCT&) {
  if (u_UpdateState == wintext::kUpdateBeforePaint) {
    u_UpdateState = wintext::kUpdateNormal;
    PostMessage(HWindow, UM_RECALCCLIENT, 0, 0);
    return;
  }
  UpdateScreen();
}

void ct_WinText::UpdateScreen() {}

void ct_WinText::PaintRow(uint16_t, uint16_t, int16_t, uint16_t) {}

namespace {

// The place of a part in the view's order, from 1; 0 for none.
int PartIndex(const ct_Views& view, uint16_t part) {
  int i = 1;
  for (uint16_t p = view.First(); p != 0; p = view.Next(p), ++i)
    if (p == part) return i;
  return 0;
}

}  // namespace

void ct_WinText::ShiftRows(int16_t delta, uint16_t firstPart, uint16_t lastPart) {
  if (delta == 0 || firstPart == 0 || lastPart == 0) return;
  if (PartIndex(o_View, firstPart) > PartIndex(o_View, lastPart)) return;
  for (uint16_t part = firstPart; part != 0; part = o_View.Next(part)) {
    o_View.GetText(part)->ShiftLineValues(delta);
    if (part == lastPart) break;
  }
}

void ct_WinText::ScrollRows(int16_t force) {
  ct_ViewPos below = o_Bottom;
  if (below.Down(1) == 0) below = o_Bottom;
  const int firstIndex = PartIndex(o_View, u_FirstVisiblePart);
  const int lastIndex = PartIndex(o_View, u_LastVisiblePart);
  auto forced = [&](uint16_t part) -> uint16_t {
    const int i = PartIndex(o_View, part);
    return force || i > lastIndex || i < firstIndex ? 1 : 0;
  };
  if (o_Top.u_Part == below.u_Part) {
    o_View.GetText(o_Top.u_Part)->SetVisibleRange(o_Top.u_Line, below.u_Line, forced(o_Top.u_Part));
  } else {
    for (uint16_t part = o_Top.u_Part; part != 0; part = o_View.Next(part)) {
      ct_TxtRows* text = o_View.GetText(part);
      const uint16_t lines = o_View.GetLaidOutLines(part);
      if (part == o_Top.u_Part) {
        text->SetVisibleRange(o_Top.u_Line, lines, forced(part));
      } else if (part == below.u_Part) {
        text->SetVisibleRange(lines != 0 ? 1 : 0, below.u_Line, forced(part));
        break;
      } else {
        text->SetVisibleRange(lines != 0 ? 1 : 0, lines, forced(part));
      }
    }
  }
  UpdateScrollBars();
  u_FirstVisiblePart = o_Top.u_Part;
  u_LastVisiblePart = below.u_Part;
}

void ct_WinText::InvalidateRange(const ct_ViewTP&, const ct_ViewTP&) {}

void ct_WinText::Redraw() {
  InvalidateRect(HWindow, nullptr, FALSE);
  UpdateWindow(HWindow);
}

void ct_WinText::AddPaintResponses(std::vector<TResponseEntry>&) {}
