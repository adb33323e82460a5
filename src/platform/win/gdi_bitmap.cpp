// Bitmaps: memory bitmaps and bitmap files from the program directory.
#include <dirent.h>
#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/bmp.h"
#include "platform/win/gdi_objects.h"

using namespace gdi_internal;

namespace {

// Limits a bitmap to 2^28 pixels, so width times height still fits an int.
constexpr int kMaxSide = 16384;

// Takes over the surface and returns its new handle. Null gives 0, which lets LoadBitmap pass on a
// failed read unchecked.
HBITMAP AddBitmap(std::unique_ptr<render::Surface> pixels) {
  if (!pixels) return 0;
  GdiObject o;
  o.v = BitmapObj{std::move(pixels), 0};
  return Add(std::move(o));
}

// Where the program keeps its files: $CORVANE_HOME, else ~/.local/share/corvane.
std::string ProgramDirectory() {
  // A variable that is set but empty counts as unset; without HOME the path starts at the current
  // directory.
  if (const char* home = std::getenv("CORVANE_HOME"); home && *home) return home;
  const char* user = std::getenv("HOME");
  return std::string(user ? user : ".") + "/.local/share/corvane";
}

// The exact name first, then a name that differs only in letter case.
std::string FindFile(const std::string& dir, const std::string& name) {
  const std::string exact = dir + "/" + name;
  if (FILE* f = std::fopen(exact.c_str(), "rb")) {
    std::fclose(f);
    return exact;
  }
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    // Of several names that differ only in case, the first one the directory lists wins, and that
    // order is not sorted. An unreadable directory or no match leaves the result empty.
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        found = dir + "/" + e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
  if (!Dc(h) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
  return AddBitmap(std::make_unique<render::Surface>(width, height, 0x000000));
}

// Without `bits`, or at a depth other than 1 or 32, the bitmap is still made and stays black.
// Otherwise `bits` must hold `height` full rows.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || planes != 1) return 0;
  auto s = std::make_unique<render::Surface>(width, height, 0x000000);
  if (bits && bitsPerPixel == 1) {  // rows of whole words, set bits white
    const auto* b = static_cast<const uint8_t*>(bits);
    // Bytes per row, rounded up to 16-bit words: width 16 takes 2 bytes, width 17 takes 4. The
    // leftmost pixel is the highest bit of its byte, so pixel 9 is bit 6 of byte 1.
    const int rowBytes = ((width + 15) / 16) * 2;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        row[static_cast<size_t>(x)] = ((b[y * rowBytes + x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFF : 0x000000;
      s->SetRow(y, row.data(), width);
    }
  } else if (bits && bitsPerPixel == 32) {
    const auto* p = static_cast<const uint32_t*>(bits);
    // These rows follow each other without padding, `width` values each.
    for (int y = 0; y < height; ++y) s->SetRow(y, p + static_cast<size_t>(y) * width, width);
  }
  s->TakeDirty();
  return AddBitmap(std::move(s));
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  if (!name || !*name) return 0;
  const std::string dir = ProgramDirectory();
  std::string base = name;
  std::string path = FindFile(dir, base);
  // "logo" is tried as it stands, then as "logo.bmp"; a name already ending in .bmp, in any case,
  // gets no second try. The size test keeps the subtraction from going below zero.
  if (path.empty() && (base.size() < 4 || strcasecmp(base.c_str() + base.size() - 4, ".bmp") != 0))
    path = FindFile(dir, base + ".bmp");
  if (path.empty()) return 0;
  return AddBitmap(render::ReadBmp(path));
}
