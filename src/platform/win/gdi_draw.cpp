// Fills, frames, lines, raster operations, bit blocks and ScrollDC.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win/gdi_log.h"
#include "platform/win/gdi_objects.h"

using namespace gdi_internal;

namespace {

// Surface pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
uint32_t ToPixel(COLORREF c) { return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }
COLORREF ToColour(uint32_t p) { return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)); }

// The ternary raster operation: bit (P, S, D) of the code's third byte.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  // Builds the result one truth table row at a time for all pixel bits at once. Row i stands for P
  // = bit 2, S = bit 1 and D = bit 0 of i. Code 0x88 has rows 3 and 7 set, (~P & S & D) | (P & S &
  // D), which is S & D. The final mask clears the unused top byte that the complements fill.
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out & 0xFFFFFF;
}

uint8_t RopCode(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// Shifting by two lines up each row with S = 1 with its twin where S = 0; if all pairs agree, the
// source cannot matter. 0xCC gives 0x33 against 0x00, so it needs a source; 0xF0 gives 0x30
// against 0x30, so it does not.
bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Raw access to a surface's pixels for the lifetime of the object. Cairo's pending drawing is
// flushed before the bytes are touched, and cairo is told at the end that they changed, so no
// cairo drawing on the same surface may happen in between.
struct PixelAccess {
  explicit PixelAccess(render::Surface& s) : surface(s) {
    cairo_surface_flush(s.Cairo());
    data = cairo_image_surface_get_data(s.Cairo());
    stride = cairo_image_surface_get_stride(s.Cairo());
  }
  ~PixelAccess() { cairo_surface_mark_dirty(surface.Cairo()); }
  // The stride counts bytes and may exceed the width times four, so rows are reached by bytes and
  // only then viewed as pixels.
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data + y * stride); }
  render::Surface& surface;
  unsigned char* data = nullptr;
  int stride = 0;
};

// Applies a raster operation to a device box of a pixel surface, with an
// optional source block read first (so source and target may overlap).
void ApplyRop(render::Surface& dst, const Box& box, uint8_t code, uint32_t pattern,
              const std::vector<uint32_t>* source, int sourceWidth) {
  // The box must already be clipped to the surface, since the loops below do not check. The source
  // block is row by row and starts at the box's top left corner.
  if (box.Empty()) return;
  PixelAccess px(dst);
  for (int y = box.top; y < box.bottom; ++y) {
    uint32_t* row = px.Row(y);
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t s = source ? (*source)[static_cast<size_t>((y - box.top) * sourceWidth + (x - box.left))] : 0;
      row[x] = Rop3(code, pattern, s, row[x] & 0xFFFFFF);
    }
  }
  dst.MarkDirty(box);
}

bool PatternRop(DcObj& dc, const Box& device, DWORD rop) {
  const uint8_t code = RopCode(rop);
  const Box box = device.Intersect(ClipOf(dc));
  const BrushObj& brush = BrushOf(dc);
  if (render::Surface* s = PixelsOf(dc)) {
    // Codes 0x00, 0xFF and 0x55 (black, white, invert) do not look at the pattern, so they work
    // even with a hollow brush. With any other code a hollow brush leaves the pixels alone, which
    // counts as success.
    if (brush.hollow && code != 0x00 && code != 0xFF && code != 0x55) return true;  // nothing to paint with
    ApplyRop(*s, box, code, ToPixel(brush.colour), nullptr, 0);
    return true;
  }
  // The printer has no pixels to combine with: only plain fills.
  if (code == 0xF0 && !brush.hollow) FillBox(dc, box, brush.colour);
  else if (code == 0x00) FillBox(dc, box, RGB(0, 0, 0));
  else if (code == 0xFF) FillBox(dc, box, RGB(255, 255, 255));
  else return false;
  return true;
}

// The part of `a` that `b` does not cover, as a bounding box.
Box Uncovered(const Box& a, const Box& b) {
  // One box can describe the rest only when the cover spans the full width or height and touches
  // an edge. For a 100 by 100 area covered down to row 80, the rest is rows 80 to 99. A corner or
  // a middle band leaves a shape that is no single box, so the whole of `a` is returned.
  const Box both = a.Intersect(b);
  if (both.Empty()) return a;
  if (both == a) return {};
  Box r = a;
  if (both.left == a.left && both.right == a.right) {  // a horizontal band is left
    if (both.top == a.top) r.top = both.bottom;
    else if (both.bottom == a.bottom) r.bottom = both.top;
  } else if (both.top == a.top && both.bottom == a.bottom) {  // a vertical band
    if (both.left == a.left) r.left = both.right;
    else if (both.right == a.right) r.right = both.left;
  }
  return r;
}

void DrawPenBoxes(DcObj& dc, const std::vector<Box>& boxes, COLORREF colour) {
  // The union of the boxes limits both the clip and the area later marked dirty.
  Box all;
  for (const Box& b : boxes) all = all.Union(b);
  Canvas c(dc, all.Intersect(ClipOf(dc)));
  if (!c.cr) return;
  c.SetColour(colour);
  // Without this, edges could be blended with what lies beneath, and GetPixel would read mixed
  // colours.
  cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_NONE);
  for (const Box& b : boxes) cairo_rectangle(c.cr, b.left, b.top, b.Width(), b.Height());
  // All boxes are filled as one path. They run the same way round, so overlapping corners stay
  // filled under cairo's default winding rule.
  cairo_fill(c.cr);
}

// A class background may name a system colour as its index + 1 instead of a
// brush; these are the default colours of those indexes.
bool SystemColour(HBRUSH brush, COLORREF& colour) {
  static const COLORREF kColours[] = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255)};
  // Valid values run from 1 to 21, the number of entries: 16 picks entry 15, which is light grey.
  // FillRect asks here before looking for a brush object, so a small value is taken as a colour
  // index.
  if (brush < 1 || brush > sizeof kColours / sizeof kColours[0]) return false;
  colour = kColours[brush - 1];
  return true;
}

}  // namespace

namespace {
void LogFill(HDC h, const DcObj& dc, const RECT& rect, COLORREF colour) {
  // Tested first so that no record is built while logging is off. The rectangle is logged in
  // logical coordinates, before any clipping, and hollow fills are logged too.
  if (!gdi::GdiLogRunning()) return;
  gdi::GdiOp op;
  op.kind = gdi::GdiOp::Kind::FillRect;
  op.hwnd = dc.hwnd;
  op.dc = h;
  op.rect = rect;
  op.back = colour;
  gdi::LogGdiOp(std::move(op));
}
}  // namespace

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
  DcObj* dc = Dc(h);
  if (!dc || !rect) return FALSE;
  COLORREF system = 0;
  if (SystemColour(brush, system)) {
    LogFill(h, *dc, *rect, system);
    FillBox(*dc, ToDevice(*dc, *rect), system);
    return TRUE;
  }
  const BrushObj* b = Get<BrushObj>(brush);
  if (!b) return FALSE;
  LogFill(h, *dc, *rect, b->colour);
  if (!b->hollow) FillBox(*dc, ToDevice(*dc, *rect), b->colour);
  return TRUE;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
  DcObj* dc = Dc(h);
  const BrushObj* b = Get<BrushObj>(brush);
  if (!dc || !rect || !b) return FALSE;
  const Box r = ToDevice(*dc, *rect);
  if (r.Empty() || b->hollow) return TRUE;
  // Four strips one unit thick, all inside the rectangle. They overlap at the corners, which does
  // no harm in a single-colour fill.
  DrawPenBoxes(*dc,
               {{r.left, r.top, r.right, r.top + 1},
                {r.left, r.bottom - 1, r.right, r.bottom},
                {r.left, r.top, r.left + 1, r.bottom},
                {r.right - 1, r.top, r.right, r.bottom}},
               b->colour);
  return TRUE;
}

void InvertRect(HDC h, const RECT* rect) {
  DcObj* dc = Dc(h);
  if (!dc || !rect) return;
  // The operation ignores the selected brush, and doing it twice brings the old pixels back. On a
  // printer it draws nothing.
  PatternRop(*dc, ToDevice(*dc, *rect), DSTINVERT);
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
  DcObj* dc = Dc(h);
  // PatBlt has no source DC, so operations whose result depends on a source are refused.
  if (!dc || UsesSource(RopCode(rop))) return FALSE;
  // A negative extent runs from the other corner.
  RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
  return PatternRop(*dc, ToDevice(*dc, r), rop) ? TRUE : FALSE;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
  DcObj* dc = Dc(h);
  if (!dc) return FALSE;
  const Box r = ToDevice(*dc, RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  const PenObj& pen = PenOf(*dc);
  // The pen is drawn wholly inside the rectangle, so its width is capped just past the middle. A 5
  // by 5 rectangle with a pen of 10 gets 5 / 2 + 1 = 3, and the strips 0 to 3 and 2 to 5 cover
  // everything. A null pen gives 0, and the fill then reaches the edges.
  const int w = pen.style == PS_NULL ? 0 : std::min({pen.width, r.Width() / 2 + 1, r.Height() / 2 + 1});
  const BrushObj& brush = BrushOf(*dc);
  if (!brush.hollow) FillBox(*dc, {r.left + w, r.top + w, r.right - w, r.bottom - w}, brush.colour);
  if (w > 0) {
    DrawPenBoxes(*dc,
                 {{r.left, r.top, r.right, r.top + w},
                  {r.left, r.bottom - w, r.right, r.bottom},
                  {r.left, r.top, r.left + w, r.bottom},
                  {r.right - w, r.top, r.right, r.bottom}},
                 pen.colour);
  }
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  DcObj* dc = Dc(h);
  if (!dc) return FALSE;
  const POINT from = dc->st.cp;
  // The current position moves even when the pen is null and nothing is drawn, so chains of LineTo
  // calls keep their shape.
  dc->st.cp = POINT{x, y};
  const PenObj& pen = PenOf(*dc);
  if (pen.style == PS_NULL) return TRUE;
  const int w = pen.width;
  // Centres the pen on the line: width 3 shifts by 1. An even width cannot be centred, so width 2
  // shifts by 0 and its extra unit falls to the right and below.
  const int half = (w - 1) / 2;
  const int ox = dc->origin.x - half;
  const int oy = dc->origin.y - half;
  std::vector<Box> boxes;
  if (from.y == y || from.x == x) {  // straight: one box, the end point left out
    // Pixels from the start up to, not including, the end, either way round.
    const bool across = from.y == y;
    const int a0 = across ? from.x : from.y, a1 = across ? x : y;
    // The half-open range always holds the start and leaves out the end. Going from 2 to 6 gives 2
    // up to 6, pixels 2 to 5; going from 6 to 2 gives 3 up to 7, pixels 3 to 6.
    const int lo = a0 < a1 ? a0 : a1 + 1, hi = a0 < a1 ? a1 : a0 + 1;
    const int c = across ? y : x;
    const Box b = across ? Box{lo, c, hi + w - 1, c + w} : Box{c, lo, c + w, hi + w - 1};
    boxes.push_back(b.Offset(ox, oy));
  } else {  // Bresenham, end point left out
    int cx = from.x, cy = from.y;
    const int adx = std::abs(x - cx), ady = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    // The vertical distance is kept negative, so one error value serves both axes. From (0, 0) to
    // (4, 2) it starts at 4 - 2 = 2, and the loop draws (0, 0), (1, 1), (2, 1) and (3, 2) before
    // it reaches the end point.
    int err = adx + ady;
    while (cx != x || cy != y) {
      boxes.push_back(Box{cx, cy, cx + w, cy + w}.Offset(ox, oy));
      // Taken once before either step, so both tests judge the same error; a diagonal move happens
      // when both hold.
      const int e2 = 2 * err;
      if (e2 >= ady) {
        err += ady;
        cx += sx;
      }
      if (e2 <= adx) {
        err += adx;
        cy += sy;
      }
    }
  }
  // All steps are painted in one fill, so the canvas is set up once per line and not once per
  // pixel.
  DrawPenBoxes(*dc, boxes, pen.colour);
  return TRUE;
}

namespace {

// Puts a block of box's size into the destination with the raster
// operation; the printer takes only copies.
BOOL PutBlock(DcObj& dst, const Box& box, uint8_t code, const std::vector<uint32_t>& block) {
  if (render::Surface* to = PixelsOf(dst)) {
    ApplyRop(*to, box, code, ToPixel(BrushOf(dst).colour), &block, box.Width());
    return TRUE;
  }
  // The page cannot be read back, so operations that mix with the destination are refused here.
  if (code != RopCode(SRCCOPY)) return FALSE;
  render::Surface copy(box.Width(), box.Height());
  {
    // The inner scope ends the raw access, and with it tells cairo about the new pixels, before
    // the copy is used as a source.
    PixelAccess px(copy);
    for (int yy = 0; yy < box.Height(); ++yy)
      std::copy_n(block.begin() + yy * box.Width(), box.Width(), px.Row(yy));
  }
  Canvas c(dst, box);
  if (!c.cr) return FALSE;
  cairo_set_source_surface(c.cr, copy.Cairo(), box.left, box.top);
  // Keeps cairo from blending neighbouring pixels when the page scale is applied.
  cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_NEAREST);
  cairo_paint(c.cr);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hDst, int x, int y, int width, int height, HDC hSrc, int xSrc, int ySrc, DWORD rop) {
  DcObj* dst = Dc(hDst);
  // Negative extents are refused here, even for operations that go on to PatBlt, which itself
  // accepts them.
  if (!dst || width < 0 || height < 0) return FALSE;
  const uint8_t code = RopCode(rop);
  // Pattern-only operations never look at the source, so hSrc may be 0 for them.
  if (!UsesSource(code)) return PatBlt(hDst, x, y, width, height, rop);
  DcObj* src = Dc(hSrc);
  render::Surface* from = src ? PixelsOf(*src) : nullptr;
  if (!from) return FALSE;
  // Only pixels with a source inside the source surface are touched.
  const Box target = ToDevice(*dst, RECT{x, y, x + width, y + height});
  // The shift turns a target device coordinate into a source one. With target.left at 50 and a
  // source start of 10 it is -40, so pixel 50 reads pixel 10. Moving the source bounds the
  // opposite way, by +40, puts them in target coordinates for the intersection.
  const int shiftX = (xSrc + src->origin.x) - target.left;
  const int shiftY = (ySrc + src->origin.y) - target.top;
  const Box box = target.Intersect(ClipOf(*dst)).Intersect(from->Bounds().Offset(-shiftX, -shiftY));
  if (box.Empty()) return TRUE;
  // The source is read completely before anything is written, so copying within one surface works
  // even when the areas overlap.
  std::vector<uint32_t> block(static_cast<size_t>(box.Width()) * box.Height());
  for (int yy = 0; yy < box.Height(); ++yy)
    for (int xx = 0; xx < box.Width(); ++xx)
      block[static_cast<size_t>(yy * box.Width() + xx)] = from->Pixel(box.left + xx + shiftX, box.top + yy + shiftY);
  return PutBlock(*dst, box, code, block);
}

BOOL StretchBlt(HDC hDst, int x, int y, int width, int height, HDC hSrc, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  // Equal sizes need no scaling and take the plain copy, which also limits the target to where the
  // source has pixels.
  if (width == srcWidth && height == srcHeight) return BitBlt(hDst, x, y, width, height, hSrc, xSrc, ySrc, rop);
  DcObj* dst = Dc(hDst);
  if (!dst || width < 0 || height < 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  const uint8_t code = RopCode(rop);
  if (!UsesSource(code)) return PatBlt(hDst, x, y, width, height, rop);
  DcObj* src = Dc(hSrc);
  render::Surface* from = src ? PixelsOf(*src) : nullptr;
  if (!from) return FALSE;
  const Box target = ToDevice(*dst, RECT{x, y, x + width, y + height});
  const Box box = target.Intersect(ClipOf(*dst));
  // A zero width or height always ends here, so the divisions below never meet zero.
  if (box.Empty()) return TRUE;
  // Each target pixel takes the source pixel under its centre.
  const int64_t left = xSrc + src->origin.x, top = ySrc + src->origin.y;
  std::vector<uint32_t> block(static_cast<size_t>(box.Width()) * box.Height());
  for (int yy = 0; yy < box.Height(); ++yy) {
    const int64_t ty = box.top + yy - target.top;
    // Doubling keeps the half pixel of the centre in whole numbers. Stretching 2 rows to 4 gives
    // 1*2/8 = 0, 3*2/8 = 0, 5*2/8 = 1 and 7*2/8 = 1. The position is measured from the unclipped
    // target, so clipping does not shift the image; 64 bits keep the products from overflowing.
    const int sy = static_cast<int>(top + (2 * ty + 1) * srcHeight / (2 * static_cast<int64_t>(height)));
    for (int xx = 0; xx < box.Width(); ++xx) {
      const int64_t tx = box.left + xx - target.left;
      const int sx = static_cast<int>(left + (2 * tx + 1) * srcWidth / (2 * static_cast<int64_t>(width)));
      block[static_cast<size_t>(yy * box.Width() + xx)] = from->Pixel(sx, sy);
    }
  }
  return PutBlock(*dst, box, code, block);
}

COLORREF GetPixel(HDC h, int x, int y) {
  DcObj* dc = Dc(h);
  render::Surface* s = dc ? PixelsOf(*dc) : nullptr;
  // Real colours have a zero top byte, so this value cannot be mistaken for a pixel. It is also
  // the answer for points outside the clip.
  if (!s) return 0xFFFFFFFF;
  const int dx = x + dc->origin.x, dy = y + dc->origin.y;
  const Box clip = ClipOf(*dc);
  if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) return 0xFFFFFFFF;
  return ToColour(s->Pixel(dx, dy));
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF colour) {
  DcObj* dc = Dc(h);
  if (!dc) return 0xFFFFFFFF;
  FillBox(*dc, Box{x, y, x + 1, y + 1}.Offset(dc->origin.x, dc->origin.y), colour);
  // Returns the requested colour without reading it back, even when the point was clipped away.
  return colour & 0xFFFFFF;
}

BOOL ScrollDC(HDC h, int dx, int dy, const RECT* scroll, const RECT* clipRect, HRGN updateRgn, RECT* update) {
  DcObj* dc = Dc(h);
  render::Surface* s = dc ? PixelsOf(*dc) : nullptr;
  if (!s) return FALSE;
  if (gdi::GdiLogRunning()) {
    gdi::GdiOp op;
    op.kind = gdi::GdiOp::Kind::ScrollDC;
    op.hwnd = dc->hwnd;
    op.dc = h;
    if (scroll) op.rect = *scroll;
    // Without a scroll rectangle op.rect is left unset, and this flag tells a reader of the log
    // that the whole visible area moved.
    op.rectWhole = scroll == nullptr;
    op.x = dx;
    op.y = dy;
    gdi::LogGdiOp(std::move(op));
  }
  const Box visible = ClipOf(*dc);
  const Box src = scroll ? ToDevice(*dc, *scroll) : visible;
  // With no clip rectangle, both the old and the new place of the block may change, as far as they
  // are visible.
  const Box limit = (clipRect ? ToDevice(*dc, *clipRect) : src.Union(src.Offset(dx, dy))).Intersect(visible);
  // Pixels land where the moved source meets the clip; their sources must be readable.
  const Box dest = src.Intersect(visible).Offset(dx, dy).Intersect(limit);
  if (!dest.Empty()) {
    // The pixels go through a copy because source and destination usually overlap. The inner scope
    // ends this raw access before ApplyRop opens its own on the same surface.
    std::vector<uint32_t> block(static_cast<size_t>(dest.Width()) * dest.Height());
    {
      PixelAccess px(*s);
      for (int y = dest.top; y < dest.bottom; ++y)
        std::copy_n(px.Row(y - dy) + dest.left - dx, dest.Width(), block.begin() + (y - dest.top) * dest.Width());
    }
    ApplyRop(*s, dest, RopCode(SRCCOPY), 0, &block, dest.Width());
  }
  // Uncovered: what the scroll could change inside the clip but nothing moved into.
  const Box touched = src.Union(src.Offset(dx, dy)).Intersect(limit);
  // Scrolling a 100-row area up by 10 (dy = -10) fills rows 0 to 89, so rows 90 to 99 are reported
  // for repainting. A diagonal scroll leaves an L shape, and then the whole touched box is
  // reported.
  const Box uncovered = Uncovered(touched, dest);
  if (update) *update = uncovered.Empty() ? RECT{} : ToLogical(*dc, uncovered);
  // The caller's region must exist already: its box is overwritten, in logical coordinates, and
  // becomes empty when nothing needs repainting.
  if (updateRgn) {
    const RECT r = uncovered.Empty() ? RECT{} : ToLogical(*dc, uncovered);
    SetRectRgn(updateRgn, r.left, r.top, r.right, r.bottom);
  }
  return TRUE;
}
