/*
 * Translates a USB usage number into a scan code and a virtual key. The sparse rows are spread
 * over a 256-entry table at compile time, so a lookup is one range check and one array access. A
 * usage without a row gives 0 in both fields.
 */
#include "platform/present/keymap.h"

#include <array>
#include <cstddef>

namespace present {

namespace {

// Neither code identifies a key alone. Usages 40 and 88 share virtual key 13 and differ in the
// 0xE0 prefix of the scan code, while 72 and 83 share scan code 0x45 and differ in the virtual
// key.
struct Row {
  uint8_t usage;
  uint16_t scan;
  uint8_t vk;
};

// USB usage -> set-1 scan code -> virtual key (US positions).
constexpr Row kRows[] = {
    {4, 0x1E, 'A'},  {5, 0x30, 'B'},  {6, 0x2E, 'C'},  {7, 0x20, 'D'},  {8, 0x12, 'E'},  {9, 0x21, 'F'},
    {10, 0x22, 'G'}, {11, 0x23, 'H'}, {12, 0x17, 'I'}, {13, 0x24, 'J'}, {14, 0x25, 'K'}, {15, 0x26, 'L'},
    {16, 0x32, 'M'}, {17, 0x31, 'N'}, {18, 0x18, 'O'}, {19, 0x19, 'P'}, {20, 0x10, 'Q'}, {21, 0x13, 'R'},
    {22, 0x1F, 'S'}, {23, 0x14, 'T'}, {24, 0x16, 'U'}, {25, 0x2F, 'V'}, {26, 0x11, 'W'}, {27, 0x2D, 'X'},
    {28, 0x15, 'Y'}, {29, 0x2C, 'Z'},
    {30, 0x02, '1'}, {31, 0x03, '2'}, {32, 0x04, '3'}, {33, 0x05, '4'}, {34, 0x06, '5'}, {35, 0x07, '6'},
    {36, 0x08, '7'}, {37, 0x09, '8'}, {38, 0x0A, '9'}, {39, 0x0B, '0'},
    {40, 0x1C, 13},  {41, 0x01, 27},  {42, 0x0E, 8},   {43, 0x0F, 9},   {44, 0x39, 32},
    {45, 0x0C, 0xBD}, {46, 0x0D, 0xBB}, {47, 0x1A, 0xDB}, {48, 0x1B, 0xDD}, {49, 0x2B, 0xDC}, {50, 0x2B, 0xDC},
    {51, 0x27, 0xBA}, {52, 0x28, 0xDE}, {53, 0x29, 0xC0}, {54, 0x33, 0xBC}, {55, 0x34, 0xBE}, {56, 0x35, 0xBF},
    {57, 0x3A, 20},
    {58, 0x3B, 112}, {59, 0x3C, 113}, {60, 0x3D, 114}, {61, 0x3E, 115}, {62, 0x3F, 116}, {63, 0x40, 117},
    {64, 0x41, 118}, {65, 0x42, 119}, {66, 0x43, 120}, {67, 0x44, 121}, {68, 0x57, 122}, {69, 0x58, 123},
    {70, 0xE037, 44}, {71, 0x46, 145}, {72, 0x45, 19},
    {73, 0xE052, 45}, {74, 0xE047, 36}, {75, 0xE049, 33}, {76, 0xE053, 46}, {77, 0xE04F, 35}, {78, 0xE051, 34},
    {79, 0xE04D, 39}, {80, 0xE04B, 37}, {81, 0xE050, 40}, {82, 0xE048, 38},
    {83, 0x45, 144}, {84, 0xE035, 111}, {85, 0x37, 106}, {86, 0x4A, 109}, {87, 0x4E, 107}, {88, 0xE01C, 13},
    {89, 0x4F, 97},  {90, 0x50, 98},  {91, 0x51, 99},  {92, 0x4B, 100}, {93, 0x4C, 101}, {94, 0x4D, 102},
    {95, 0x47, 103}, {96, 0x48, 104}, {97, 0x49, 105}, {98, 0x52, 96},  {99, 0x53, 110},
    {100, 0x56, 0xE2}, {101, 0xE05D, 93},
    {224, 0x1D, 17}, {225, 0x2A, 16}, {226, 0x38, 18}, {227, 0xE05B, 91},
    {228, 0xE01D, 17}, {229, 0x36, 16}, {230, 0xE038, 18}, {231, 0xE05C, 92},
};

// The entries start as zeros and each row fills the one at its usage, so {4, 0x1E, 'A'} lands in
// t[4]. Were a usage listed twice, the later row would win. The 8-bit usage cannot index past the
// 256 entries.
constexpr std::array<KeyCodes, 256> BuildTable() {
  std::array<KeyCodes, 256> t{};
  for (const Row& r : kRows) t[r.usage] = KeyCodes{r.scan, r.vk};
  return t;
}

constexpr std::array<KeyCodes, 256> kTable = BuildTable();

}  // namespace

KeyCodes KeyCodesOfUsage(int usbUsage) {
  // The check has to come before the cast, which would turn a negative number into a huge index.
  if (usbUsage < 0 || usbUsage >= 256) return {};
  return kTable[static_cast<size_t>(usbUsage)];
}

}  // namespace present
