// What the status bar and the tool bar share: the child made under an MDI
// frame as a plain child (not a document window), and the bars' 3-D look.
#pragma once

#include "platform/owl/object.h"
#include "platform/win/gdi.h"

namespace dusmora::bars {

inline constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kDark = RGB(0x00, 0x00, 0x00);
inline constexpr COLORREF kText = RGB(0x00, 0x00, 0x00);

void Fill(HDC dc, const RECT& r, COLORREF colour);
// One-pixel edges: topLeft on the top and left, bottomRight on the others.
void Edge(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);

// Runs make() while the parent is no MDI frame, so that the window it makes
// is a plain child of the frame.
template <class F>
auto AsPlainChild(TWindowsObject* parent, F make) {
  const bool mdi = parent != nullptr && parent->IsFlagSet(WB_MDIFRAME);
  if (mdi) parent->SetFlags(WB_MDIFRAME, FALSE);
  auto made = make();
  if (mdi) parent->SetFlags(WB_MDIFRAME, TRUE);
  return made;
}

}  // namespace dusmora::bars
