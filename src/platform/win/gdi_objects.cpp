// The GDI handle table, stock objects, object creation and deletion.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/present/presenter.h"
#include "platform/win/gdi_objects.h"

namespace gdi_internal {

win::HandleTable<GdiObject, 12>& Table() {
  static win::HandleTable<GdiObject, 12> table;
  return table;
}

// Where a brush is expected, 1 to 21 name a system colour (its index + 1,
// see FillRect), so no object gets such a handle: the slot is given back,
// to come again with a later generation, and another one taken.
constexpr HGDIOBJ kLastSystemColourBrush = 21;

HGDIOBJ Add(GdiObject object) {
  HGDIOBJ h = Table().Add(std::make_unique<GdiObject>(std::move(object)));
  while (h != 0 && h <= kLastSystemColourBrush) h = Table().Add(Table().Remove(h));
  return h;
}

void Free(HGDIOBJ h) {
  std::unique_ptr<GdiObject> o = Table().Remove(h);
  if (!o) return;
  if (auto* dc = std::get_if<DcObj>(&o->v)) {
    DropState(dc->st);
    for (const DcState& st : dc->saved) DropState(st);
    if (auto* bm = GetSelected<BitmapObj>(dc->bitmap)) bm->selectedInto = 0;
    Drop(dc->bitmap);
    if (dc->ownBitmap) Free(dc->ownBitmap);
  }
}

namespace {

LOGFONT MakeLogFont(int height, int width, int weight, BYTE pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

HGDIOBJ MakeStock(int index) {
  GdiObject o;
  o.stock = true;
  switch (index) {
    case WHITE_BRUSH: o.v = BrushObj{RGB(255, 255, 255), false}; break;
    case LTGRAY_BRUSH: o.v = BrushObj{RGB(192, 192, 192), false}; break;
    case GRAY_BRUSH: o.v = BrushObj{RGB(128, 128, 128), false}; break;
    case DKGRAY_BRUSH: o.v = BrushObj{RGB(64, 64, 64), false}; break;
    case BLACK_BRUSH: o.v = BrushObj{RGB(0, 0, 0), false}; break;
    case NULL_BRUSH: o.v = BrushObj{0, true}; break;
    case WHITE_PEN: o.v = PenObj{PS_SOLID, 1, RGB(255, 255, 255)}; break;
    case BLACK_PEN: o.v = PenObj{PS_SOLID, 1, RGB(0, 0, 0)}; break;
    case NULL_PEN: o.v = PenObj{PS_NULL, 1, 0}; break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: o.v = FontObj{MakeLogFont(16, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"), {}}; break;
    case ANSI_VAR_FONT: o.v = FontObj{MakeLogFont(13, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Helv"), {}}; break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: o.v = FontObj{MakeLogFont(16, 0, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"), {}}; break;
    default: return 0;
  }
  return Add(std::move(o));
}

}  // namespace

void Take(HGDIOBJ h) {
  if (GdiObject* o = Table().Get(h)) ++o->selections;
}

void Drop(HGDIOBJ h) {
  GdiObject* o = Table().Get(h);
  if (!o) return;
  if (o->selections > 0) --o->selections;
  if (o->selections == 0 && o->deletePending) Free(h);
}

void TakeState(const DcState& st) {
  Take(st.font);
  Take(st.brush);
  Take(st.pen);
}

void DropState(const DcState& st) {
  Drop(st.font);
  Drop(st.brush);
  Drop(st.pen);
}

namespace {

// Realising a font measures all 256 bytes of its face, and a program makes
// the same font many times (once per language at the start, once per
// window): a realisation depends only on the description, the device and
// the resolution, so it is made once for them. The cache is never
// destroyed, so that no font outlives the font library's own statics; when
// it grows large, the realisations no font object holds go.
constexpr size_t kKeptRealisations = 256;

std::shared_ptr<gdi::RealFont> SharedRealisation(gdi::FontDevice device, const LOGFONT& lf, int logPixelsY) {
  static auto* const cache = new std::map<std::string, std::shared_ptr<gdi::RealFont>>();
  LOGFONT described = lf;  // the face name's bytes after its end mean nothing
  const size_t face = strnlen(described.lfFaceName, LF_FACESIZE);
  std::memset(described.lfFaceName + face, 0, LF_FACESIZE - face);
  std::string key(reinterpret_cast<const char*>(&described), sizeof described);
  key += static_cast<char>(device);
  key.append(reinterpret_cast<const char*>(&logPixelsY), sizeof logPixelsY);
  if (cache->size() >= kKeptRealisations && cache->find(key) == cache->end())
    std::erase_if(*cache, [](const auto& entry) { return entry.second.use_count() == 1; });
  std::shared_ptr<gdi::RealFont>& slot = (*cache)[key];
  if (!slot) {
    std::unique_ptr<gdi::RealFont> made = gdi::RealiseFont(device, lf, logPixelsY);
    if (!made) made = gdi::RealiseFont(gdi::FontDevice::FixedMetric, lf, logPixelsY);  // no face at all
    slot = std::move(made);
  }
  return slot;
}

}  // namespace

gdi::RealFont& FontOf(DcObj& dc) {
  FontObj* f = GetSelected<FontObj>(dc.st.font);
  if (!f) f = Get<FontObj>(GetStockObject(SYSTEM_FONT));
  auto key = std::make_pair(dc.device, dc.logPixelsY);
  auto& slot = f->realised[key];
  if (!slot) slot = SharedRealisation(dc.device, f->lf, dc.logPixelsY);
  return *slot;
}

const BrushObj& BrushOf(const DcObj& dc) {
  if (const BrushObj* b = GetSelected<BrushObj>(dc.st.brush)) return *b;
  return *Get<BrushObj>(GetStockObject(WHITE_BRUSH));
}

const PenObj& PenOf(const DcObj& dc) {
  if (const PenObj* p = GetSelected<PenObj>(dc.st.pen)) return *p;
  return *Get<PenObj>(GetStockObject(BLACK_PEN));
}

void SelectDefaults(DcObj& dc) {
  dc.st.font = GetStockObject(SYSTEM_FONT);
  dc.st.brush = GetStockObject(WHITE_BRUSH);
  dc.st.pen = GetStockObject(BLACK_PEN);
  Take(dc.st.font);
  Take(dc.st.brush);
  Take(dc.st.pen);
}

HDC NewDc(DcObj dc) {
  dc.st.clip = dc.visible;
  SelectDefaults(dc);
  GdiObject o;
  o.v = std::move(dc);
  return Add(std::move(o));
}

}  // namespace gdi_internal

using namespace gdi_internal;

HGDIOBJ GetStockObject(int index) {
  static HGDIOBJ stock[17] = {};
  if (index < 0 || index > 16) return 0;
  if (!stock[index] || !Table().Get(stock[index])) stock[index] = MakeStock(index);
  return stock[index];
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject o;
  o.v = BrushObj{colour & 0xFFFFFF, false};
  return Add(std::move(o));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  GdiObject o;
  o.v = PenObj{style, width < 1 ? 1 : width, colour & 0xFFFFFF};
  return Add(std::move(o));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  GdiObject o;
  FontObj f;
  f.lf = *font;
  f.lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  o.v = std::move(f);
  return Add(std::move(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(orientation);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = Table().Get(h);
  if (!o || o->deletePending || std::holds_alternative<DcObj>(o->v)) return FALSE;
  if (o->stock) return TRUE;  // stock objects outlive every caller
  // A memory DC's starting bitmap goes with the DC: freed now, DeleteDC would
  // free whatever object its handle names by then.
  if (auto* bm = std::get_if<BitmapObj>(&o->v); bm && bm->startedIn) return TRUE;
  if (o->selections > 0) {
    o->deletePending = true;  // the DC keeps drawing with it until it lets go
    return TRUE;
  }
  std::unique_ptr<GdiObject> gone = Table().Remove(h);
  return TRUE;
}

int GetObject(HGDIOBJ h, int size, void* out) {
  GdiObject* o = Table().Get(h);
  if (!o || !out) return 0;
  if (auto* f = std::get_if<FontObj>(&o->v)) {
    const int n = size < static_cast<int>(sizeof(LOGFONT)) ? size : static_cast<int>(sizeof(LOGFONT));
    std::memcpy(out, &f->lf, static_cast<size_t>(n));
    return n;
  }
  if (auto* b = std::get_if<BitmapObj>(&o->v)) {
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmWidth = static_cast<int16_t>(b->pixels->Width());
    bm.bmHeight = static_cast<int16_t>(b->pixels->Height());
    bm.bmWidthBytes = static_cast<int16_t>(b->pixels->Width() * 4);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    *static_cast<BITMAP*>(out) = bm;
    return sizeof(BITMAP);
  }
  return 0;
}
