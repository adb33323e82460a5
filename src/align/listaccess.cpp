/*
 * Keeps a text as a vector of segments and carries out edits on it. Numbers given from outside
 * start at 1, so segment n lies at index n - 1, and n must stay below SegmentCount(). Each edit
 * first saves segments and tail in a_History, then notes itself in a_Edits and changes the vector;
 * Undo puts the saved pair back. SegmentRecord and SegmentText share one buffer, so the pointer
 * from one call lasts only until the next.
 */
#include "align/listaccess.h"

#include <algorithm>
#include <utility>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

ct_SegmentListAccess::ct_SegmentListAccess(const std::vector<std::string>& stored, std::string extension)
    : s_Extension(std::move(extension)) {
  for (size_t i = 0; i < stored.size(); ++i) a_Segments.push_back({stored[i], {static_cast<int>(i + 1)}});
}

// Drops the brackets along with what they enclose: "a<b>c" gives "ac". An opening bracket that is
// never closed hides the rest, while a lone closing one stays visible.
std::string ct_SegmentListAccess::VisibleText(const std::string& stored) {
  std::string visible;
  bool inTag = false;
  for (const char c : stored) {
    if (c == '<') inTag = true;
    if (!inTag) visible += c;
    if (c == '>') inTag = false;
  }
  return visible;
}

uint16_t ct_SegmentListAccess::SegmentCount() const { return static_cast<uint16_t>(a_Segments.size() + 1); }

// A block answers with its higher end, whichever way it was marked: anchor 5 and cursor 2 give 5.
uint16_t ct_SegmentListAccess::CurrentSegmentNumber() const {
  return b_Block ? std::max(u_Anchor, u_Cursor) : u_Cursor;
}

uint16_t ct_SegmentListAccess::SelectedSegmentNumbers(uint16_t* out, uint16_t max) const {
  if (!b_Block) {
    if (max > 0) out[0] = u_Cursor;
    return max > 0 ? 1 : 0;
  }
  uint16_t n = 0;
  // The numbers come in ascending order and stop at max. The wider counter can step past 65535,
  // where a 16-bit one would wrap.
  for (uint32_t s = std::min(u_Anchor, u_Cursor); s <= std::max(u_Anchor, u_Cursor) && n < max; ++s)
    out[n++] = static_cast<uint16_t>(s);
  return n;
}

const char* ct_SegmentListAccess::SegmentRecord(uint16_t n) {
  if (n == 0 || n >= SegmentCount()) return nullptr;
  s_Buffer = a_Segments[n - 1].stored + "\xAB" + std::to_string(n) + "\xBB";
  return s_Buffer.c_str();
}

const char* ct_SegmentListAccess::SegmentText(uint16_t n) {
  if (n == 0 || n >= SegmentCount()) return nullptr;
  s_Buffer = VisibleText(a_Segments[n - 1].stored);
  return s_Buffer.c_str();
}

void ct_SegmentListAccess::SelectSegments(uint16_t a, uint16_t b) {
  // An end below the start is the way to ask for no block; the cursor stays where it is.
  if (b < a) {
    b_Block = false;
    a_Selections.push_back("none");
    return;
  }
  // What the run selects is always a segment the text offers.
  KB_REQUIRE(a >= 1 && b < SegmentCount(), kb::mod::AlignAccess, 60);
  u_Anchor = a;
  u_Cursor = b;
  b_Block = true;
  a_Selections.push_back(std::to_string(a) + "-" + std::to_string(b));
}

void ct_SegmentListAccess::PlaceCursor(uint16_t n) {
  u_Cursor = n;
  b_Block = false;
}

void ct_SegmentListAccess::MarkBlock(uint16_t anchor, uint16_t end) {
  u_Anchor = anchor;
  u_Cursor = end;
  b_Block = true;
}

void ct_SegmentListAccess::Record(const std::string& edit) {
  a_Edits.push_back(edit);
}

// Cursor and anchor stay with their text, as positions in a text do.
void ct_SegmentListAccess::ShiftPositions(uint16_t from, int delta) {
  for (uint16_t* p : {&u_Cursor, &u_Anchor}) {
    if (*p < from) continue;
    const int moved = *p + delta;
    *p = static_cast<uint16_t>(moved < from ? from : moved);
  }
}

void ct_SegmentListAccess::JoinSegmentAt(uint16_t n) {
  KB_REQUIRE(n >= 1 && n < SegmentCount(), kb::mod::AlignAccess, 117);
  a_History.emplace_back(a_Segments, s_Tail);
  Record("join " + std::to_string(n));
  if (n == SegmentCount() - 1) {
    // Joined with the last segment, which is not offered: the text keeps
    // its characters there.
    s_Tail = a_Segments.back().stored + s_Tail;
    // The original numbers go with the segment, so they no longer appear in AlignedPairs. With
    // three segments, joining 3 leaves two.
    a_Segments.pop_back();
    ShiftPositions(static_cast<uint16_t>(n + 1), -1);
    return;
  }
  Segment& first = a_Segments[n - 1];
  const Segment next = a_Segments[n];
  first.stored += next.stored;
  // Segments holding {1} and {2} become one holding {1, 2}; their texts meet without a blank.
  first.originals.insert(first.originals.end(), next.originals.begin(), next.originals.end());
  a_Segments.erase(a_Segments.begin() + n);
  ShiftPositions(static_cast<uint16_t>(n + 1), -1);
}

void ct_SegmentListAccess::SplitSegmentAt(uint16_t n) {
  KB_REQUIRE(n >= 1 && n < SegmentCount(), kb::mod::AlignAccess, 190);
  a_History.emplace_back(a_Segments, s_Tail);
  Record("split " + std::to_string(n));
  // No text is divided: an empty segment without original numbers takes place n, and the former n
  // and those behind it move up by one.
  a_Segments.insert(a_Segments.begin() + (n - 1), Segment{});
  ShiftPositions(n, 1);
}

void ct_SegmentListAccess::DeleteSegment(uint16_t n) {
  // Unlike in a join or split, a number out of range is ignored here and leaves no trace in log or
  // history.
  if (n == 0 || n >= SegmentCount()) return;
  a_History.emplace_back(a_Segments, s_Tail);
  Record("delete " + std::to_string(n));
  a_Segments.erase(a_Segments.begin() + (n - 1));
  ShiftPositions(static_cast<uint16_t>(n + 1), -1);
}

void ct_SegmentListAccess::MoveSegment(uint16_t a, uint16_t b) {
  KB_REQUIRE(a >= 1 && a < SegmentCount(), kb::mod::AlignAccess, 158);
  // In front of segment b + 1, which may be the last segment.
  const uint32_t before = static_cast<uint32_t>(b) + 1;
  KB_REQUIRE(before >= 1 && before <= SegmentCount(), kb::mod::AlignAccess, 159);
  a_History.emplace_back(a_Segments, s_Tail);
  Record("move " + std::to_string(a) + " " + std::to_string(b));
  const Segment moved = a_Segments[a - 1];
  a_Segments.erase(a_Segments.begin() + (a - 1));
  // Removing a segment in front of the goal shifts the goal down by one. Moving 2 behind 5 gives
  // before = 6 and place 5; moving 5 behind 2 gives before = 3 and place 3.
  const uint32_t at = a < before ? before - 1 : before;  // 1-based place after the removal
  a_Segments.insert(a_Segments.begin() + (at - 1), moved);
  b_Block = false;
  u_Cursor = static_cast<uint16_t>(at);
}

bool ct_SegmentListAccess::Undo() {
  if (a_History.empty()) return false;
  a_Segments = std::move(a_History.back().first);
  s_Tail = std::move(a_History.back().second);
  a_History.pop_back();
  return true;
}

std::vector<std::string> ct_SegmentListAccess::Texts() const {
  std::vector<std::string> texts;
  for (const Segment& s : a_Segments) texts.push_back(s.stored);
  return texts;
}

std::vector<ct_AlignedPair> AlignedPairs(const ct_SegmentListAccess& source, const ct_SegmentListAccess& target) {
  std::vector<ct_AlignedPair> pairs;
  // Segments past the end of the shorter side have no partner and are left out.
  const size_t n = std::min(source.Segments().size(), target.Segments().size());
  for (size_t i = 0; i < n; ++i) pairs.push_back({source.Segments()[i].originals, target.Segments()[i].originals});
  return pairs;
}
