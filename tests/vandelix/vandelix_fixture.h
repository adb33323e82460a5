// Helpers for the terminology program's tests: a term base in memory with a
// few terms, flat rows written from readable text (markers between « and »,
// tags between < and >), and an output that records what the peer posts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/rowitems.h"
#include "vandelix/matcher.h"
#include "vandelix/peer.h"

namespace vt {

using namespace vandelix;

struct ct_Pair {
  const char* source;
  const char* target;
};

// Opens an in-memory dictionary holding the pairs (one entry per pair).
inline void Fill(ct_Dictionaries& dicts, std::initializer_list<ct_Pair> pairs) {
  std::string error;
  ASSERT_TRUE(dicts.Add(":memory:", true, error)) << error;
  ct_TermBase& b = *dicts.First();
  for (const ct_Pair& p : pairs) {
    const int64_t id = b.AddEntry(p.source, {}, true);
    ASSERT_NE(id, 0) << b.Error();
    ASSERT_TRUE(b.AddTarget(id, p.target)) << b.Error();
  }
}

// The attribute bytes the editor gives a text: 1 on marker characters and
// 2 on tag characters, 0x80 on the first of each.
inline std::vector<uint8_t> EditorAttrs(const std::string& text) {
  std::vector<uint8_t> a(text.size(), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char open = text[i];
    if (open != '<' && open != '\xAB') continue;
    const char close = open == '<' ? '>' : '\xBB';
    const uint8_t bit = open == '<' ? engine::kAttrTag : engine::kAttrMarker;
    const std::size_t end = text.find(close, i);
    if (end == std::string::npos) continue;
    a[i] = bit | engine::kAttrFirst;
    for (std::size_t j = i + 1; j <= end; ++j) a[j] = bit;
    i = end;
  }
  return a;
}

// A flat record of the text with the given attributes and flags, in a block
// of blockBytes (at least the record's size).
inline std::vector<uint8_t> FlatRow(const std::string& text, const std::vector<uint8_t>& attrs, uint16_t flags = 0,
                                    std::size_t blockBytes = 0) {
  const uint16_t n = static_cast<uint16_t>(text.size());
  const uint16_t cap = engine::RowCapacityFor(n);
  std::vector<uint8_t> row(std::max<std::size_t>(engine::kFlatHeaderBytes + cap, blockBytes), 0);
  engine::PutFlatU16(row.data(), flags);
  engine::PutFlatU16(row.data() + 2, cap);
  engine::PutFlatU16(row.data() + 4, n);
  std::memcpy(row.data() + engine::kFlatHeaderBytes, text.data(), n);
  std::memcpy(row.data() + engine::kFlatHeaderBytes + cap / 2, attrs.data(), n);
  return row;
}
inline std::vector<uint8_t> FlatRow(const std::string& text) { return FlatRow(text, EditorAttrs(text)); }

inline std::vector<uint8_t> RowAttrs(const std::vector<uint8_t>& row) {
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(row.data());
  const uint8_t* a = row.data() + engine::kFlatHeaderBytes + h.u_Capacity / 2;
  return {a, a + h.u_Length};
}

// The term runs of a row drawn as text: '^' a run's first character, '=' the
// rest of it, '.' outside.
inline std::string HitPicture(const std::vector<uint8_t>& attrs) {
  std::string s;
  for (uint8_t a : attrs) s += (a & engine::kAttrHit) == 0 ? '.' : (a & engine::kAttrFirst) != 0 ? '^' : '=';
  return s;
}

struct ct_Posted {
  HWND to = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::vector<uint8_t> block;
};

class ct_RecordingOutput : public ct_PeerOutput {
 public:
  HWND NewServerWindow() override { return nextServer_++; }
  void CloseServerWindow(HWND server) override { closed.push_back(server); }
  void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam, std::span<const uint8_t> block) override {
    posted.push_back({to, message, wParam, lParam, {block.begin(), block.end()}});
  }
  void Log(std::string_view line) override { log.emplace_back(line); }

  std::vector<ct_Posted> posted;
  std::vector<HWND> closed;
  std::vector<std::string> log;

 private:
  HWND nextServer_ = 0x300;
};

inline std::vector<uint8_t> TextBlock(const std::string& bytes, std::size_t size = 4092) {
  std::vector<uint8_t> b(std::max(size, bytes.size()), 0);
  std::memcpy(b.data(), bytes.data(), bytes.size());
  return b;
}

}  // namespace vt
