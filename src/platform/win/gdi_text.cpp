// Measuring and text output. Glyphs go where the width table says, so what
// GetTextExtent measures is exactly what TextOut advances.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/win/gdi_log.h"
#include "platform/win/gdi_objects.h"

using namespace gdi_internal;

namespace gdi_internal {

namespace {

// A solid box on pixels needs no Cairo context: written straight, with the
// opaque alpha byte that Cairo's own fill of the box leaves. The caller marks
// what it drew dirty.
void FillPixels(render::Surface& s, const Box& box, COLORREF colour) {
  if (box.Empty()) return;
  cairo_surface_t* image = s.Cairo();
  // Cairo may still hold drawing for this image, so it is flushed before the memory is touched;
  // the mark-dirty call at the end tells Cairo that the pixels changed behind its back.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // COLORREF keeps red in its lowest byte while the pixel wants it above green and blue, so the
  // parts are swapped round: RGB(255, 128, 0) becomes 0xFFFF8000.
  const uint32_t pixel = 0xFF000000u | (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) |
                         uint32_t{GetBValue(colour)};
  for (int y = box.top; y < box.bottom; ++y) {
    // The stride is in bytes, so the row is found on the byte pointer before the cast to pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    std::fill(row + box.left, row + box.right, pixel);
  }
  cairo_surface_mark_dirty_rectangle(image, box.left, box.top, box.Width(), box.Height());
}

}  // namespace

void FillBox(DcObj& dc, const Box& box, COLORREF colour) {
  const Box clip = box.Intersect(ClipOf(dc));
  if (clip.Empty()) return;
  if (render::Surface* s = PixelsOf(dc)) {
    FillPixels(*s, clip, colour);
    s->MarkDirty(clip);
    return;
  }
  Canvas c(dc, clip);
  if (!c.cr) return;
  c.SetColour(colour);
  cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(c.cr, box.left, box.top, box.Width(), box.Height());
  cairo_fill(c.cr);
}

}  // namespace gdi_internal

BOOL GetTextMetrics(HDC h, TEXTMETRIC* metrics) {
  DcObj* dc = Dc(h);
  if (!dc || !metrics) return FALSE;
  *metrics = FontOf(*dc).Metrics();
  return TRUE;
}

namespace {

template <class T>
BOOL CharWidths(HDC h, UINT first, UINT last, T* widths) {
  DcObj* dc = Dc(h);
  // The caller's array must hold last - first + 1 entries. Codes above 255 are refused because the
  // width lookup takes a single byte.
  if (!dc || !widths || first > last || last > 255) return FALSE;
  const gdi::RealFont& f = FontOf(*dc);
  for (UINT b = first; b <= last; ++b) widths[b - first] = static_cast<T>(f.ByteWidth(static_cast<uint8_t>(b)));
  return TRUE;
}

}  // namespace

BOOL GetCharWidth(HDC h, UINT first, UINT last, int16_t* widths) { return CharWidths(h, first, last, widths); }
BOOL GetCharWidth(HDC h, UINT first, UINT last, int* widths) { return CharWidths(h, first, last, widths); }

BOOL GetTextExtentPoint(HDC h, LPCSTR text, int count, SIZE* size) {
  DcObj* dc = Dc(h);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  const gdi::RealFont& f = FontOf(*dc);
  *size = SIZE{f.TextWidth(text, count), f.Metrics().tmHeight};
  return TRUE;
}

DWORD GetTextExtent(HDC h, LPCSTR text, int count) {
  SIZE s;
  if (!GetTextExtentPoint(h, text, count, &s)) return 0;
  // Width goes in the low word and height in the high word: 100 by 16 gives 0x00100064. Each is
  // cut to 16 bits, so a run wider than 65535 comes back whole only from GetTextExtentPoint.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

int GetTextFace(HDC h, int size, LPSTR face) {
  DcObj* dc = Dc(h);
  if (!dc || size <= 0 || !face) return 0;
  const FontObj* f = GetSelected<FontObj>(dc->st.font);
  const char* name = f ? f->lf.lfFaceName : "System";
  // One byte is kept for the NUL, so a size of 1 gives an empty string and 0. The bounded length
  // also copes with a face name that fills its array without a NUL.
  const size_t n = std::min(static_cast<size_t>(size - 1), strnlen(name, LF_FACESIZE));
  std::memcpy(face, name, n);
  face[n] = '\0';
  return static_cast<int>(n);
}

// Multiplies in 64 bits and rounds halves away from zero by working on magnitudes and putting the
// sign back last: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4. A zero divisor or a
// result outside 32 bits returns -1, which can also be an ordinary result.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  const int64_t magnitude = (std::llabs(p) + std::llabs(static_cast<int64_t>(c)) / 2) / std::llabs(static_cast<int64_t>(c));
  const int64_t r = (p < 0) != (c < 0) ? -magnitude : magnitude;
  if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) return -1;
  return static_cast<int>(r);
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  DcObj* dc = Dc(h);
  if (!dc || (count > 0 && !text)) return FALSE;
  // Logged before anything is drawn and before TA_UPDATECP replaces x and y, so the log holds the
  // arguments as the caller passed them.
  if (gdi::GdiLogRunning()) {
    gdi::GdiOp op;
    op.kind = gdi::GdiOp::Kind::ExtTextOut;
    op.hwnd = dc->hwnd;
    op.dc = h;
    if (rect) op.rect = *rect;
    op.x = x;
    op.y = y;
    op.options = options;
    op.bytes.assign(text != nullptr ? text : "", count);
    op.font = dc->st.font;
    op.text = dc->st.text;
    op.back = dc->st.bk;
    gdi::LogGdiOp(std::move(op));
  }
  const gdi::RealFont& f = FontOf(*dc);
  const TEXTMETRIC& tm = f.Metrics();
  const UINT align = dc->st.align;
  const bool updateCp = (align & TA_UPDATECP) != 0;
  if (updateCp) {
    x = dc->st.cp.x;
    y = dc->st.cp.y;
  }

  std::vector<gdi::PlacedGlyph> glyphs = f.Place(text, static_cast<int>(count), 0);
  if (dx) {  // one distance per byte; a pair takes both of its bytes'
    size_t byte = 0;
    for (gdi::PlacedGlyph& g : glyphs) {
      // With distances 8, 8, 5 and a pair followed by a single byte, the pair advances 16 and the
      // single reads dx[2] = 5. The array needs one entry for each byte of the text, not for each
      // glyph.
      g.advance = dx[byte] + (g.pair ? dx[byte + 1] : 0);
      byte += g.pair ? 2 : 1;
    }
  }
  int width = 0;
  for (const gdi::PlacedGlyph& g : glyphs) width += g.advance;

  int left = x;
  // TA_CENTER includes the TA_RIGHT bit, so it serves as the mask for the horizontal choice.
  // Centring a width of 25 on x = 100 starts at 100 - 12 = 88.
  switch (align & TA_CENTER) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
  }
  int baseline = y + tm.tmAscent;
  // TA_BASELINE includes the TA_BOTTOM bit, so the full value must be tested first; otherwise
  // baseline text would be placed as bottom-aligned.
  if ((align & TA_BASELINE) == TA_BASELINE) {
    baseline = y;
  } else if (align & TA_BOTTOM) {
    baseline = y - tm.tmDescent;
  }
  if (updateCp) {
    // Left-aligned text moves the position to its end and right-aligned text to its left edge,
    // ready for the next run on that side. Centred text leaves it alone.
    if ((align & TA_CENTER) == TA_LEFT) dc->st.cp.x = left + width;
    if ((align & TA_CENTER) == TA_RIGHT) dc->st.cp.x = left;
  }

  const int devLeft = left + dc->origin.x;
  const int devBase = baseline + dc->origin.y;
  const Box clip = ClipOf(*dc);
  Box textClip = clip;
  if (rect) {
    const Box r = ToDevice(*dc, *rect);
    // Filled before the return for empty text below, so a call without characters still paints its
    // rectangle.
    if (options & ETO_OPAQUE) FillBox(*dc, r, dc->st.bk);
    if (options & ETO_CLIPPED) textClip = textClip.Intersect(r);
  }
  if (glyphs.empty()) return TRUE;
  // The cell runs from the ascent above the baseline over the full height: baseline 50, ascent 12
  // and height 16 give rows 38 up to, but not including, 54.
  const Box cell{devLeft, devBase - tm.tmAscent, devLeft + width, devBase - tm.tmAscent + tm.tmHeight};
  if (dc->st.bkMode == OPAQUE) FillBox(*dc, cell.Intersect(textClip), dc->st.bk);

  int pen = devLeft;
  for (gdi::PlacedGlyph& g : glyphs) {
    g.x = pen;
    pen += g.advance;
  }
  // Glyphs may reach outside their cell, so the area is widened by the largest character width on
  // both sides and then cut back to the clip.
  const Box textArea =
      cell.Union(cell.Offset(-tm.tmMaxCharWidth, 0)).Union(cell.Offset(tm.tmMaxCharWidth, 0)).Intersect(textClip);
  const int thick = std::max(1, tm.tmHeight / 16);
  // Glyphs that are solid boxes go straight onto the pixels; a band running
  // leftwards (negative distances) is left to Cairo's winding rule.
  render::Surface* pixels = PixelsOf(*dc);
  std::vector<Box> boxes;
  if (pixels != nullptr && !textArea.Empty() && width >= 0 && f.SolidBoxes(glyphs, devBase, boxes)) {
    if (tm.tmUnderlined) {
      // The line sits one pixel below the baseline, or higher where the descent is too small:
      // descent 4 and thickness 1 give +1, descent 1 and thickness 1 give 0. That keeps it inside
      // the cell.
      const int top = devBase + std::min(1, tm.tmDescent - thick);
      boxes.push_back(Box{devLeft, top, devLeft + width, top + thick});
    }
    if (tm.tmStruckOut) {
      const int top = devBase - tm.tmAscent / 3;
      boxes.push_back(Box{devLeft, top, devLeft + width, top + thick});
    }
    // FillPixels does no bounds check of its own, so cutting each box to the text area is what
    // keeps the writes inside the surface's clip.
    for (const Box& b : boxes) FillPixels(*pixels, b.Intersect(textArea), dc->st.text);
    pixels->MarkDirty(textArea);
    return TRUE;
  }
  Canvas c(*dc, textArea);
  if (!c.cr) return TRUE;
  c.SetColour(dc->st.text);
  f.Draw(c.cr, glyphs, devBase);
  // Underline and strike-out as bands one pixel per 16 of height.
  cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_NONE);
  if (tm.tmUnderlined) cairo_rectangle(c.cr, devLeft, devBase + std::min(1, tm.tmDescent - thick), width, thick);
  if (tm.tmStruckOut) cairo_rectangle(c.cr, devLeft, devBase - tm.tmAscent / 3, width, thick);
  cairo_fill(c.cr);
  return TRUE;
}

BOOL TextOut(HDC h, int x, int y, LPCSTR text, int count) {
  // Must come before the cast: -1 as a UINT would ask for 4294967295 bytes.
  if (count < 0) return FALSE;
  return ExtTextOut(h, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
