// ct_StrStream: a text stream over a string the stream owns. It cannot fail
// (the status stays 1); misuse is an internal error. Writes overwrite the
// text from the position on and extend it where they reach past its end; a
// line feed is written as it is.
#pragma once

#include <cstdint>

#include "kelbrin/str.h"
#include "kelbrin/textstream.h"

class ct_StrStream : public ct_TextStream {
 public:
  ct_StrStream() = default;
  explicit ct_StrStream(const char* text) : co_Text(text) {}
  explicit ct_StrStream(const Text& text) : co_Text(text) {}
  ~ct_StrStream() override;

  // The text as the writes have left it.
  const Text& GetText() const { return co_Text; }

  int GetStatus() const override { return s_Status; }
  int64_t GetPos() const override { return us_Pos; }
  int64_t GetSize() const override { return co_Text.GetLen(); }
  int Eos() const override { return us_Pos == co_Text.GetLen(); }
  int DelimFound() const override { return s_DelimFound; }
  void Seek(int64_t pos) override;
  void SeekRel(int64_t delta) override;
  void SeekEos() override;
  char Look() override;
  void Skip(const char* set) override;
  void Read(char& c) override;
  void Write(const char c) override;
  void Read(unsigned char& c) override;
  void Write(const unsigned char c) override;
  // len below 1 leaves no room even for the NUL: nothing is stored.
  void Read(char* buf, int32_t len, char delim) override;
  void Write(const char* s, char end) override;
  void Write(const char* s, unsigned n, char end) override;
  void Read(Text& s, int32_t max, char delim) override;
  void Write(const Text& s, char end) override;
  void Write(const Text& s, unsigned n, char end) override;
  void Write(const int32_t v) override;

 private:
  // Up to n characters from the position, cut before the first delim;
  // returns how many and moves past them (and a delimiter found).
  unsigned TakeDelimited(unsigned n, char delim);
  void Overwrite(const char* p, unsigned n);
  void WriteEnd(char end);

  int16_t s_Status = 1;
  int16_t s_DelimFound = 0;
  uint16_t us_Pos = 0;
  Text co_Text;
};
