/*
 * Hands each stream call on to co_File, which holds the position, the status and the delimiter
 * flag, so the stream keeps no state beside the file.
 */
#include "kelbrin/textstream.h"

ct_TextStream::~ct_TextStream() = default;

ct_FileStream::~ct_FileStream() = default;

int ct_FileStream::GetStatus() const { return co_File.GetStatus(); }
int64_t ct_FileStream::GetPos() const { return co_File.GetPos(); }
int64_t ct_FileStream::GetSize() const { return co_File.GetSize(); }
int ct_FileStream::Eos() const { return co_File.Eof(); }
int ct_FileStream::DelimFound() const { return co_File.DelimFound(); }
void ct_FileStream::Seek(int64_t pos) { co_File.Seek(pos); }

// From position 10 a delta of -4 seeks to 6. A delta of -11 passes -1 on, the same target an
// overflow gets, so judging a position outside the file is left to the file's Seek.
void ct_FileStream::SeekRel(int64_t delta) {
  int64_t pos = 0;
  // An overflowing target is as far outside the file as it gets.
  if (__builtin_add_overflow(co_File.GetPos(), delta, &pos)) pos = -1;
  co_File.Seek(pos);
}

void ct_FileStream::SeekEos() { co_File.Seek(co_File.GetSize()); }
char ct_FileStream::Look() { return co_File.Look(); }
void ct_FileStream::Skip(const char* set) { co_File.Skip(set); }
void ct_FileStream::Read(char& c) { co_File.Read(c); }
void ct_FileStream::Write(const char c) { co_File.Write(c); }
void ct_FileStream::Read(unsigned char& c) { co_File.Read(c); }
void ct_FileStream::Write(const unsigned char c) { co_File.Write(c); }
// The 0 makes len the size of buf: with len 10 at most 9 characters and the NUL are stored, and
// dropped carriage returns use up none of it. The string read's max does count them.
void ct_FileStream::Read(char* buf, int32_t len, char delim) { co_File.Read(buf, len, delim, 0); }
void ct_FileStream::Write(const char* s, char end) { co_File.Write(s, end); }
void ct_FileStream::Write(const char* s, unsigned n, char end) { co_File.Write(s, n, end); }
void ct_FileStream::Read(Text& s, int32_t max, char delim) { co_File.Read(s, max, delim); }
void ct_FileStream::Write(const Text& s, char end) { co_File.Write(s, end); }
void ct_FileStream::Write(const Text& s, unsigned n, char end) { co_File.Write(s, n, end); }
void ct_FileStream::Write(const int32_t v) { co_File.Write(v); }
