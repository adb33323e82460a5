// ct_TextFile: a ct_BinFile with the system's text conventions, on while the
// text mode is set (from construction): carriage returns are dropped when
// reading, a line feed is written as carriage return and line feed, and a
// NUL byte in the file fails the read (status 0). Delimited reads fill
// buffers and strings and consume the delimiter without storing it.
//
// Operations made of several steps stop at the first failing step and
// return with status 0.
#pragma once

#include <cstdint>

#include "kelbrin/binfile.h"
#include "kelbrin/str.h"

class ct_TextFile : public ct_BinFile {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  ct_TextFile();
  explicit ct_TextFile(const char* name);

  void SetTextMode(int on) { SetTextModeFlag(on); }
  // 1 when the last delimited read stopped at its delimiter.
  int DelimFound() const { return s_DelimFound; }

  // The next byte without consuming it, 0 at the end.
  char Look();
  // Moves over every following byte that occurs in set.
  void Skip(const char* set);
  // The next byte, 0 at the end (the position stays there).
  void Read(char& c);
  void Read(unsigned char& c);
  void Write(const char c);
  void Write(const unsigned char c);

  // Reads up to delim, the end of the file or the limit, and ends buf with
  // NUL. countAll != 0: at most len bytes of the file are taken (carriage
  // returns included) and buf holds len + 1 bytes; countAll == 0: buf holds
  // len bytes, so at most len - 1 characters are stored. In text mode the
  // bytes of buf behind the NUL may change too, never beyond what len allows.
  void Read(char* buf, int32_t len, char delim, int countAll);
  // Reads up to delim into s, taking at most max bytes of the file, in
  // pieces of at most 1023 bytes.
  void Read(Text& s, int32_t max, char delim);

  // Writes the text, then end when it is not 0.
  void Write(const char* s, char end);
  void Write(const char* s, unsigned n, char end);
  void Write(const Text& s, char end);
  void Write(const Text& s, unsigned n, char end);
  void Write(const int32_t v);  // decimal

 private:
  void SkipReturns();
  // The delimited read; returns the number of characters stored.
  int32_t ReadDelimited(char* buf, int32_t len, char delim, int countAll);
  // The string read in text mode.
  void ReadTextInto(Text& s, int32_t max, char delim);
  // Writes n bytes, each line feed in text mode as CR LF.
  void WriteText(const char* s, size_t n);

  int16_t s_DelimFound = 0;
};
