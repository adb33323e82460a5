// Screenshot tests: a picture compared with the one kept beside the test in
// its golden/ folder, with a small tolerance. CORVANE_UPDATE_GOLDEN=1 writes
// the kept picture anew from what the test drew.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/surface.h"

namespace goldentest {

struct Tolerance {
  // A pixel counts as the same when no channel moves further than this:
  // room for anti-aliasing that differs between library versions.
  int channel = 0;
  // How many pixels may differ; a changed look moves many more.
  int pixels = 0;
};

// The kept picture `name` in the golden/ folder beside `testFile` (__FILE__).
inline std::filesystem::path GoldenPath(const char* testFile, const std::string& name) {
  return std::filesystem::path(testFile).parent_path() / "golden" / name;
}

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, std::abs(ca - cb));
  }
  return most;
}

// Compares `got` with the kept picture at `golden`. On a mismatch the drawn
// picture and a diff (differing pixels red over a pale copy of the kept one)
// stay in the test's temporary folder, named in the failure.
inline ::testing::AssertionResult MatchesGolden(const render::Surface& got, const std::filesystem::path& golden,
                                                Tolerance tolerance) {
  // The process number keeps two builds testing at once apart.
  const std::string stem =
      ::testing::TempDir() + golden.stem().string() + "_" + std::to_string(getpid());
  const std::string shot = stem + "_actual.png";
  if (!got.WritePng(shot)) return ::testing::AssertionFailure() << "cannot write " << shot;
  if (std::getenv("CORVANE_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
  }
  // Read back, so both sides have been through the same encoding.
  auto drawn = render::ReadPng(shot);
  auto want = render::ReadPng(golden.string());
  if (!drawn) return ::testing::AssertionFailure() << "cannot read back " << shot;
  if (!want) return ::testing::AssertionFailure() << "no picture at " << golden << " (CORVANE_UPDATE_GOLDEN=1 writes it)";
  if (drawn->Width() != want->Width() || drawn->Height() != want->Height())
    return ::testing::AssertionFailure() << "size " << drawn->Width() << "x" << drawn->Height() << ", kept "
                                         << want->Width() << "x" << want->Height() << "; see " << shot;
  render::Surface diff(drawn->Width(), drawn->Height());
  int differing = 0;
  for (int y = 0; y < drawn->Height(); ++y)
    for (int x = 0; x < drawn->Width(); ++x) {
      const bool same = ChannelDistance(drawn->Pixel(x, y), want->Pixel(x, y)) <= tolerance.channel;
      differing += same ? 0 : 1;
      const uint32_t pale = 0xC0C0C0 | (want->Pixel(x, y) >> 2 & 0x3F3F3F);
      diff.SetPixel(x, y, same ? pale : 0xFF0000);
    }
  if (differing > tolerance.pixels) {
    const std::string diffFile = stem + "_diff.png";
    diff.WritePng(diffFile);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << "; drawn " << shot
                                         << ", diff " << diffFile;
  }
  std::remove(shot.c_str());
  return ::testing::AssertionSuccess();
}

}  // namespace goldentest
