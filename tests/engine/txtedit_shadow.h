// The shadow model of a text's bytes that edit walks check the engine
// against: the bytes' own segmentation, marker renumbering, and the
// positions of the text's rows. Shared by the engine tests and the fuzz
// target that walks edits over a text loaded from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/rowitems.h"
#include "engine/segmarker.h"
#include "engine/txtedit.h"

namespace edit_shadow {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes' own segmentation: each segment ends behind the first marker
// that follows the previous one.
struct ModelSeg {
  std::size_t start = 0, end = 0;             // the segment
  std::size_t markStart = std::string::npos;  // its marker, if any
};

inline std::vector<ModelSeg> Segments(const std::string& t, char opener, char closer) {
  std::vector<ModelSeg> out;
  std::size_t from = 0;
  for (std::size_t j = t.find(opener); j != std::string::npos; j = t.find(opener, j + 1)) {
    std::size_t k = j + 1;
    if (k >= t.size() || !IsDigit(t[k])) continue;
    while (k < t.size() && t[k] != opener && t[k] != closer) ++k;
    if (k >= t.size() || t[k] != closer) continue;
    out.push_back({from, k + 1, j});
    from = k + 1;
  }
  out.push_back({from, t.size(), std::string::npos});
  return out;
}

// Every marker from segment first on gets its segment's number; a number
// that already reads as it (leading zeros) stays as written.
inline void Renumber(std::string& t, std::size_t first, char opener, char closer) {
  for (std::size_t i = first; i <= Segments(t, opener, closer).size(); ++i) {
    const ModelSeg seg = Segments(t, opener, closer)[i - 1];
    if (seg.markStart == std::string::npos) continue;
    std::size_t d = seg.markStart + 1, e = d;
    while (IsDigit(t[e])) ++e;
    std::string digits = t.substr(d, e - d);
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits != std::to_string(i)) t.replace(d, e - d, std::to_string(i));
  }
}

// The marker of a segment with its state character dropped, as a replaced
// text leaves it.
inline std::string MarkerWithoutState(const std::string& t, const ModelSeg& seg, char closer) {
  std::string marker = t.substr(seg.markStart, seg.end - seg.markStart);
  std::size_t last = marker.size() - 2;
  while (!IsDigit(marker[last])) --last;
  return marker.substr(0, last + 1) + closer;
}

// A row's bytes without the delimiters of its runs: what setting the
// segment's state writes back before adding the state character.
inline std::string RowWithoutRunDelimiters(const ct_Row& row, char runOpen, char runClose) {
  std::string now;
  for (uint16_t c = 0; c < row.GetLen(); ++c) {
    const char ch = row.GetText()[c];
    const bool delimiter = (row.GetAttr(c) & engine::kAttrRun) && (ch == runOpen || ch == runClose);
    if (!delimiter) now += ch;
  }
  return now;
}

// What each marker command does to the bytes. A new marker goes in at off
// (in segment seg) with the number 1 and the markers from seg on are
// renumbered.
inline void InsertMarker(std::string& t, std::size_t off, std::size_t seg, const char* state, char opener,
                         char closer) {
  t.insert(off, std::string(1, opener) + "1" + state + std::string(1, closer));
  Renumber(t, seg, opener, closer);
}

// Segment s loses its marker and joins the next one.
inline void RemoveMarker(std::string& t, std::size_t s, char opener, char closer) {
  const ModelSeg seg = Segments(t, opener, closer)[s - 1];
  t.erase(seg.markStart, seg.end - seg.markStart);
  Renumber(t, s, opener, closer);
}

// Marking segment s, whose row is row before the command: its bytes become
// the row's without run delimiters, '*' in front of the marker's closer;
// a segment already marked '+' or '*' stays as it is.
inline void MarkState(std::string& t, std::size_t s, const ct_Row& row, char runOpen, char runClose, char opener,
                      char closer) {
  const ModelSeg seg = Segments(t, opener, closer)[s - 1];
  std::string now = RowWithoutRunDelimiters(row, runOpen, runClose);
  now.insert(now.size() - 1, "*");
  const char stateChar = t[seg.end - 2];
  if (stateChar != '+' && stateChar != '*') t.replace(seg.start, seg.end - seg.start, now);
}

// Segment s's text replaced by with; its marker loses its state.
inline void ReplaceText(std::string& t, std::size_t s, const std::string& with, char opener, char closer) {
  const ModelSeg seg = Segments(t, opener, closer)[s - 1];
  t.replace(seg.start, seg.end - seg.start, with + MarkerWithoutState(t, seg, closer));
}

// The position of a byte offset into the text's rows.
inline ct_TextPos PosOf(const ct_TxtEdit& text, std::size_t off) {
  uint16_t s = 1;
  while (off >= text.o_Rows[s].GetLen()) off -= text.o_Rows[s++].GetLen();
  return {s, static_cast<int16_t>(off)};
}

// The byte offset at which segment seg starts.
inline std::size_t OffOf(const ct_TxtEdit& text, uint16_t seg) {
  std::size_t off = 0;
  for (uint16_t s = 1; s < seg; ++s) off += text.o_Rows[s].GetLen();
  return off;
}

// The offset moved onto a 0x1C in front of it, as edits never split a pair.
inline std::size_t PairStart(const ct_TxtEdit& text, const std::string& shadow, std::size_t off) {
  return PosOf(text, off).i_Col > 0 && shadow[off - 1] == engine::kAltLanguage ? off - 1 : off;
}

}  // namespace edit_shadow
