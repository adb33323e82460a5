// Reading a language pair (a source text and its translation) with the
// editor's own text engine, so that segments, markers and states are what
// the editor shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

struct PairSegment {
  uint16_t u_Seg = 0;
  std::string s_Source{};
  std::string s_Target{};
  uint16_t u_State = 0;  // of the target segment
};

// Segment texts of one file: without their markers, tags in the
// 0x10 ... 0x11 form, trimmed. False when the file cannot be read.
bool ReadSegments(const std::string& path, std::vector<std::string>& texts, std::vector<uint16_t>& states);

// The segments both files have, in order; empty sources are left out.
bool ReadPair(const std::string& sourcePath, const std::string& targetPath, std::vector<PairSegment>& out);

}  // namespace vesk
