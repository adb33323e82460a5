/*
 * Decodes uncompressed BMP images of 1, 4, 8, 24 or 32 bits per pixel into a Surface. DecodeBmp
 * first checks the headers, the palette and the extent of the pixel data against the number of
 * bytes. The pixel loop relies on this and checks nothing itself, so the checks must stay ahead of
 * it. An image that is refused gives null.
 */
#include "platform/render/bmp.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace render {

namespace {

// Little-endian; the caller makes sure that four bytes are there. The top byte is shifted as
// unsigned, since 0x80 or more shifted by 24 does not fit an int.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                               static_cast<uint8_t>(b[at + 2]) << 16) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
// At 32 bits per pixel this allows a stride of 65536 and 2^30 bytes of pixels, so the size
// calculation cannot overflow.
constexpr int64_t kMaxSide = 16384;

}  // namespace

std::unique_ptr<Surface> DecodeBmp(const std::string& b) {
  if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') return nullptr;
  const uint32_t bitsAt = U32(b, 10);
  const uint32_t infoSize = U32(b, 14);
  if (infoSize < kInfoHeader || kFileHeader + infoSize > b.size()) return nullptr;
  const auto width = static_cast<int32_t>(U32(b, 18));
  const auto rawHeight = static_cast<int32_t>(U32(b, 22));
  const uint16_t bits = U16(b, 28);
  const uint32_t compression = U32(b, 30);
  uint32_t colours = U32(b, 46);
  const bool topDown = rawHeight < 0;
  // Widened before the sign changes, because the negative of -2^31 does not fit 32 bits.
  const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) return nullptr;

  uint32_t palette[256] = {};
  if (bits <= 8) {
    const uint32_t maxColours = 1u << bits;
    // A count of 0 stands for the full palette, and a larger one is cut to what the bits can
    // index: 16 for 4 bits. Entries not in the file stay black.
    if (colours == 0 || colours > maxColours) colours = maxColours;
    const size_t palAt = kFileHeader + infoSize;
    if (palAt + 4ull * colours > b.size()) return nullptr;
    for (uint32_t i = 0; i < colours; ++i) palette[i] = U32(b, palAt + 4 * i) & 0xFFFFFF;
  }
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which makes 4 words
  // or 16 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // The offset is checked first, so the subtraction cannot wrap below 0.
  if (bitsAt > b.size() || stride * height > b.size() - bitsAt) return nullptr;

  auto s = std::make_unique<Surface>(width, static_cast<int>(height));
  std::vector<uint32_t> pixels(static_cast<size_t>(width));
  for (int64_t row = 0; row < height; ++row) {
    // Bottom-up files store the last row first: with a height of 3, row 0 comes from stored row 2.
    const size_t at = bitsAt + (topDown ? row : height - 1 - row) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = 0;
      switch (bits) {
        // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted right by 6.
        case 1: rgb = palette[(static_cast<uint8_t>(b[at + x / 8]) >> (7 - x % 8)) & 1]; break;
        // An even x takes the upper half of the byte, an odd x the lower.
        case 4: rgb = palette[(static_cast<uint8_t>(b[at + x / 2]) >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: rgb = palette[static_cast<uint8_t>(b[at + x])]; break;
        case 24: {
          const size_t p = at + 3 * static_cast<size_t>(x);
          // The file has blue, green, red, so blue ends up in the lowest byte, as in the palette
          // entries.
          rgb = static_cast<uint32_t>(static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8 |
                                      static_cast<uint8_t>(b[p + 2]) << 16);
          break;
        }
        case 32: rgb = U32(b, at + 4 * x) & 0xFFFFFF; break;
      }
      pixels[static_cast<size_t>(x)] = rgb;
    }
    s->SetRow(static_cast<int>(row), pixels.data(), width);
  }
  // The list is taken and dropped, so the decoded image starts without boxes to present.
  s->TakeDirty();
  return s;
}

std::unique_ptr<Surface> ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeBmp(bytes);
}

}  // namespace render
