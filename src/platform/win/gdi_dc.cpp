// Device contexts: making them, their attributes, device caps, clipping.
#include <cstring>

#include "platform/present/presenter.h"
#include "platform/win/gdi_objects.h"

namespace gdi_internal {

namespace {

// These are copied into a DC when it is made, so changing them later does not affect DCs that
// already exist.
gdi::FontDevice g_ScreenDevice = gdi::FontDevice::FixedMetric;
gdi::FontDevice g_PrinterDevice = gdi::FontDevice::FreeType;

// The printer's page: A4 or Letter at 300 dots per inch, all of it printable.
constexpr int kPrinterDpi = 300;
// 210 mm by 297 mm at 300 dots per inch: 210 / 25.4 * 300 is about 2480, and 297 / 25.4 * 300
// about 3508. Letter is 8.5 by 11 inches, so 2550 by 3300.
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;
constexpr int kLetterWidth = 2550;
constexpr int kLetterHeight = 3300;

// A region here is one box, so the answer is never COMPLEXREGION.
int RegionType(const Box& b) { return b.Empty() ? NULLREGION : SIMPLEREGION; }

}  // namespace

// Null means there are no pixels to read or combine. Drawing code takes that as the sign to use
// the print job's page or to refuse. Window and screen DCs share one surface and differ only by
// origin and clip.
render::Surface* PixelsOf(DcObj& dc) {
  switch (dc.kind) {
    case DcKind::Screen:
    case DcKind::Window: return &present::Active().Screen();
    case DcKind::Memory:
      if (auto* bm = GetSelected<BitmapObj>(dc.bitmap)) return bm->pixels.get();
      return nullptr;
    case DcKind::Printer: return nullptr;
  }
  return nullptr;
}

// Device coordinates are logical ones plus the DC's origin, with no scaling; ToLogical is the
// exact inverse.
Box ToDevice(const DcObj& dc, const RECT& r) {
  return Box{r.left, r.top, r.right, r.bottom}.Offset(dc.origin.x, dc.origin.y);
}

RECT ToLogical(const DcObj& dc, const Box& b) {
  return RECT{b.left - dc.origin.x, b.top - dc.origin.y, b.right - dc.origin.x, b.bottom - dc.origin.y};
}

Box ClipOf(DcObj& dc) {
  // The stored clip is cut to the surface's current bounds each time, because the raw pixel loops
  // in the drawing code check no bounds of their own.
  if (render::Surface* s = PixelsOf(dc)) return dc.st.clip.Intersect(s->Bounds());
  return dc.st.clip;
}

// Sets up a clipped cairo context for the lifetime of the object. With an empty clip, or a DC that
// has neither pixels nor an open document, no context is made, so callers test cr before drawing.
Canvas::Canvas(DcObj& dc, const Box& clip) : r_Dc(dc), m_Clip(clip) {
  if (m_Clip.Empty()) return;
  if (render::Surface* s = PixelsOf(dc)) {
    cr = cairo_create(s->Cairo());
    b_Own = true;
  } else if (dc.job && dc.job->inDoc && dc.job->pdf) {
    cr = dc.job->pdf->Context();
    // The page's context is borrowed from the job and outlives this object, so the scale and clip
    // set here are undone by the matching restore in the destructor.
    cairo_save(cr);
    // Cairo's PDF units are 1/72 inch. The factor is 72 / 300 = 0.24, so a page width of 2480 dots
    // becomes 595.2 points and callers can keep working in dots.
    cairo_scale(cr, 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
    dc.job->pageDrawn = true;
  } else {
    return;
  }
  cairo_rectangle(cr, m_Clip.left, m_Clip.top, m_Clip.Width(), m_Clip.Height());
  cairo_clip(cr);
}

Canvas::~Canvas() {
  if (!cr) return;
  if (b_Own) {
    cairo_destroy(cr);
    if (render::Surface* s = PixelsOf(r_Dc)) {
      // Direct pixel readers need the pending cairo drawing finished before the area is reported
      // as changed.
      cairo_surface_flush(s->Cairo());
      s->MarkDirty(m_Clip);
    }
  } else {
    cairo_restore(cr);
  }
}

void Canvas::SetColour(COLORREF c) {
  if (cr) cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace gdi_internal

using namespace gdi_internal;

namespace gdi {

void SetScreenFontDevice(FontDevice device) { g_ScreenDevice = device; }
FontDevice ScreenFontDevice() { return g_ScreenDevice; }
void SetPrinterFontDevice(FontDevice device) { g_PrinterDevice = device; }
FontDevice PrinterFontDevice() { return g_PrinterDevice; }

// Starts from an ordinary memory DC and overrides what affects text measuring. A resolution of
// zero or less becomes 96.
HDC CreateMeasuringDC(FontDevice device, int logPixelsY) {
  HDC dc = CreateCompatibleDC(0);
  if (DcObj* d = Dc(dc)) {
    d->device = device;
    d->logPixelsY = logPixelsY > 0 ? logPixelsY : 96;
  }
  return dc;
}

}  // namespace gdi

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR output, const void* initData) {
  DcObj dc;
  // The match is exact and case-sensitive; any other driver name, or null, makes a printer DC.
  if (driver && std::strcmp(driver, "DISPLAY") == 0) {
    dc.kind = DcKind::Screen;
    dc.device = g_ScreenDevice;
    dc.visible = present::Active().Screen().Bounds();
    return NewDc(std::move(dc));
  }
  dc.kind = DcKind::Printer;
  dc.device = g_PrinterDevice;
  dc.logPixelsY = kPrinterDpi;
  const auto* mode = static_cast<const DEVMODE*>(initData);
  // When given, initData must point to a DEVMODE. Null, or any paper size but Letter, gives A4.
  if (mode && mode->dmPaperSize == DMPAPER_LETTER)
    dc.visible = {0, 0, kLetterWidth, kLetterHeight};
  else
    dc.visible = {0, 0, kA4Width, kA4Height};
  dc.job = std::make_unique<PrintJob>();
  if (output) dc.job->path = output;
  return NewDc(std::move(dc));
}

// The new DC takes font device and resolution from the given DC, or keeps the screen's font device
// when there is none. It starts with a 1 by 1 bitmap of its own, so until a larger bitmap is
// selected almost all drawing is clipped away.
HDC CreateCompatibleDC(HDC like) {
  DcObj dc;
  dc.kind = DcKind::Memory;
  dc.device = g_ScreenDevice;
  if (const DcObj* l = Dc(like)) {
    dc.device = l->device;
    dc.logPixelsY = l->logPixelsY;
  }
  GdiObject bm;
  bm.v = BitmapObj{std::make_unique<render::Surface>(1, 1), 0};
  dc.ownBitmap = Add(std::move(bm));
  dc.bitmap = dc.ownBitmap;
  // The starting bitmap counts as selected, to balance the Drop that Swap makes when another
  // bitmap replaces it.
  Take(dc.bitmap);
  dc.visible = {0, 0, 1, 1};
  HDC h = NewDc(std::move(dc));
  // The handle exists only after NewDc, and the local DC has been moved from, so the bitmap's
  // links back to its DC are filled in through a fresh lookup.
  if (DcObj* d = Dc(h)) {
    BitmapObj* starting = Get<BitmapObj>(d->bitmap);
    starting->selectedInto = h;
    starting->startedIn = h;
  }
  return h;
}

BOOL DeleteDC(HDC h) {
  DcObj* dc = Dc(h);
  if (!dc || dc->kind == DcKind::Window) return FALSE;  // window DCs go back through ReleaseDC
  // An unfinished document is aborted while the handle is still valid, because AbortDoc needs it.
  if (dc->job && dc->job->inDoc) AbortDoc(h);
  Free(h);
  return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  const bool printer = dc->kind == DcKind::Printer;
  // Memory DCs report the size of the screen, not of their selected bitmap.
  const render::Box screen = present::Active().Screen().Bounds();
  const int width = printer ? dc->visible.Width() : screen.Width();
  const int height = printer ? dc->visible.Height() : screen.Height();
  switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres, rounded down: 254 tenths of a millimetre per inch, with the 10 cancelling the
    // tenths. An A4 page gives 2480 * 254 / 3000 = 209, and 640 pixels at 96 per inch give 169.
    case HORZSIZE: return width * 254 / (dc->logPixelsY * 10);
    case VERTSIZE: return height * 254 / (dc->logPixelsY * 10);
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->logPixelsY;
    default: return 0;
  }
}

int SaveDC(HDC h) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  TakeState(dc->saved.back());  // a saved state keeps its objects alive
  // The new depth doubles as the 1-based number that RestoreDC accepts, so 0 is left to mean
  // failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
  DcObj* dc = Dc(h);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // A negative number counts back from the newest state: with three saved, -1 means level 3 and -3
  // means level 1. Zero, -4 and 4 fall outside the range and are refused before anything changes.
  const int level = saved < 0 ? depth + 1 + saved : saved;
  if (level < 1 || level > depth) return FALSE;
  // Restoring level 2 of 3 copies the second state, drops the third and keeps only the first. The
  // second is not dropped, since the references SaveDC took for it now belong to the DC; dropping
  // it too would release objects still in use.
  DcState st = dc->saved[static_cast<size_t>(level - 1)];  // its objects pass to the DC
  for (size_t i = static_cast<size_t>(level); i < dc->saved.size(); ++i) DropState(dc->saved[i]);
  dc->saved.resize(static_cast<size_t>(level - 1));
  DropState(dc->st);
  dc->st = st;
  return TRUE;
}

namespace {

// Swaps one selected handle, keeping the selection counts right.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ next) {
  const HGDIOBJ prev = slot;
  // Taking before dropping matters when the same object is selected again: its count never falls
  // to zero in between.
  Take(next);
  slot = next;
  Drop(prev);
  return prev;
}

}  // namespace

// The kind of object decides the slot, and the handle it displaces is returned so that the caller
// can select it back. An unknown handle changes nothing and gives 0.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  if (Get<FontObj>(object)) return Swap(dc->st.font, object);
  if (Get<BrushObj>(object)) return Swap(dc->st.brush, object);
  if (Get<PenObj>(object)) return Swap(dc->st.pen, object);
  // A region is copied into the clip rather than held, so the result is a region type and not a
  // previous handle.
  if (Get<RegionObj>(object)) return static_cast<HGDIOBJ>(SelectClipRgn(h, object));
  if (BitmapObj* bm = Get<BitmapObj>(object)) {
    // A bitmap fits only a memory DC and can be selected into just one DC at a time; selecting it
    // again into the same DC is allowed.
    if (dc->kind != DcKind::Memory || (bm->selectedInto && bm->selectedInto != h)) return 0;
    if (bm->startedIn && bm->startedIn != h) return 0;  // another DC frees it when it goes
    // The old link is cleared before the new one is set. In the other order, reselecting the
    // current bitmap would leave it marked as free.
    if (BitmapObj* old = GetSelected<BitmapObj>(dc->bitmap)) old->selectedInto = 0;
    bm->selectedInto = h;
    dc->visible = bm->pixels->Bounds();
    // A new bitmap has its own size, so any clip set for the old one is replaced by the full
    // bounds.
    dc->st.clip = dc->visible;
    return Swap(dc->bitmap, object);
  }
  return 0;
}

COLORREF SetTextColor(HDC h, COLORREF c) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  // The top byte is dropped, so stored colours are plain RGB values.
  return std::exchange(dc->st.text, c & 0xFFFFFF);
}
COLORREF GetTextColor(HDC h) { return Dc(h) ? Dc(h)->st.text : 0; }
COLORREF SetBkColor(HDC h, COLORREF c) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  return std::exchange(dc->st.bk, c & 0xFFFFFF);
}
COLORREF GetBkColor(HDC h) { return Dc(h) ? Dc(h)->st.bk : 0; }
int SetBkMode(HDC h, int mode) {
  DcObj* dc = Dc(h);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return std::exchange(dc->st.bkMode, mode);
}
int GetBkMode(HDC h) { return Dc(h) ? Dc(h)->st.bkMode : 0; }
UINT SetTextAlign(HDC h, UINT flags) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  return std::exchange(dc->st.align, flags);
}
UINT GetTextAlign(HDC h) { return Dc(h) ? Dc(h)->st.align : 0; }

DWORD MoveTo(HDC h, int x, int y) {
  POINT prev;
  if (!MoveToEx(h, x, y, &prev)) return 0;
  // Each coordinate keeps only its low 16 bits, x in the low word: (-1, 5) becomes 0x0005FFFF. A
  // previous position of (0, 0) gives 0, just as a bad DC does; MoveToEx tells them apart.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(prev.x), static_cast<WORD>(prev.y)));
}

BOOL MoveToEx(HDC h, int x, int y, POINT* previous) {
  DcObj* dc = Dc(h);
  if (!dc) return FALSE;
  if (previous) *previous = dc->st.cp;
  dc->st.cp = POINT{x, y};
  return TRUE;
}

DWORD GetCurrentPosition(HDC h) {
  DcObj* dc = Dc(h);
  if (!dc) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->st.cp.x), static_cast<WORD>(dc->st.cp.y)));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  GdiObject o;
  Box b{left, top, right, bottom};
  // Every empty or inverted rectangle is stored as the same default box, so later code meets only
  // one form of empty region.
  o.v = RegionObj{b.Empty() ? Box{} : b};
  return Add(std::move(o));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

BOOL SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
  RegionObj* r = Get<RegionObj>(h);
  if (!r) return FALSE;
  Box b{left, top, right, bottom};
  r->box = b.Empty() ? Box{} : b;
  return TRUE;
}

int GetRgnBox(HRGN h, RECT* box) {
  RegionObj* r = Get<RegionObj>(h);
  if (!r) return ERROR;
  if (box) *box = RECT{r->box.left, r->box.top, r->box.right, r->box.bottom};
  return RegionType(r->box);
}

// Replaces the earlier clip instead of narrowing it, but never reaches beyond the DC's visible
// area. The region is in logical coordinates and is moved by the DC's origin; region 0 restores
// the full visible area.
int SelectClipRgn(HDC h, HRGN region) {
  DcObj* dc = Dc(h);
  if (!dc) return ERROR;
  if (region == 0) {
    dc->st.clip = dc->visible;
    return SIMPLEREGION;
  }
  RegionObj* r = Get<RegionObj>(region);
  if (!r) return ERROR;
  // The region is copied: later changes to it do not move the clip.
  dc->st.clip = dc->visible.Intersect(r->box.Offset(dc->origin.x, dc->origin.y));
  return RegionType(dc->st.clip);
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
  DcObj* dc = Dc(h);
  if (!dc) return ERROR;
  // Can only shrink the clip; SelectClipRgn is the way to widen it again.
  dc->st.clip = dc->st.clip.Intersect(ToDevice(*dc, RECT{left, top, right, bottom}));
  return RegionType(dc->st.clip);
}

int GetClipBox(HDC h, RECT* box) {
  DcObj* dc = Dc(h);
  if (!dc) return ERROR;
  // Includes the surface bounds, so the box reported is what drawing can really reach.
  const Box clip = ClipOf(*dc);
  if (box) *box = clip.Empty() ? RECT{} : ToLogical(*dc, clip);
  return RegionType(clip);
}
