#include "kelbrin/textfile.h"

#include <algorithm>
#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/textfile_walk.h"

namespace {

constexpr int32_t kPieceBuffer = 1024;  // a string read takes at most 1023 bytes at a time

}  // namespace

ct_TextFile::ct_TextFile() { SetTextModeFlag(1); }

ct_TextFile::ct_TextFile(const char* name) : ct_BinFile(name, 1) {}

void ct_TextFile::SkipReturns() {
  if (!IsTextMode()) return;
  while (!Eof() && GetNextChar() == '\r') {
    Seek(GetPos() + 1);
    if (GetStatus() != 1) return;
  }
}

char ct_TextFile::Look() {
  SkipReturns();
  if (GetStatus() != 1 || Eof()) return '\0';
  return GetNextChar();
}

// Moves past carriage returns in text mode as every read does, so a set of
// blanks and line feeds skips whole line ends.
void ct_TextFile::Skip(const char* set) {
  KB_REQUIRE(set != nullptr && set[0] != '\0', kb::mod::TextFile, 58);
  for (;;) {
    const char c = Look();
    if (GetStatus() != 1 || Eof() || std::strchr(set, c) == nullptr) return;
    Seek(GetPos() + 1);
  }
}

void ct_TextFile::Read(char& c) {
  SkipReturns();
  if (GetStatus() != 1 || Eof()) {
    c = '\0';
    return;
  }
  Get(c);
}

void ct_TextFile::Read(unsigned char& c) {
  char b = '\0';
  Read(b);
  c = static_cast<unsigned char>(b);
}

void ct_TextFile::Write(const char c) {
  if (IsTextMode() && c == '\n') {
    Put('\r');
    if (GetStatus() != 1) return;
  }
  Put(c);
}

void ct_TextFile::Write(const unsigned char c) { Write(static_cast<char>(c)); }

void ct_TextFile::Read(char* buf, int32_t len, char delim, int countAll) {
  (void)ReadDelimited(buf, len, delim, countAll);
}

// Text mode: one pass over each window copies the runs between carriage
// returns and stops at the delimiter, a carriage return that len no longer
// allows, or the first byte beyond what len allows. Binary mode copies up to
// the delimiter.
int32_t ct_TextFile::ReadDelimited(char* buf, int32_t len, char delim, int countAll) {
  KB_REQUIRE(GetStatus() == 1 && IsOpen() && len > 0 && buf != nullptr, kb::mod::TextFile, 138);
  s_DelimFound = 0;
  // countAll: len counts the file bytes taken; else the characters stored.
  int32_t room = countAll ? len : len - 1;
  char* out = buf;
  // The status goes first: a window that failed to load leaves no position.
  while (GetStatus() == 1 && room > 0 && GetPos() < GetSize()) {
    const char* p = WindowAtPos();
    const size_t avail = static_cast<size_t>(WindowRest());
    size_t taken = 0;
    bool atDelim = false;
    bool full = false;
    if (IsTextMode()) {
      size_t stored = 0;
      const kb::textwalk::Step step = kb::textwalk::Walk(p, avail, room, countAll != 0, delim, out, stored);
      KB_REQUIRE(room >= 0, kb::mod::TextFile, 206);
      out += stored;
      taken = step.u_Taken;
      atDelim = step.b_AtDelim;
      full = step.b_Full;
    } else {
      const void* d = std::memchr(p, delim, avail);
      const size_t piece = d ? static_cast<size_t>(static_cast<const char*>(d) - p) : avail;
      taken = std::min(piece, static_cast<size_t>(room));
      std::memcpy(out, p, taken);
      out += taken;
      room -= static_cast<int32_t>(taken);
      atDelim = taken == piece && d != nullptr;
      full = taken < piece;
    }
    // A delimiter lies inside the window: the position moves past it at once.
    if (atDelim) {
      s_DelimFound = 1;
      Seek(GetPos() + static_cast<int64_t>(taken) + 1);
      break;
    }
    Seek(GetPos() + static_cast<int64_t>(taken));
    if (full) break;
  }
  *out = '\0';
  return static_cast<int32_t>(out - buf);
}

// In text mode no loaded window holds a NUL, so the runs between carriage
// returns go from the window straight into the string, and the pieces of
// 1023 bytes that the read is defined by leave the same string, position
// and flag as one read counting max down: a piece ends only where the next
// one goes on.
void ct_TextFile::Read(Text& s, int32_t max, char delim) {
  if (IsTextMode()) {
    ReadTextInto(s, max, delim);
    return;
  }
  char piece[kPieceBuffer];
  bool first = true;
  for (;;) {
    const int64_t before = GetStatus() == 1 ? GetPos() : 0;
    int32_t n = ReadDelimited(piece, max < kPieceBuffer - 1 ? max : kPieceBuffer - 1, delim, 1);
    if (GetStatus() == 1) max -= static_cast<int32_t>(GetPos() - before);
    // A NUL read in binary mode ends what a string can hold.
    if (!IsTextMode()) n = static_cast<int32_t>(strnlen(piece, static_cast<size_t>(n)));
    if (first)
      s.Assign(piece, static_cast<unsigned>(n));
    else
      s.Append(piece, static_cast<unsigned>(n));
    first = false;
    if (GetStatus() != 1 || s_DelimFound) break;
    if (Eof() || max <= 0) break;
  }
  KB_REQUIRE(max >= -1, kb::mod::TextFile, 316);
}

namespace {

// Hands a string read's runs to the string with as few resizes as it can:
// every resize reallocates the string's exact buffer, which is what a read
// of many short lines costs most. A run waits in the window until the next
// run, the end of the read or the move to another window, so a line that is
// one run of the window goes in with one resize and one copy; empty runs
// cost nothing.
class RunGatherer final : public kb::textwalk::RunSink {
 public:
  explicit RunGatherer(ct_TextFile::Text& s) : r_Str(s) {}
  RunGatherer(const RunGatherer&) = delete;
  RunGatherer& operator=(const RunGatherer&) = delete;

  // The walk hands only runs that are not empty.
  void Take(const char* p, size_t n) override {
    Spill();
    pc_Pending = p;
    u_PendingLen = n;
  }
  // Before the window moves: a run still pointing into it goes in.
  void Spill() {
    if (pc_Pending == nullptr) return;
    Commit(pc_Pending, u_PendingLen);
    pc_Pending = nullptr;
  }
  // The string gets what is left; a read that took nothing leaves it empty.
  void Finish() {
    Spill();
    if (!b_Committed) Commit(nullptr, 0);
  }

 private:
  // The first commit replaces the old content in one resize.
  void Commit(const char* p, size_t n) {
    const unsigned len = b_Committed ? r_Str.GetLen() : 0u;
    // A string that would grow too long fails the check of Append.
    if (len + n > ct_TextFile::Text::kMaxLen) r_Str.Append(p, static_cast<unsigned>(n));
    r_Str.Repl(len, b_Committed ? 0u : r_Str.GetLen(), nullptr, static_cast<unsigned>(n));
    b_Committed = true;
    if (n != 0) std::memcpy(r_Str.GetBuf() + len, p, n);
  }

  ct_TextFile::Text& r_Str;
  const char* pc_Pending = nullptr;  // a run in the window, not yet in the string
  size_t u_PendingLen = 0;
  bool b_Committed = false;  // the string holds the read's first bytes
};

}  // namespace

void ct_TextFile::ReadTextInto(Text& s, int32_t max, char delim) {
  KB_REQUIRE(GetStatus() == 1 && IsOpen() && max > 0, kb::mod::TextFile, 138);
  s_DelimFound = 0;
  int32_t room = max;  // file bytes still to take, carriage returns counted
  RunGatherer line(s);
  while (GetStatus() == 1 && room > 0 && GetPos() < GetSize()) {
    const char* p = WindowAtPos();
    const size_t avail = static_cast<size_t>(WindowRest());
    const kb::textwalk::Step step = kb::textwalk::Walk(p, avail, room, true, delim, line);
    const size_t taken = step.u_Taken;
    if (step.b_AtDelim) {
      // The string takes its bytes before the move past the delimiter can
      // load the next window.
      line.Finish();
      s_DelimFound = 1;
      --room;
      Seek(GetPos() + static_cast<int64_t>(taken) + 1);
      break;
    }
    if (taken == avail) line.Spill();  // the next window replaces this one
    Seek(GetPos() + static_cast<int64_t>(taken));
    if (step.b_Full) break;
  }
  line.Finish();
  KB_REQUIRE(room >= -1, kb::mod::TextFile, 316);
}

void ct_TextFile::WriteText(const char* s, size_t n) {
  if (!IsTextMode()) {
    Put(s, static_cast<int64_t>(n));
    return;
  }
  static constexpr char kLineEnd[2] = {'\r', '\n'};
  // Runs up to each line feed; the first Put checks the file even for n 0.
  for (;;) {
    const void* lf = n > 0 ? std::memchr(s, '\n', n) : nullptr;
    const size_t run = lf ? static_cast<size_t>(static_cast<const char*>(lf) - s) : n;
    Put(s, static_cast<int64_t>(run));
    if (GetStatus() != 1 || lf == nullptr) return;
    Put(kLineEnd, 2);
    if (GetStatus() != 1) return;
    s += run + 1;
    n -= run + 1;
    if (n == 0) return;
  }
}

void ct_TextFile::Write(const char* s, char end) {
  KB_REQUIRE(s != nullptr, kb::mod::TextFile, 264);
  Write(s, static_cast<unsigned>(std::strlen(s)), end);
}

void ct_TextFile::Write(const char* s, unsigned n, char end) {
  KB_REQUIRE(s != nullptr && strnlen(s, n) == n, kb::mod::TextFile, 264);
  WriteText(s, n);
  if (end != '\0' && GetStatus() == 1) Write(end);
}

void ct_TextFile::Write(const Text& s, char end) {
  WriteText(s.GetStr(), s.GetLen());
  if (end != '\0' && GetStatus() == 1) Write(end);
}

void ct_TextFile::Write(const Text& s, unsigned n, char end) {
  KB_REQUIRE(n <= s.GetLen(), kb::mod::TextFile, 344);
  WriteText(s.GetStr(), n);
  if (end != '\0' && GetStatus() == 1) Write(end);
}

void ct_TextFile::Write(const int32_t v) { Write(ToStr(v), '\0'); }
