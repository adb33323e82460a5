// Screen composition: non-client drawing and stacking on the shared screen.
//
// Our device contexts clip a window's drawing to its own area only, not to
// the windows lying over it. While composing, whatever a window draws is
// followed by repainting the parts of the windows above it (its children,
// its higher siblings and those of its ancestors) that it may have covered,
// and uncovered screen areas are repainted from the bottom up.
#include <algorithm>
#include <functional>

#include "platform/win/frame_look.h"
#include "platform/win/gdi.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// While this is false, nothing is marked, exposed or repainted through this file, though DrawFrame
// and DrawBars still draw when called.
bool g_Composing = false;
// May be empty; DrawFrame then leaves the menu bar as a white strip.
std::function<void(HWND, HDC, const RECT&)> g_MenuBarPainter;

constexpr COLORREF kDesktop = RGB(0x00, 0x80, 0x80);
constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kActiveCaption = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kInactiveCaption = RGB(0xFF, 0xFF, 0xFF);

// Inverted rectangles count as empty too. Intersect relies on this: the spans 0 to 10 and 20 to 30
// give left 20 and right 10, so its result must be tested before use.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The client rectangle starts at 0,0, so moving it by the origin's screen position is enough.
RECT ClientScreenRect(HWND hwnd) {
  RECT c{};
  GetClientRect(hwnd, &c);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  return Offset(c, o.x, o.y);
}

// Looks at the window's own style only; a hidden parent is not noticed here. The drawing functions
// ask IsWindowVisible as well.
bool Shown(const Window* w) { return w != nullptr && !w->dead && (w->style & WS_VISIBLE); }

// The area a window and its children cover gets repainted: client and frame.
void Invalidate(HWND hwnd, const RECT& screenArea) {
  Window* w = Find(hwnd);
  if (!Shown(w)) return;
  RECT wr = ScreenRect(hwnd);
  // Ends the descent too: children show only inside their parent, so none of them can be touched.
  if (Empty(Intersect(wr, screenArea))) return;
  // The whole frame is marked even when only a corner is touched; DrawFramesUnder draws it later.
  w->frameDirty = true;
  RECT cs = ClientScreenRect(hwnd);
  RECT part = Intersect(cs, screenArea);
  // Updates are kept in client coordinates. With the client area at 100,50, the screen point
  // 110,60 becomes 10,10.
  if (!Empty(part)) AddUpdate(*w, Offset(part, -cs.left, -cs.top), true);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) Invalidate(c, screenArea);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  if (Empty(r)) return;
  HBRUSH b = CreateSolidBrush(colour);
  // The brush is passed in, not selected into the context, so it can be deleted right after.
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  if (Empty(r)) return;
  HBRUSH b = CreateSolidBrush(colour);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// The glyph of the caption button a style bit asks for.
win::ctl::CaptionGlyph GlyphOf(DWORD bit, DWORD frameStyle) {
  if (bit == WS_MINIMIZEBOX) return win::ctl::CaptionGlyph::Minimize;
  // A maximized window offers to go back to its old size instead.
  return (frameStyle & WS_MAXIMIZE) ? win::ctl::CaptionGlyph::Restore : win::ctl::CaptionGlyph::Maximize;
}

}  // namespace

namespace win::detail {

// Paints the frame on the screen's context, in screen coordinates, but does not touch the dirty
// marks. The order of drawing and the repainting of windows above are left to DrawFramesUnder.
void DrawFrame(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!Shown(w) || !IsWindowVisible(hwnd)) return;
  RECT wr = ScreenRect(hwnd);
  NonClientLayout l = LayoutNonClient(*w);
  HDC dc = GetDC(0);
  if (dc == 0) return;
  RECT clip = wr;
  for (HWND p = w->parent; Window* pw = Find(p);) {  // children stay inside their parents' client areas
    // The desktop covers the screen and clips nothing, so the climb ends there.
    if (p == S().desktop) break;
    clip = Intersect(clip, ClientScreenRect(p));
    p = pw->parent;
  }
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  if (w->frameStyle & WS_MINIMIZE) {
    win::ctl::DrawIconicWindow(dc, wr, w->text, w->frameActive);
  } else {
    // The band is drawn as four strips so that the inside is not painted over. For a window of 100
    // by 80 with a frame of 4, the top strip is 0,0 to 100,4 and the left one 0,4 to 4,76.
    if (l.frame > 1) {
      RECT inner{wr.left + l.frame, wr.top + l.frame, wr.right - l.frame, wr.bottom - l.frame};
      Fill(dc, RECT{wr.left, wr.top, wr.right, inner.top}, kFace);
      Fill(dc, RECT{wr.left, inner.bottom, wr.right, wr.bottom}, kFace);
      Fill(dc, RECT{wr.left, inner.top, inner.left, inner.bottom}, kFace);
      Fill(dc, RECT{inner.right, inner.top, wr.right, inner.bottom}, kFace);
    }
    // After the band, or the band would cover this outermost line.
    if (l.frame > 0) Frame(dc, wr, RGB(0, 0, 0));
    if (!Empty(l.caption)) {
      RECT cap = Offset(l.caption, wr.left, wr.top);
      Fill(dc, cap, w->frameActive ? kActiveCaption : kInactiveCaption);
      int box = GetSystemMetrics(SM_CXSIZE);
      int textLeft = cap.left + 4;
      if (w->frameStyle & WS_SYSMENU) {
        RECT sys{cap.left, cap.top, cap.left + box, cap.bottom};
        win::ctl::DrawCaptionButton(dc, sys, win::ctl::CaptionGlyph::SystemMenu);
        textLeft = sys.right + 4;
      }
      int right = cap.right;
      // Placed from the right edge inwards. With a box of 20 and an edge at 200, maximize takes
      // 180 to 200 and minimize 160 to 180; without maximize, minimize moves to the edge. What is
      // left of right then bounds the title.
      for (DWORD bit : {WS_MAXIMIZEBOX, WS_MINIMIZEBOX}) {
        if (!(w->frameStyle & bit)) continue;
        RECT b{right - box, cap.top, right, cap.bottom};
        win::ctl::DrawCaptionButton(dc, b, GlyphOf(bit, w->frameStyle));
        right -= box;
      }
      SelectObject(dc, GetStockObject(SYSTEM_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, w->frameActive ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
      // Keeps a long title from running under the buttons.
      IntersectClipRect(dc, textLeft, cap.top, right, cap.bottom);
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      // Centred in height: a caption of 20 with text of 16 starts the text 2 down.
      TextOut(dc, textLeft, cap.top + (cap.bottom - cap.top - tm.tmHeight) / 2, w->text.c_str(),
              static_cast<int>(w->text.size()));
      // A clip can only be narrowed by intersecting, so it is dropped entirely and the window's
      // own clip set again. Without the second step the menu and scroll bars could spill outside
      // the parents.
      SelectClipRgn(dc, 0);
      IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    }
    if (!Empty(l.menu)) {
      RECT bar = Offset(l.menu, wr.left, wr.top);
      Fill(dc, bar, RGB(0xFF, 0xFF, 0xFF));
      if (g_MenuBarPainter) g_MenuBarPainter(hwnd, dc, bar);
    }
    win::ctl::DrawScrollBar(dc, Offset(l.vscroll, wr.left, wr.top), true, w->vscroll);
    win::ctl::DrawScrollBar(dc, Offset(l.hscroll, wr.left, wr.top), false, w->hscroll);
    if (!Empty(l.growBox)) Fill(dc, Offset(l.growBox, wr.left, wr.top), kFace);
  }
  ReleaseDC(0, dc);
}

// Scroll bars of a window alone (bits 1 vertical, 2 horizontal), clipped
// as its frame is; the rectangles drawn, empty for a bar not drawn.
void DrawBars(HWND hwnd, uint8_t bars, RECT* vertical, RECT* horizontal) {
  Window* w = Find(hwnd);
  // Returns without touching the two rectangles, so the caller must have emptied them beforehand.
  if (!Shown(w) || !IsWindowVisible(hwnd) || (w->frameStyle & WS_MINIMIZE)) return;
  RECT wr = ScreenRect(hwnd);
  NonClientLayout l = LayoutNonClient(*w);
  HDC dc = GetDC(0);
  if (dc == 0) return;
  RECT clip = wr;
  for (HWND p = w->parent; Window* pw = Find(p);) {
    if (p == S().desktop) break;
    clip = Intersect(clip, ClientScreenRect(p));
    p = pw->parent;
  }
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  if (bars & 1) {
    *vertical = Offset(l.vscroll, wr.left, wr.top);
    win::ctl::DrawScrollBar(dc, *vertical, true, w->vscroll);
  }
  if (bars & 2) {
    *horizontal = Offset(l.hscroll, wr.left, wr.top);
    win::ctl::DrawScrollBar(dc, *horizontal, false, w->hscroll);
  }
  ReleaseDC(0, dc);
}

}  // namespace win::detail

namespace {

// Bottom-up: frames of lower windows first, so the upper ones end on top.
void DrawFramesUnder(HWND hwnd) {
  Window* w = Find(hwnd);
  // The desktop has no frame to draw here, but its children still have to be walked.
  if (w == nullptr || (hwnd != S().desktop && !Shown(w))) return;
  if (hwnd != S().desktop && w->frameDirty) {
    // Cleared before the message goes out, so a mark set while painting is kept for the next pass.
    // The bars are part of the frame and need no drawing of their own.
    w->frameDirty = false;
    w->barsDirty = 0;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);  // the default draws it
    // The handler may have destroyed the window, and w would then point to nothing.
    if (!IsWindow(hwnd)) return;
    // Higher siblings come later in this walk, so the frames marked here are still drawn in the
    // same pass.
    RepaintAbove(hwnd, ScreenRect(hwnd), false);
  } else if (hwnd != S().desktop && w->barsDirty != 0) {
    const uint8_t bars = w->barsDirty;
    w->barsDirty = 0;
    RECT vertical{}, horizontal{};
    DrawBars(hwnd, bars, &vertical, &horizontal);
    for (const RECT& bar : {vertical, horizontal})
      if (!Empty(bar)) RepaintAbove(hwnd, bar, false);
  }
  // A copy, because the messages sent during the walk may create or destroy windows. The list runs
  // from top to bottom, hence the reverse loop.
  std::vector<HWND> kids = w->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) DrawFramesUnder(*it);
}

}  // namespace

namespace win {
void SetMenuBarPainter(std::function<void(HWND, HDC, const RECT&)> painter) { g_MenuBarPainter = std::move(painter); }

void SetScreenComposition(bool on) {
  g_Composing = on;
  // Switching on marks the whole screen, as nothing was tracked before; switching off leaves the
  // screen as it is.
  if (on) detail::Expose(RECT{0, 0, detail::S().screenWidth, detail::S().screenHeight});
}
}  // namespace win

namespace win::detail {

bool Composing() { return g_Composing; }

void FrameChanged(Window& w) {
  if (g_Composing) w.frameDirty = true;
}

void BarsChanged(Window& w, int bar) {
  // The bits add up until the next pass, so both bars can be pending at once.
  if (g_Composing) w.barsDirty = static_cast<uint8_t>(w.barsDirty | (bar == SB_VERT ? 1 : 2));
}

void DrawPendingFrames() {
  if (g_Composing) DrawFramesUnder(S().desktop);
}

void RepaintAbove(HWND hwnd, const RECT& screenArea, bool includeChildren) {
  if (!g_Composing) return;
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // Needed when the drawing was in the client area, where the children lie; frames and bars do not
  // cover them.
  if (includeChildren) {
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) Invalidate(c, screenArea);
  }
  HWND node = hwnd;
  // Climbs to the desktop and marks the higher siblings at each level. If B lies under C in the
  // window A, and A lies under D on the desktop, drawing in B marks C and then D.
  while (Window* n = Find(node)) {
    if (node == S().desktop) break;
    Window* p = Find(n->parent);
    if (p == nullptr) break;
    std::vector<HWND> sib = p->children;
    for (HWND s : sib) {
      if (s == node) break;  // the ones before it lie above it
      Invalidate(s, screenArea);
    }
    node = n->parent;
  }
}

void Expose(const RECT& screenArea) {
  if (!g_Composing) return;
  HDC dc = GetDC(0);
  if (dc != 0) {
    // The background comes first and at once. The windows over it are only marked, and their
    // frames follow with DrawPendingFrames.
    Fill(dc, screenArea, kDesktop);
    ReleaseDC(0, dc);
  }
  Window* d = Find(S().desktop);
  if (d == nullptr) return;
  std::vector<HWND> tops = d->children;
  for (HWND t : tops) Invalidate(t, screenArea);
}

}  // namespace win::detail
