// Helpers of the GDI tests: small memory surfaces read back as text pictures.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "platform/win/gdi.h"

namespace gdi_test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'c' cyan, 'y' yellow, '?' any other.
inline char Letter(COLORREF c) {
  static const std::map<COLORREF, char> legend{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kGreen, 'g'},
                                               {kBlue, 'b'},  {RGB(0, 255, 255), 'c'}, {RGB(255, 255, 0), 'y'}};
  auto it = legend.find(c);
  return it == legend.end() ? '?' : it->second;
}

// A picture of part of a DC, its clip set aside: one line per row.
inline std::string Picture(HDC dc, const RECT& part) {
  SaveDC(dc);
  SelectClipRgn(dc, 0);
  std::string out;
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) out += Letter(GetPixel(dc, x, y));
    out += '\n';
  }
  RestoreDC(dc, -1);
  return out;
}

// A memory DC with a bitmap of its own, white at first.
struct Bits {
  Bits(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Bits() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Bits(const Bits&) = delete;
  Bits& operator=(const Bits&) = delete;
  std::string Picture() const { return gdi_test::Picture(dc, RECT{0, 0, width, height}); }

  HDC dc = 0;
  HBITMAP bitmap = 0;
  int width = 0;
  int height = 0;
};

inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) (out += r) += '\n';
  return out;
}

}  // namespace gdi_test
