// Pictures from bitmap files (the start-up picture, the About logo), drawn
// scaled into any rectangle of a device context.
#pragma once

#include <cstdint>

#include "platform/win/gdi.h"

class ct_Bitmap {
 public:
  ct_Bitmap() = default;
  ~ct_Bitmap() { Free(); }
  ct_Bitmap(const ct_Bitmap&) = delete;
  ct_Bitmap& operator=(const ct_Bitmap&) = delete;

  // Reads the bitmap file; 1 when it holds a picture now. A missing or
  // unreadable file leaves no picture, and that is no error.
  int16_t Load(const char* path);
  // Draws the picture scaled to the rectangle (x, y) to (right, bottom);
  // nothing without a picture.
  void Draw(HDC dc, int x, int y, int right, int bottom) const;
  void Free();

  bool IsLoaded() const { return h_Bitmap != 0; }
  int GetWidth() const { return i_Width; }
  int GetHeight() const { return i_Height; }

 private:
  HBITMAP h_Bitmap = 0;
  int i_Width = 0;
  int i_Height = 0;
};
