// Reading a whole text file in large reads: the segments that stand in the
// file in their plain form are cut out of the file's bytes in one pass and
// each becomes its row at once, marker attributes and state taken from the
// pass. Whatever is not plain (an opener inside a marker or one followed by
// a carriage return, a segment near one of the reader's limits, the bytes in
// front of a window holding a NUL, the piece behind the last terminator, a
// text of another marker kind) goes through ReadFrom's own step, so both
// ways give the same text.
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/segmarker.h"
#include "engine/txtedit.h"
#include "engine/txtformat.h"
#include "engine/txtload_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/charstr.h"
#include "kelbrin/except.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr_scan.h"

namespace engine {

namespace {

constexpr std::size_t kMinLoadWindow = std::size_t{1} << 16;
std::size_t z_LoadWindow = std::size_t{1} << 20;
bool z_WidePassAllowed = true;

// The reader's own limits, in bytes taken from the file (carriage returns
// counted): a plain segment stays clear of each of them by one byte, so the
// reader would have found its delimiter with room to spare.
constexpr int64_t kBeforeOpener = kMaxSegChars - 1;  // first read, up to the opener
constexpr int64_t kMarkerRest = kMarkerChunk;        // behind the opener, up to the closer
constexpr int64_t kLineRead = kMaxSegChars;          // a line, up to its LF

}  // namespace

std::size_t SetLoadWindow(std::size_t bytes) {
  const std::size_t before = z_LoadWindow;
  z_LoadWindow = std::max(bytes, kMinLoadWindow);
  return before;
}

bool AllowWideMarkerPass(bool allow) {
  const bool before = z_WidePassAllowed;
  z_WidePassAllowed = allow;
  return before;
}

// A stretch of the file's bytes, read in large pieces past the file's own
// window. Bytes from the start of the first window that holds a NUL on are
// never handed out, nor the byte in front of it: reading up to there would
// load that window and fail.
class ct_LoadWindow {
 public:
  explicit ct_LoadWindow(const ct_TextFile& file)
      : o_File(file), a_Bytes(new char[z_LoadWindow]), z_Size(static_cast<int64_t>(z_LoadWindow)) {}

  // The bytes from the file offset at on, as many as are in the window.
  // More(at) reads on; false when no more can come.
  const char* At(int64_t at) const { return a_Bytes.get() + (at - i_Base); }
  const char* End() const { return a_Bytes.get() + (i_Usable - i_Base); }
  bool Holds(int64_t at) const { return at >= i_Base && at <= i_Usable && i_Have > 0; }

  bool More(int64_t at) {
    if (b_Final) return false;
    int64_t keep = 0;
    if (Holds(at)) {
      keep = i_Base + i_Have - at;
      // A stretch as long as the window: no plain segment is that long.
      if (keep >= z_Size) return false;
      std::memmove(a_Bytes.get(), At(at), static_cast<std::size_t>(keep));
    }
    i_Base = at;
    i_Have = keep;
    const int64_t want = z_Size - keep;
    const int64_t got = o_File.ReadAhead(at + keep, a_Bytes.get() + keep, want);
    if (got < 0) {
      b_Final = true;  // the reader's own step meets the failure
    } else {
      LimitAtNul(a_Bytes.get() + keep, got, at + keep);
      i_Have += got;
      if (got < want) b_Final = true;
    }
    i_Usable = std::min(i_Base + i_Have, i_NulBound);
    if (i_Usable < i_Base + i_Have) b_Final = true;
    return got > 0 || Holds(at);
  }

 private:
  void LimitAtNul(const char* bytes, int64_t n, int64_t offset) {
    const void* nul = std::memchr(bytes, '\0', static_cast<std::size_t>(n));
    if (nul == nullptr) return;
    const int64_t at = offset + (static_cast<const char*>(nul) - bytes);
    const int64_t window = at & ~static_cast<int64_t>(ct_BinFile::GetBufferSize() - 1);
    i_NulBound = std::min(i_NulBound, window - 1);
  }

  const ct_TextFile& o_File;
  std::unique_ptr<char[]> a_Bytes{};
  int64_t z_Size = 0;
  int64_t i_Base = 0;
  int64_t i_Have = 0;
  int64_t i_Usable = 0;
  int64_t i_NulBound = INT64_MAX;
  bool b_Final = false;
};

}  // namespace engine

namespace {

enum class Plain : uint8_t { kNone, kLines, kPairs, kCtrlPairs };

// The segment at b, when it is plain: its end in the file and the lengths
// of its text in front of the marker and of the marker's rest behind the
// opener, carriage returns dropped.
struct PlainSegment {
  enum Found : uint8_t { kTaken, kNeedMore, kNotPlain } found = kNotPlain;
  const char* pc_Next = nullptr;
  const char* pc_Opener = nullptr;
  std::size_t u_Text = 0;
  std::size_t u_Rest = 0;
  std::size_t u_TextReturns = 0;  // carriage returns to drop in front of the marker
  std::size_t u_RestReturns = 0;  // and behind its opener
  bool b_Runs = false;     // a run opener, so runs may need marking
  bool b_TagA = false;     // the tag start bytes in front of the marker
  bool b_TagB = false;
};

// Copies the file's bytes of a stretch, holding `returns` carriage
// returns, into a row.
char* CopyStretch(char* dst, const char* src, std::size_t n, std::size_t returns) {
  if (returns != 0) return engine::CopyDroppingReturns(dst, src, n, returns);
  std::memcpy(dst, src, n);
  return dst + n;
}

PlainSegment FindPlainPair(const char* b, const char* end, const engine::ScanBytes& look, char closer) {
  const char opener = look.c_Opener;
  PlainSegment seg;
  // The first read takes up to the opener; behind a lone opener (no digit
  // follows) the reader goes on to the next one in reads of its own limit.
  const char* from = b;
  int64_t limit = engine::kBeforeOpener;
  engine::OpenerScan scan;
  const char* op = nullptr;
  for (;;) {
    const auto have = static_cast<int64_t>(end - from);
    const engine::OpenerScan part =
        engine::ScanToOpener(from, static_cast<std::size_t>(std::min(have, limit)), look);
    scan.u_Returns += part.u_Returns;
    scan.b_Runs = scan.b_Runs || part.b_Runs;
    scan.b_TagA = scan.b_TagA || part.b_TagA;
    scan.b_TagB = scan.b_TagB || part.b_TagB;
    op = part.pc_Opener;
    if (op == nullptr) {
      seg.found = have >= limit ? PlainSegment::kNotPlain : PlainSegment::kNeedMore;
      return seg;
    }
    if (op + 1 >= end) {
      seg.found = PlainSegment::kNeedMore;
      return seg;
    }
    if (engine::IsDigit(op[1])) break;
    // The reader looks behind an opener across carriage returns.
    if (op[1] == '\r') return seg;
    from = op + 1;
    limit = engine::kMarkerRest;
  }
  // The marker's rest is short: one walk finds the closer, counts the
  // carriage returns and meets any second opener, which would start the
  // first marker the parse finds.
  const char* const restEnd = op + 1 + std::min(static_cast<int64_t>(end - (op + 1)), engine::kMarkerRest);
  const char* cl = op + 1;
  std::size_t returns = 0;
  bool runs = scan.b_Runs;
  bool walked = false;
#if defined(__SSE2__)
  // Mostly the closer stands within 16 bytes: one block settles the walk.
  if (restEnd - cl >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cl));
    auto marks = [&](char c) { return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))); };
    if (const unsigned closes = marks(closer)) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(closes));
      const unsigned before = (1u << at) - 1;
      if (marks(opener) & before) return seg;
      for (unsigned crs = marks('\r') & before; crs != 0; crs &= crs - 1) ++returns;
      runs = runs || (marks(look.c_RunOpen) & before) != 0;
      cl += at;
      walked = true;
    }
  }
#endif
  for (; !walked && cl < restEnd && *cl != closer; ++cl) {
    if (*cl == opener) return seg;
    returns += *cl == '\r';
    runs = runs || *cl == look.c_RunOpen;
  }
  if (cl == restEnd) {
    seg.found = restEnd - (op + 1) >= engine::kMarkerRest ? PlainSegment::kNotPlain : PlainSegment::kNeedMore;
    return seg;
  }
  const auto restBytes = static_cast<std::size_t>(cl - (op + 1));
  const auto textBytes = static_cast<std::size_t>(op - b);
  seg.b_Runs = runs;
  seg.b_TagA = scan.b_TagA;
  seg.b_TagB = scan.b_TagB;
  seg.u_TextReturns = scan.u_Returns;
  seg.u_RestReturns = returns;
  seg.u_Text = textBytes - seg.u_TextReturns;
  seg.u_Rest = restBytes - returns;
  if (seg.u_Text + 1 + seg.u_Rest > engine::kMaxSegChars - 1u) return seg;
  seg.pc_Opener = op;
  seg.pc_Next = cl + 1;
  seg.found = PlainSegment::kTaken;
  return seg;
}

PlainSegment FindPlainLine(const char* b, const char* end) {
  PlainSegment seg;
  const auto have = static_cast<int64_t>(end - b);
  const char* lf = static_cast<const char*>(
      std::memchr(b, engine::kTextEnd, static_cast<std::size_t>(std::min(have, engine::kLineRead))));
  if (lf == nullptr) {
    seg.found = have >= engine::kLineRead ? PlainSegment::kNotPlain : PlainSegment::kNeedMore;
    return seg;
  }
  const auto textBytes = static_cast<std::size_t>(lf - b);
  seg.u_TextReturns = engine::CountByte(b, textBytes, '\r');
  seg.u_Text = textBytes - seg.u_TextReturns;
  seg.pc_Opener = lf;
  seg.pc_Next = lf + 1;
  seg.found = PlainSegment::kTaken;
  return seg;
}

// StateOfMarkChar as a table: the states of a text follow no pattern a
// branch could learn.
constexpr std::array<uint16_t, 256> kStateOfMarkChar = [] {
  std::array<uint16_t, 256> states{};
  for (unsigned c = 0; c < 256; ++c) states[c] = engine::StateOfMarkChar(static_cast<char>(c));
  return states;
}();

// Blocks up to this size come from the global store zero-filled.
constexpr uint16_t kZeroFilledBlock = 32766;

// A row of length len, zero-filled as ct_Row::Init leaves it.
ct_Row NewRow(std::size_t len) {
  ct_Row row;
  row.u_Len = static_cast<uint16_t>(len);
  row.CalcCapacity();
  row.pc_Buf = static_cast<char*>(Bn_ST::Alloc(row.u_Cap));
  KB_REQUIRE(row.pc_Buf != nullptr, kb::mod::Row, 106);
  if (row.u_Cap > kZeroFilledBlock) std::memset(row.pc_Buf, 0, row.u_Cap);
  return row;
}

}  // namespace

namespace {

// Where the split of segment s - 1 + j puts its end: the start of the text
// for j = 0 in front of the first segment, else behind the last character.
ct_TextPos SplitPointOfBuiltRow(const ct_SegRows& rows, uint16_t s, std::size_t j) {
  const auto before = static_cast<uint16_t>(s - 1 + j);
  return before == 0 ? ct_TextPos{0, 32767} : ct_TextPos{before, static_cast<int16_t>(rows[before].GetLen())};
}

// The n splits of InsertBuiltRows, one after another, for one held position
// that is not pinned. A position before a split point stays before every
// later one, and one behind a split's segment moves on by one segment at
// each later split too, so only the splits that meet its own segment are
// taken one by one.
void AdjustForBuiltRows(ct_TextPos& q, const ct_SegRows& rows, uint16_t s, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    const auto before = static_cast<uint16_t>(s - 1 + j);
    if (q.u_Seg < before) return;
    if (q.u_Seg > before) {
      q.u_Seg = static_cast<uint16_t>(q.u_Seg + (n - j));
      return;
    }
    AdjustTextPos(q, SplitPointOfBuiltRow(rows, s, j), 0, engine::kMarkSplit, false);
  }
}

}  // namespace

void ct_TxtEdit::InsertBuiltRows(std::vector<ct_Row>& rows, uint16_t mark) {
  if (rows.empty()) return;
  const uint16_t s = o_Marks[mark].u_Seg;
  const std::size_t n = rows.size();
  o_Rows.InsMany(s, rows.data(), n);
  // Each row moves the held positions as its own insertion would: the line
  // starts (whose walk stops at the first start before the split) split by
  // split, the marks and bookmarks each on its own.
  for (std::size_t j = 0; j < n; ++j)
    AdjustTextMarks(o_LineStarts, SplitPointOfBuiltRow(o_Rows, s, j), 0, engine::kMarkSplit);
  for (uint16_t i = o_Bookmarks.GetLen(); i != 0; --i) AdjustForBuiltRows(o_Bookmarks[i], o_Rows, s, n);
  for (auto h = o_Marks.Last(); h != 0; h = o_Marks.Prev(h)) AdjustForBuiltRows(o_Marks[h], o_Rows, s, n);
  rows.clear();
}

namespace {

// The texts whose plain segments the one pass recognises: their marker
// expressions are the ones the pass spells out.
Plain PlainKindOf(const ct_TxtBase& text) {
  if (!text.u_Segmented && text.po_MarkerExpr == &engine::SharedMarkerExpr(engine::MarkerKind::kLine))
    return Plain::kLines;
  if (text.u_Segmented && !text.u_CtrlMode &&
      text.po_MarkerExpr == &engine::SharedMarkerExpr(engine::MarkerKind::kPair))
    return Plain::kPairs;
  if (text.u_Segmented && text.u_CtrlMode && text.po_MarkerExpr == &engine::SharedMarkerExpr(engine::MarkerKind::kCtrl))
    return Plain::kCtrlPairs;
  return Plain::kNone;
}

// The byte that every match of a tag pattern starts with, when there is
// one: a pattern the scan takes whose first element is one character or
// string, once or more, with no other byte of the same case. -1 otherwise.
int StartByteOf(const ct_RegExpr& expr) {
  if (!ct_RegExprScan::Supports(expr)) return -1;
  const ct_SimpleExpr& e = *expr.po_Elements;
  if (e.i_Repeat != ct_SimpleExpr::kOnce && e.i_Repeat != ct_SimpleExpr::kOneOrMore) return -1;
  unsigned char c = 0;
  if (e.i_Kind == ct_SimpleExpr::kChar)
    c = e.c_Char;
  else if (e.i_Kind == ct_SimpleExpr::kString && e.pc_Text != nullptr)
    c = static_cast<unsigned char>(e.pc_Text[0]);
  else
    return -1;
  if (!e.i_CSens)
    for (unsigned b = 0; b < 256; ++b)
      if (b != c && kb::kBaseUpper[b] == kb::kBaseUpper[c]) return -1;
  return c;
}

// Up to two start bytes that the one pass looks out for in front of each
// marker, and the patterns (bit n for the n-th) that can only match where
// one of them stands: in a row without it they are not searched, as no
// match can start in front of the marker, and one in the marker marks
// nothing.
struct TagStarts {
  char c_A = '\r';
  char c_B = '\r';
  uint64_t u_NeedsA = 0;
  uint64_t u_NeedsB = 0;
};

TagStarts FindTagStarts(const ct_TagExprList& exprs, const engine::ScanBytes& look) {
  TagStarts starts;
  bool haveA = false, haveB = false;
  unsigned n = 0;
  for (auto h = exprs.First(); h != decltype(h){} && n < 64; h = exprs.Next(h), ++n) {
    const int b = StartByteOf(exprs[h]);
    if (b <= 0) continue;
    const char c = static_cast<char>(b);
    // Bytes the pass already stops at or drops are no use as start bytes.
    if (c == '\r' || c == look.c_Opener || c == look.c_RunOpen) continue;
    if (!haveA || c == starts.c_A) {
      haveA = true;
      starts.c_A = c;
      starts.u_NeedsA |= uint64_t{1} << n;
    } else if (!haveB || c == starts.c_B) {
      haveB = true;
      starts.c_B = c;
      starts.u_NeedsB |= uint64_t{1} << n;
    }
  }
  return starts;
}

}  // namespace

void ct_TxtEdit::TakePlainSegments(engine::ct_LoadWindow& window, ct_FileStream& stream, uint16_t mark,
                                   const std::vector<ct_RegExprTerm>& terms) {
  const Plain plain = PlainKindOf(*this);
  const char opener = plain == Plain::kCtrlPairs ? engine::kCtrlMarkerOpen : engine::kMarkerOpen;
  const char closer = plain == Plain::kCtrlPairs ? engine::kCtrlMarkerClose : engine::kMarkerClose;
  engine::ScanBytes look;
  look.c_Opener = opener;
  look.c_RunOpen = u_CtrlMode ? engine::kCtrlRunOpen : engine::kRunOpen;
#if defined(__x86_64__)
  look.b_Avx2 = engine::z_WidePassAllowed && engine::HasAvx2();
#endif
  const TagStarts starts = FindTagStarts(o_TagExprs, look);
  look.c_TagA = starts.c_A;
  look.c_TagB = starts.c_B;
  // A row none of whose patterns can match and without a run opener has
  // nothing to mark.
  const std::size_t patterns = terms.size();
  const uint64_t everyPattern = patterns >= 64 ? ~uint64_t{0} : (uint64_t{1} << patterns) - 1;
  const bool beyondBits = patterns > 64;

  const int64_t start = stream.GetPos();
  int64_t at = start;
  // The reader's step raises the error of the segment beyond the limit.
  const std::size_t room = engine::kMaxSegments - GetSegCount();
  std::size_t taken = 0;
  // The rows go into the text a batch at a time, so the batch stays small
  // and warm instead of growing to the whole text.
  constexpr std::size_t kBatch = 4096;
  std::vector<ct_Row> rows;
  rows.reserve(std::min(room, kBatch));
  auto finish = [&] {
    InsertBuiltRows(rows, mark);
    if (at == start) return;
    // The window there holds no NUL, but its read can still fail.
    stream.Seek(at);
    if (stream.GetStatus() == 0) RaiseError(engine::kFileReadError);
  };
  try {
    if (!window.Holds(at) && !window.More(at)) return;
    for (;;) {
      const char* b = window.At(at);
      const PlainSegment seg = plain == Plain::kLines ? FindPlainLine(b, window.End())
                                                      : FindPlainPair(b, window.End(), look, closer);
      if (seg.found == PlainSegment::kNeedMore) {
        if (!window.More(at)) break;
        continue;
      }
      if (seg.found == PlainSegment::kNotPlain || taken >= room) break;
      if (plain == Plain::kLines) {
        ct_Row row = NewRow(seg.u_Text + 1);
        char* text = row.GetText();
        CopyStretch(text, b, static_cast<std::size_t>(seg.pc_Opener - b), seg.u_TextReturns);
        text[seg.u_Text] = engine::kTextEnd;
        row.GetAttrs()[seg.u_Text] = engine::kAttrMarker | engine::kAttrFirst;
        row.u_Flags = engine::kStateNone;
        rows.push_back(row);
      } else {
        const std::size_t len = seg.u_Text + seg.u_Rest + 2;
        ct_Row row = NewRow(len);
        char* text = row.GetText();
        if (seg.u_TextReturns + seg.u_RestReturns == 0) {
          // Without carriage returns the row is the file's bytes, marker and all.
          std::memcpy(text, b, len);
        } else {
          CopyStretch(text, b, static_cast<std::size_t>(seg.pc_Opener - b), seg.u_TextReturns);
          text[seg.u_Text] = opener;
          CopyStretch(text + seg.u_Text + 1, seg.pc_Opener + 1,
                      static_cast<std::size_t>(seg.pc_Next - 1 - (seg.pc_Opener + 1)), seg.u_RestReturns);
          text[len - 1] = closer;
        }
        uint8_t* attrs = row.GetAttrs();
        std::memset(attrs + seg.u_Text, engine::kAttrMarker, len - seg.u_Text);
        attrs[seg.u_Text] = engine::kAttrMarker | engine::kAttrFirst;
        // The character in front of the closer, read where it came from: the
        // row's bytes were just copied and are not readable at once.
        const char stateChar = seg.u_RestReturns == 0 ? seg.pc_Next[-2] : text[len - 2];
        row.u_Flags = kStateOfMarkChar[static_cast<unsigned char>(stateChar)];
        rows.push_back(row);
        const uint64_t cannot = (seg.b_TagA ? 0 : starts.u_NeedsA) | (seg.b_TagB ? 0 : starts.u_NeedsB);
        if (seg.b_Runs || cannot != everyPattern || beyondBits) MarkNewRowTags(rows.back(), seg.b_Runs, cannot, terms);
      }
      at += seg.pc_Next - b;
      if (++taken % kBatch == 0) InsertBuiltRows(rows, mark);
      if (!BnSto::HasReserve()) {
        finish();
        RaiseError(engine::kFileTooLarge);
      }
    }
  } catch (const std::bad_alloc&) {
    finish();
    RaiseError(engine::kFileTooLarge);
  }
  finish();
}

int16_t ct_TxtEdit::ReadFromFile(ct_TextPos& pos, ct_FileStream& stream) {
  if (PlainKindOf(*this) == Plain::kNone) return ReadFrom(pos, stream);
  return ReadAtMark(pos, [&](uint16_t mark) {
    engine::ct_LoadWindow window(stream.co_File);
    const std::vector<ct_RegExprTerm> terms = CompileTagTerms();
    Text segment;
    while (!stream.Eos()) {
      if (o_Marks[mark].i_Col == 0) TakePlainSegments(window, stream, mark, terms);
      if (stream.Eos()) break;
      ReadStep(stream, segment, mark);
    }
  });
}
