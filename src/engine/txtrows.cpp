/*
 * Keeps the list of display lines in step with the text, the wrap width and the range on show.
 * Layout is done in portions: a new width lays out a first batch, and the line queries resume from
 * the last known line start until they have enough. The list therefore needs at least one record
 * at any time, which the constructor and the reset provide.
 */
#include "engine/txtrows.h"

#include <algorithm>

#include "engine/fonttable.h"
#include "engine/txtrows_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

constexpr ct_TextPos kTextStart{1, 0};
// Bits of a row's flags that clearing the text keeps.
constexpr uint16_t kKeptRowFlags = 0xE000;
// How many lines a new width lays out at once.
constexpr uint16_t kFirstLines = 50;

}  // namespace

ct_TxtRows::ct_TxtRows(const char* name, uint16_t segmented, int16_t mainFont, int16_t altFont, int16_t mainScript,
                       int16_t altScript)
    : ct_TxtStrm(name, static_cast<int16_t>(segmented)), i_MainFont(mainFont), i_AltFont(altFont) {
  i_MainScript = mainScript;
  i_AltScript = altScript;
  const ct_LineRec first{kTextStart, engine::kLineRepaint};
  o_LineStarts.Ins(1, &first);
}

ct_TxtRows::~ct_TxtRows() = default;

ct_TextPos ct_TxtRows::LastCharPos() const {
  const uint16_t last = GetSegCount();
  return {last, static_cast<int16_t>(o_Rows[last].GetLen() - 1)};
}

const int16_t* ct_TxtRows::WidthsOf(int16_t font) const {
  return GetFontTable().GetEntry(static_cast<uint16_t>(font))->ai_Widths;
}

void ct_TxtRows::ProcessUpdates() {
  o_UpdList.First();
  do {
    const uint16_t kind = o_UpdList.GetKind();
    ct_TextPos from = o_UpdList.GetFrom();
    ct_TextPos to = o_UpdList.GetTo();
    if (kind == engine::kUpdRepaint) {
      // Only visible lines are marked; if the change lies wholly outside the range, a exceeds b
      // and the loop does not run.
      const uint16_t a = std::max(LineOfPos(from, 0), u_FirstVisible);
      const uint16_t b = std::min(LineOfPos(to, 0), u_LastVisible);
      for (uint32_t l = a; l <= b; ++l) MarkLine(static_cast<uint16_t>(l));
    } else if (kind <= 3) {
      // A deletion moves the starts of the lines it covers onto its from
      // position (and the following one just behind it); those lines come
      // after the line that holds the change, whose line before it may
      // take words from it.
      uint16_t i = LineOfPos(from, 0);
      while (i > 1 && LineStart(i) >= from) --i;
      ct_TextPos start = LineStart(i == 1 ? uint16_t{1} : static_cast<uint16_t>(i - 1));
      Layout(&start, &to, 1, engine::kAnyLines);
    }
  } while (o_UpdList.Next());
}

void ct_TxtRows::SetWidth(int16_t width, uint16_t force) {
  if (width == 0 || (width == i_WrapWidth && force == 0)) return;
  // Must come before ResetLines, which moves the stream to the text's start.
  StreamKeeper keep(*this);
  i_WrapWidth = width;
  ResetLines();
  ct_TextPos from = kTextStart;
  ct_TextPos to = LastCharPos();
  Layout(&from, &to, 0, kFirstLines);
}

void ct_TxtRows::ResetLines() {
  o_LineStarts.DelAll();
  SetPos(kTextStart, 1);
  AlignToCharStart();
  const ct_LineRec first{GetPos(), engine::kLineRepaint};
  o_LineStarts.Ins(1, &first);
  u_WidestCells = 0;
  u_WidestPixels = 0;
  u_LayoutComplete = 0;
  u_FirstVisible = 1;
  u_LastVisible = 1;
}

void ct_TxtRows::ClearText() {
  // Read before the rows are deleted, as the new end row inherits these bits.
  const uint16_t kept = o_Rows[GetSegCount()].GetFlags() & kKeptRowFlags;
  for (uint16_t s = 1; s <= o_Rows.GetLen(); ++s) o_Rows[s].Free();
  o_Rows.DelAll();
  ct_Row end;
  end.Init("\n", 1);
  end.u_Flags = kept | engine::kStateNone;
  o_Rows.Ins(1, &end);
  ResetTextMarks(o_Bookmarks);
  ResetTextMarks(o_Marks);
  ResetLines();
  // ResetLines has just cleared this flag; for an empty text its single line is already the whole
  // layout.
  u_LayoutComplete = 1;
  o_Undo.Clear();
}

uint16_t ct_TxtRows::GetLineCount() {
  if (u_LayoutComplete == 0) {
    ct_TextPos from = LineStart(LineCount());
    ct_TextPos to = LastCharPos();
    Layout(&from, &to, 0, engine::kAnyLines);
  }
  return LineCount();
}

uint16_t ct_TxtRows::HasLine(uint16_t n) {
  // One line more than asked, so that line n has a successor whose start marks its end. The sum is
  // made in 32 bits, as n = 0xFFFF would wrap to 0, and then capped.
  const uint32_t wanted = std::min<uint32_t>(uint32_t{n} + 1, engine::kAnyLines);
  if (u_LayoutComplete == 0 && LineCount() < wanted) {
    ct_TextPos from = LineStart(LineCount());
    ct_TextPos to = LastCharPos();
    Layout(&from, &to, 0, static_cast<uint16_t>(wanted));
  }
  return LineCount() >= n;
}

uint16_t ct_TxtRows::GetEstimatedLineCount() {
  const uint32_t count = LineCount();
  if (u_LayoutComplete != 0) return static_cast<uint16_t>(count);
  const uint32_t s = LineStart(LineCount()).u_Seg;
  // With 40 lines laid out up to segment 20 of 100, this gives 40 + 80 * 40 / 20 = 200. Segments
  // count from 1, so s is not zero, and the product of two 16-bit values fits 32 bits.
  const uint32_t estimate = count + (GetSegCount() - s) * count / s;
  return estimate >= 0xFFFF ? engine::kMaxLines : static_cast<uint16_t>(estimate);
}

void ct_TxtRows::SetVisibleRange(uint16_t first, uint16_t last, uint16_t all) {
  KB_REQUIRE(first >= 1, kb::mod::TxtRows, 67);
  KB_REQUIRE(first <= LineCount(), kb::mod::TxtRows, 68);
  KB_REQUIRE(last >= 1, kb::mod::TxtRows, 69);
  KB_REQUIRE(last <= LineCount(), kb::mod::TxtRows, 70);
  for (uint32_t l = first; l <= last; ++l) {
    // Compares with the old range, so the new one may be stored only after the loop: going from
    // 5-10 to 8-14 marks 11 to 14.
    if (all != 0 || l < u_FirstVisible || l > u_LastVisible) MarkLine(static_cast<uint16_t>(l));
  }
  u_FirstVisible = first;
  u_LastVisible = last;
}

void ct_TxtRows::ShiftLineValues(int16_t delta) {
  // AddDisplacement leaves the range check to its callers, hence the test here.
  KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 328);
  AddDisplacement(u_FirstVisible, u_LastVisible, delta);
}
