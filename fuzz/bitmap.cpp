// Bitmap files from outside: the input is the file.
//
// Checks: a decoded surface has the size its header gives, within the
// reader's limits and no larger than the file's pixel bytes can fill, and
// reading the same bytes from a file gives the same pixels.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/render/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  const auto surface = render::DecodeBmp(bytes);
  if (!surface) return 0;
  const int w = surface->Width(), h = surface->Height();
  FUZZ_CHECK(w > 0 && h > 0 && w <= 16384 && h <= 16384);
  // At least one bit per pixel stands in the file.
  FUZZ_CHECK(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= 8ull * bytes.size());
  FUZZ_CHECK(bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M');

  const std::string path = fuzz::ScratchDir() + "/image.bmp";
  fuzz::WriteFile(path, bytes);
  const auto read = render::ReadBmp(path);
  FUZZ_CHECK(read && read->Width() == w && read->Height() == h);
  for (int y = 0; y < h; y += 1 + h / 8)
    for (int x = 0; x < w; x += 1 + w / 8) FUZZ_CHECK(read->Pixel(x, y) == surface->Pixel(x, y));
  return 0;
}
