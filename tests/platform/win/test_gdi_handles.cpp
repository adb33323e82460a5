// GDI handles over long runs: memory DCs and bitmaps made, selected and
// deleted many times over, and handles of deleted objects kept by mistake.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win/gdi.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kInvalid = 0xFFFFFFFF;
constexpr int kSide = 6;
// More cycles than every slot of the table times every generation of a slot.
constexpr int kCycles = 4096 * 16 + 64;

// A memory DC drawn at its full size reads back at its far corner.
bool DrawsAtFullSize(HDC mem) {
  RECT all{0, 0, kSide, kSide};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(mem, &all, red);
  DeleteObject(red);
  return GetPixel(mem, 0, 0) == kRed && GetPixel(mem, kSide - 1, kSide - 1) == kRed;
}

// The ways a caller ends a memory DC and the bitmap it drew on.
struct Ending {
  const char* name = "";
  std::function<void(HDC mem, HBITMAP bitmap, HGDIOBJ starting)> end{};
};

const std::vector<Ending>& Endings() {
  static const std::vector<Ending> endings{
      {"starting bitmap put back, then both deleted",
       [](HDC mem, HBITMAP bitmap, HGDIOBJ starting) {
         SelectObject(mem, starting);
         DeleteObject(bitmap);
         DeleteDC(mem);
       }},
      {"DC deleted with the bitmap in it, then the bitmap",
       [](HDC mem, HBITMAP bitmap, HGDIOBJ) {
         DeleteDC(mem);
         DeleteObject(bitmap);
       }},
      {"bitmap deleted while selected, then the DC",
       [](HDC mem, HBITMAP bitmap, HGDIOBJ) {
         DeleteObject(bitmap);
         DeleteDC(mem);
       }},
      {"the starting bitmap deleted by the caller too",
       [](HDC mem, HBITMAP bitmap, HGDIOBJ starting) {
         DeleteObject(starting);
         DeleteDC(mem);
         DeleteObject(bitmap);
       }},
  };
  return endings;
}

// Every way of ending, cycled long enough for handles to come round again:
// a DC that lives through it all, and each fresh one, draw at full size.
TEST(GdiHandles, MemoryDcsMadeAndEndedOverAndOverDrawAtFullSize) {
  HDC keeper = CreateCompatibleDC(0);
  HBITMAP kept = CreateCompatibleBitmap(keeper, kSide, kSide);
  HGDIOBJ keptStart = SelectObject(keeper, kept);
  ASSERT_NE(keptStart, 0);
  for (const Ending& ending : Endings()) {
    int failures = 0;
    for (int i = 0; i < kCycles / 8 && failures == 0; ++i) {
      HDC mem = CreateCompatibleDC(0);
      HBITMAP bitmap = CreateCompatibleBitmap(mem, kSide, kSide);
      HGDIOBJ starting = SelectObject(mem, bitmap);
      if (starting == 0 || !DrawsAtFullSize(mem)) ++failures;
      ending.end(mem, bitmap, starting);
      if (!DrawsAtFullSize(keeper)) ++failures;
    }
    EXPECT_EQ(failures, 0) << ending.name;
  }
  SelectObject(keeper, keptStart);
  DeleteObject(kept);
  DeleteDC(keeper);
}

// A handle kept after its bitmap was deleted must not come to name a new
// bitmap while objects come and go (one at a time, the common case).
TEST(GdiHandles, AStaleBitmapHandleStaysDeadThroughManyCycles) {
  HDC mem = CreateCompatibleDC(0);
  HBITMAP stale = CreateCompatibleBitmap(mem, kSide, kSide);
  ASSERT_TRUE(DeleteObject(stale));
  int aliased = 0;
  for (int i = 0; i < 4096 * 8; ++i) {
    HBITMAP b = CreateCompatibleBitmap(mem, kSide, kSide);
    if (b == stale) ++aliased;
    DeleteObject(b);
  }
  EXPECT_EQ(aliased, 0);
  BITMAP info;
  EXPECT_EQ(GetObject(stale, sizeof info, &info), 0);
  DeleteDC(mem);
}

// The bitmap a memory DC starts with belongs to it: deleting it does not
// free it under the DC, and no other DC can take it.
TEST(GdiHandles, TheStartingBitmapOfAMemoryDcStaysWithIt) {
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(mem, kSide, kSide);
  HGDIOBJ starting = SelectObject(mem, bitmap);
  ASSERT_NE(starting, 0);
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, starting), 0);
  EXPECT_TRUE(DeleteObject(starting));  // accepted, as for a stock object, and kept
  EXPECT_EQ(SelectObject(mem, starting), bitmap);  // still there to go back to
  EXPECT_NE(GetPixel(mem, 0, 0), kInvalid);
  EXPECT_EQ(GetPixel(mem, 1, 0), kInvalid);  // one pixel wide
  DeleteDC(other);
  DeleteDC(mem);
  DeleteObject(bitmap);
}

// A caller that deletes the starting bitmap of a memory DC and keeps the DC
// on: when the DC goes at last, it takes no other DC's bitmap with it.
TEST(GdiHandles, DeletingADcSparesTheBitmapsOfOtherDcs) {
  HDC careless = CreateCompatibleDC(0);
  HBITMAP its = CreateCompatibleBitmap(careless, kSide, kSide);
  const HGDIOBJ starting = SelectObject(careless, its);
  DeleteObject(starting);
  HDC victim = 0;
  HBITMAP victimBitmap = 0;
  for (int i = 0; i < kCycles && victim == 0; ++i) {
    HDC mem = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, kSide, kSide);
    SelectObject(mem, bitmap);
    if (bitmap == starting) {  // came round to the old value: keep it
      victim = mem;
      victimBitmap = bitmap;
      break;
    }
    DeleteDC(mem);
    DeleteObject(bitmap);
  }
  DeleteDC(careless);
  DeleteObject(its);
  if (victim != 0) {
    EXPECT_TRUE(DrawsAtFullSize(victim));
    DeleteDC(victim);
    DeleteObject(victimBitmap);
  }
  HDC fresh = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(fresh, kSide, kSide);
  SelectObject(fresh, bitmap);
  EXPECT_TRUE(DrawsAtFullSize(fresh));
  DeleteDC(fresh);
  DeleteObject(bitmap);
}

// A brush deleted while only a saved state still has it: RestoreDC brings
// that brush back, not a stock one nor whatever took its handle.
TEST(GdiHandles, RestoreDcBringsBackTheSavedBrushThoughItWasDeleted) {
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(mem, kSide, kSide);
  HGDIOBJ starting = SelectObject(mem, bitmap);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(mem, red);
  ASSERT_EQ(SaveDC(mem), 1);
  SelectObject(mem, oldBrush);
  EXPECT_TRUE(DeleteObject(red));
  ASSERT_TRUE(RestoreDC(mem, -1));
  SelectObject(mem, GetStockObject(NULL_PEN));
  Rectangle(mem, 0, 0, kSide + 1, kSide + 1);
  EXPECT_EQ(GetPixel(mem, kSide - 1, kSide - 1), kRed);
  // Let go of at last, it is gone.
  SelectObject(mem, oldBrush);
  EXPECT_EQ(SelectObject(mem, red), 0);
  SelectObject(mem, starting);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

}  // namespace
