/*
 * Keeps one position in the owned text, shared by reads and writes, so a read after a write goes
 * on behind what was written. Delimited reads take their length from TakeDelimited, which moves
 * the position and records whether the delimiter was met. Writes check their input first and then
 * pass through Overwrite, which replaces or extends the text and moves on.
 */
#include "kelbrin/strstream.h"

#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"

ct_StrStream::~ct_StrStream() = default;

void ct_StrStream::Seek(int64_t pos) {
  KB_REQUIRE(pos >= 0 && pos <= co_Text.GetLen(), kb::mod::SStream, 87);
  us_Pos = static_cast<uint16_t>(pos);
}

void ct_StrStream::SeekRel(int64_t delta) {
  int64_t pos = 0;
  // The sum is tested for overflow before its range, so an extreme delta is refused instead of
  // wrapping to a valid position.
  KB_REQUIRE(!__builtin_add_overflow(int64_t{us_Pos}, delta, &pos) && pos >= 0 && pos <= co_Text.GetLen(),
             kb::mod::SStream, 97);
  us_Pos = static_cast<uint16_t>(pos);
}

void ct_StrStream::SeekEos() { Seek(co_Text.GetLen()); }

char ct_StrStream::Look() { return us_Pos < co_Text.GetLen() ? co_Text.GetStr()[us_Pos] : '\0'; }

// A null set holds no characters.
void ct_StrStream::Skip(const char* set) {
  if (set == nullptr) return;
  // The length test must come first: strchr also finds the NUL that ends set, so the end of the
  // text would otherwise count as a member.
  const char* text = co_Text.GetStr();
  while (us_Pos < co_Text.GetLen() && std::strchr(set, text[us_Pos]) != nullptr) ++us_Pos;
}

void ct_StrStream::Read(char& c) {
  if (us_Pos < co_Text.GetLen())
    c = co_Text.GetStr()[us_Pos++];
  else
    c = '\0';
}

void ct_StrStream::Read(unsigned char& c) {
  char b = '\0';
  Read(b);
  c = static_cast<unsigned char>(b);
}

void ct_StrStream::Write(const char c) {
  KB_REQUIRE(c != '\0', kb::mod::SStream, 155);
  Overwrite(&c, 1);
}

void ct_StrStream::Write(const unsigned char c) {
  KB_REQUIRE(c != 0, kb::mod::SStream, 185);
  const char b = static_cast<char>(c);
  Overwrite(&b, 1);
}

// Only n characters are examined, so a delimiter directly behind them stays unread: with "ab,c"
// and n 2 this returns 2 with s_DelimFound 0, and the next call returns 0 and consumes the comma.
unsigned ct_StrStream::TakeDelimited(unsigned n, char delim) {
  const char* from = co_Text.GetStr() + us_Pos;
  const void* d = std::memchr(from, delim, n);
  s_DelimFound = d != nullptr;
  const unsigned k = d ? static_cast<unsigned>(static_cast<const char*>(d) - from) : n;
  us_Pos = static_cast<uint16_t>(us_Pos + k + (d ? 1 : 0));
  return k;
}

void ct_StrStream::Read(char* buf, int32_t len, char delim) {
  // Cleared here because the early return skips TakeDelimited, which would leave the previous
  // read's result.
  s_DelimFound = 0;
  if (len < 1) return;
  const unsigned rest = co_Text.GetLen() - us_Pos;
  const unsigned n = static_cast<uint32_t>(len - 1) < rest ? static_cast<unsigned>(len - 1) : rest;
  const char* from = co_Text.GetStr() + us_Pos;
  const unsigned k = TakeDelimited(n, delim);
  std::memcpy(buf, from, k);
  buf[k] = '\0';
}

void ct_StrStream::Read(Text& s, int32_t max, char delim) {
  const unsigned rest = co_Text.GetLen() - us_Pos;
  // A negative max counts as 0: s becomes empty and the position stays.
  const unsigned limit = max < 0 ? 0u : static_cast<unsigned>(max);
  const unsigned n = limit < rest ? limit : rest;
  const char* from = co_Text.GetStr() + us_Pos;
  const unsigned k = TakeDelimited(n, delim);
  s.Assign(from, k);
}

void ct_StrStream::Overwrite(const char* p, unsigned n) {
  const unsigned rest = co_Text.GetLen() - us_Pos;
  // At position 4 of "abcdef", writing 3 characters replaces the remaining 2 and leaves length and
  // position at 7.
  co_Text.Repl(us_Pos, n < rest ? n : rest, p, n);
  us_Pos = static_cast<uint16_t>(us_Pos + n);
}

// Through the table, as a derived stream may write characters its own way.
void ct_StrStream::WriteEnd(char end) {
  if (end != '\0') Write(end);
}

void ct_StrStream::Write(const char* s, char end) {
  KB_REQUIRE(s != nullptr, kb::mod::SStream, 256);
  Overwrite(s, static_cast<unsigned>(std::strlen(s)));
  WriteEnd(end);
}

void ct_StrStream::Write(const char* s, unsigned n, char end) {
  // A NUL within the first n characters is refused; s needs no terminator behind them.
  KB_REQUIRE(s != nullptr && strnlen(s, n) == n, kb::mod::SStream, 256);
  Overwrite(s, n);
  WriteEnd(end);
}

void ct_StrStream::Write(const Text& s, char end) {
  Overwrite(s.GetStr(), s.GetLen());
  WriteEnd(end);
}

void ct_StrStream::Write(const Text& s, unsigned n, char end) {
  KB_REQUIRE(n <= s.GetLen(), kb::mod::SStream, 321);
  Overwrite(s.GetStr(), n);
  WriteEnd(end);
}

void ct_StrStream::Write(const int32_t v) {
  const char* digits = ToStr(v);
  Overwrite(digits, static_cast<unsigned>(std::strlen(digits)));
}
