/*
 * Holds a Cairo RGB24 image that is changed both by direct pixel writes and by Cairo drawing.
 * Direct access flushes Cairo first, and writes then mark the image dirty for Cairo, so that both
 * see the same pixels. Separately, a_Dirty lists the boxes changed by Fill, SetRow and Resize
 * until TakeDirty hands them over. Drawing done through Cairo() is not recorded there, so whoever
 * draws that way has to call MarkDirty.
 */
#include "platform/render/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace render {

namespace {

cairo_surface_t* MakeImage(int width, int height) {
  // At least 1 x 1, the same clamp the constructor applies to i_Width and i_Height; the two must
  // agree because bounds checks use the members.
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
}

// Does no clipping: a box that is not empty must lie inside the image, as Fill ensures by
// intersecting first.
void FillImage(cairo_surface_t* s, const Box& b, uint32_t rgb) {
  if (b.Empty()) return;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = b.top; y < b.bottom; ++y) {
    // The stride is in bytes and may be more than 4 * width, so rows are located in bytes before
    // the cast to pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    std::fill(row + b.left, row + b.right, rgb & 0xFFFFFF);
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace

Surface::Surface(int width, int height, uint32_t fill)
    : i_Width(std::max(width, 1)), i_Height(std::max(height, 1)), p_Surface(MakeImage(width, height)) {
  FillImage(p_Surface, Bounds(), fill);
}

Surface::~Surface() { cairo_surface_destroy(p_Surface); }

void Surface::Resize(int width, int height, uint32_t fill) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size returns at once: `fill` is not applied and nothing is marked dirty.
  if (width == i_Width && height == i_Height) return;
  cairo_surface_t* next = MakeImage(width, height);
  FillImage(next, {0, 0, width, height}, fill);
  cairo_t* cr = cairo_create(next);
  cairo_set_source_surface(cr, p_Surface, 0, 0);
  // The source is placed at the origin unscaled; the rectangle limits the copy to the shared part.
  cairo_rectangle(cr, 0, 0, std::min(width, i_Width), std::min(height, i_Height));
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(p_Surface);
  p_Surface = next;
  i_Width = width;
  i_Height = height;
  // Old boxes may reach outside the new bounds, so one box for the whole surface replaces them.
  a_Dirty.clear();
  MarkDirty(Bounds());
}

uint32_t Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= i_Width || y >= i_Height) return 0;
  cairo_surface_flush(p_Surface);
  const unsigned char* data = cairo_image_surface_get_data(p_Surface);
  const int stride = cairo_image_surface_get_stride(p_Surface);
  // RGB24 leaves the top byte undefined, hence the mask.
  return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

void Surface::SetPixel(int x, int y, uint32_t rgb) { Fill({x, y, x + 1, y + 1}, rgb); }

void Surface::Fill(const Box& box, uint32_t rgb) {
  const Box b = box.Intersect(Bounds());
  FillImage(p_Surface, b, rgb);
  MarkDirty(b);
}

void Surface::SetRow(int y, const uint32_t* rgb, int n) {
  // A negative n passes through min and is caught by the n <= 0 test.
  n = std::min(n, i_Width);
  if (y < 0 || y >= i_Height || n <= 0) return;
  cairo_surface_flush(p_Surface);
  unsigned char* data = cairo_image_surface_get_data(p_Surface);
  auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(p_Surface));
  for (int x = 0; x < n; ++x) row[x] = rgb[x] & 0xFFFFFF;
  cairo_surface_mark_dirty_rectangle(p_Surface, 0, y, n, 1);
  MarkDirty({0, y, n, y + 1});
}

void Surface::MarkDirty(const Box& box) {
  const Box b = box.Intersect(Bounds());
  if (b.Empty()) return;
  // Merge with a box that already covers it or that it covers; keeps the list short.
  for (Box& d : a_Dirty) {
    if (d.Union(b) == d) return;
    // Only the first box that b covers is replaced, so boxes in the list may still overlap.
    if (d.Union(b) == b) {
      d = b;
      return;
    }
  }
  // The list therefore never grows beyond 64 boxes.
  if (a_Dirty.size() >= 64) {  // many small boxes: one bounding box is cheaper to present
    Box all = b;
    for (const Box& d : a_Dirty) all = all.Union(d);
    a_Dirty.assign(1, all);
    return;
  }
  a_Dirty.push_back(b);
}

std::vector<Box> Surface::TakeDirty() {
  std::vector<Box> out;
  out.swap(a_Dirty);
  return out;
}

bool Surface::WritePng(const std::string& path) const {
  cairo_surface_flush(p_Surface);
  return cairo_surface_write_to_png(p_Surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<Surface> ReadPng(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  auto s = std::make_unique<Surface>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(s->Cairo());
  cairo_set_source_surface(cr, png, 0, 0);
  // Painted over the default white fill, so transparent parts of the PNG come out white.
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  s->TakeDirty();
  return s;
}

}  // namespace render
