// Inside GDI: the one handle table of fonts, brushes, pens, bitmaps, regions
// and device contexts, and the state a DC keeps.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/pdf.h"
#include "platform/render/surface.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/handle_table.h"

namespace gdi_internal {

using render::Box;

struct FontObj {
  LOGFONT lf{};
  // One realisation per device and resolution, found on first selection;
  // font objects of the same description share it.
  std::map<std::pair<gdi::FontDevice, int>, std::shared_ptr<gdi::RealFont>> realised{};
};
struct BrushObj {
  COLORREF colour = 0;
  bool hollow = false;
};
struct PenObj {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};
struct BitmapObj {
  std::unique_ptr<render::Surface> pixels{};
  HDC selectedInto = 0;
  HDC startedIn = 0;  // the memory DC it came with: it stays there and goes with that DC
};
struct RegionObj {
  Box box{};
};

enum class DcKind : uint8_t { Screen, Window, Memory, Printer };

struct PrintJob {
  std::string path{};            // the PDF file
  std::unique_ptr<render::PdfDocument> pdf{};
  bool inDoc = false;
  bool pageDrawn = false;      // something drawn since the last page end
  int pagesEnded = 0;
};

// What SaveDC keeps.
struct DcState {
  HFONT font = 0;
  HBRUSH brush = 0;
  HPEN pen = 0;
  COLORREF text = 0x000000;
  COLORREF bk = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT align = TA_LEFT | TA_TOP;
  POINT cp{};
  Box clip{};                    // device pixels
};

struct DcObj {
  DcKind kind = DcKind::Screen;
  gdi::FontDevice device = gdi::FontDevice::FixedMetric;
  int logPixelsY = 96;
  POINT origin{};              // device position of logical (0, 0)
  Box visible{};                 // device pixels the DC may touch at all
  HWND hwnd = 0;
  HBITMAP bitmap = 0;          // memory DCs
  HBITMAP ownBitmap = 0;       // the 1 x 1 bitmap a memory DC starts with
  DcState st{};
  std::vector<DcState> saved{};
  std::unique_ptr<PrintJob> job{};
};

struct GdiObject {
  std::variant<FontObj, BrushObj, PenObj, BitmapObj, RegionObj, DcObj> v{};
  bool stock = false;
  int selections = 0;          // DCs that have it selected
  bool deletePending = false;  // deleted while selected: freed on deselection
};

win::HandleTable<GdiObject, 12>& Table();

template <class T>
T* Get(HGDIOBJ h) {
  GdiObject* o = Table().Get(h);
  if (!o || o->deletePending) return nullptr;
  return std::get_if<T>(&o->v);
}

// What a DC has selected stays usable after DeleteObject until it lets go.
template <class T>
T* GetSelected(HGDIOBJ h) {
  GdiObject* o = Table().Get(h);
  return o ? std::get_if<T>(&o->v) : nullptr;
}

HGDIOBJ Add(GdiObject object);
void Free(HGDIOBJ h);  // at once, letting go of what a DC had selected
inline DcObj* Dc(HDC h) { return Get<DcObj>(h); }

// The selected objects, or the stock ones when a selection went stale.
gdi::RealFont& FontOf(DcObj& dc);
const BrushObj& BrushOf(const DcObj& dc);
const PenObj& PenOf(const DcObj& dc);

// Selection bookkeeping: Take when a DC selects, Drop when it lets go.
void Take(HGDIOBJ h);
void Drop(HGDIOBJ h);
void TakeState(const DcState& st);
void DropState(const DcState& st);

// The pixels a DC draws on; null for the printer.
render::Surface* PixelsOf(DcObj& dc);

// Logical rectangle -> device box, and the device box of the DC's clip.
Box ToDevice(const DcObj& dc, const RECT& r);
RECT ToLogical(const DcObj& dc, const Box& b);
Box ClipOf(DcObj& dc);  // the clip, cut to the surface

// A Cairo context in device pixels, clipped to `clip`; marks the drawn box
// dirty on screen surfaces and records printed pages. Null cr: nothing to do.
class Canvas {
 public:
  Canvas(DcObj& dc, const Box& clip);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr = nullptr;
  void SetColour(COLORREF c);

 private:
  DcObj& r_Dc;
  Box m_Clip{};
  bool b_Own = false;
};

// Fills a device box (cut to the clip) with a colour.
void FillBox(DcObj& dc, const Box& box, COLORREF colour);

HDC NewDc(DcObj dc);
void SelectDefaults(DcObj& dc);

}  // namespace gdi_internal
