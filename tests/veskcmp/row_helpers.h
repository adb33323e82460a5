// Rows written compactly for the compare tests: the characters, and beside
// them one letter per character for its attribute.
#pragma once

#include <string>

#include "engine/row.h"

namespace cmptest {

// '.' nothing, 't' tag character, 'T' first tag character, 'm' marker
// character, 'M' first marker character, 'h' term hit, 'H' first hit.
inline uint8_t AttrOf(char letter) {
  switch (letter) {
    case 't': return engine::kAttrTag;
    case 'T': return engine::kAttrTag | engine::kAttrFirst;
    case 'm': return engine::kAttrMarker;
    case 'M': return engine::kAttrMarker | engine::kAttrFirst;
    case 'h': return engine::kAttrHit;
    case 'H': return engine::kAttrHit | engine::kAttrFirst;
    default: return 0;
  }
}

// A row that frees its buffer.
struct TestRow {
  ct_Row row{};
  explicit TestRow(const std::string& text, const std::string& attrs = "") {
    row.Init(text.data(), static_cast<uint16_t>(text.size()));
    for (std::size_t i = 0; i < attrs.size() && i < text.size(); ++i)
      row.GetAttrs()[i] = AttrOf(attrs[i]);
  }
  ~TestRow() { row.Free(); }
  TestRow(const TestRow&) = delete;
  TestRow& operator=(const TestRow&) = delete;
  std::string Text() const { return std::string(row.GetText(), row.GetLen()); }
};

}  // namespace cmptest
