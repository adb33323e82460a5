/*
 * Turns a bitmap file into a 32-bit GDI bitmap that the object owns, and stretches it onto a
 * device context. Load drops the old picture before it tries the new one, so a failed Load leaves
 * the object empty, and Draw then does nothing.
 */
#include "platform/dusmora/bitmap.h"

#include <vector>

#include "platform/render/bmp.h"

int16_t ct_Bitmap::Load(const char* path) {
  Free();
  if (!path || !*path) return 0;
  std::unique_ptr<render::Surface> picture = render::ReadBmp(path);
  if (!picture) return 0;
  const int w = picture->Width(), h = picture->Height();
  // Rows follow one another without padding: with w = 3, pixel (1, 2) lands at 2 * 3 + 1 = 7.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = picture->Pixel(x, y);
  h_Bitmap = CreateBitmap(w, h, 1, 32, pixels.data());
  if (!h_Bitmap) return 0;
  i_Width = w;
  i_Height = h;
  return 1;
}

void ct_Bitmap::Draw(HDC dc, int x, int y, int right, int bottom) const {
  if (!h_Bitmap || right <= x || bottom <= y) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, h_Bitmap);
  StretchBlt(dc, x, y, right - x, bottom - y, memory, 0, 0, i_Width, i_Height, SRCCOPY);
  // The bitmap must be out of the memory context before Free can delete it.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void ct_Bitmap::Free() {
  if (h_Bitmap) DeleteObject(h_Bitmap);
  h_Bitmap = 0;
  i_Width = i_Height = 0;
}
