// A screen or memory surface: a Cairo image surface of 24-bit pixels that
// remembers which parts were drawn since the presenter last showed it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/geometry.h"

namespace render {

// Pixels are 0x00RRGGBB.
class Surface {
 public:
  Surface(int width, int height, uint32_t fill = 0xFFFFFF);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return i_Width; }
  int Height() const { return i_Height; }
  Box Bounds() const { return {0, 0, i_Width, i_Height}; }
  cairo_surface_t* Cairo() const { return p_Surface; }

  // Keeps the pixels of the top-left part that both sizes share; new area gets `fill`.
  void Resize(int width, int height, uint32_t fill = 0xFFFFFF);

  uint32_t Pixel(int x, int y) const;  // outside the surface: 0
  void SetPixel(int x, int y, uint32_t rgb);
  void Fill(const Box& box, uint32_t rgb);
  // The first n pixels of row y (cut to the width), as SetPixel would set
  // them one by one: for decoders, which would pay a flush and a dirty box
  // per pixel.
  void SetRow(int y, const uint32_t* rgb, int n);

  // Dirty bookkeeping for the presenter: boxes are clipped to the surface.
  void MarkDirty(const Box& box);
  std::vector<Box> TakeDirty();
  const std::vector<Box>& Dirty() const { return a_Dirty; }

  bool WritePng(const std::string& path) const;

 private:
  int i_Width = 0;
  int i_Height = 0;
  cairo_surface_t* p_Surface = nullptr;
  std::vector<Box> a_Dirty{};
};

// Reads a PNG into a new surface; null when the file cannot be read.
std::unique_ptr<Surface> ReadPng(const std::string& path);

}  // namespace render
