// ct_TextStream: texts read and written character by character, by
// delimited pieces, as strings and as numbers, in a file (ct_FileStream) or
// in memory (ct_StrStream).
//
// Common meaning: a delimited read stores the characters before the
// delimiter, consumes the delimiter without storing it and sets DelimFound();
// it also ends at the end of the stream or at its length limit, with
// DelimFound() 0. Every Write with an end character writes it after the text
// when it is not 0. Reading at the end is no error: characters read as 0.
#pragma once

#include <cstdint>

#include "kelbrin/str.h"
#include "kelbrin/textfile.h"

class ct_TextStream {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  virtual ~ct_TextStream();
  virtual int GetStatus() const = 0;  // 1 while the stream works
  virtual int64_t GetPos() const = 0;
  virtual int64_t GetSize() const = 0;
  virtual int Eos() const = 0;
  virtual int DelimFound() const = 0;
  virtual void Seek(int64_t pos) = 0;
  virtual void SeekRel(int64_t delta) = 0;
  virtual void SeekEos() = 0;
  virtual char Look() = 0;  // 0 at the end
  virtual void Skip(const char* set) = 0;
  virtual void Read(char& c) = 0;  // 0 at the end, the position stays
  virtual void Write(const char c) = 0;
  virtual void Read(unsigned char& c) = 0;
  virtual void Write(const unsigned char c) = 0;
  // len is the size of buf: at most len - 1 characters.
  virtual void Read(char* buf, int32_t len, char delim) = 0;
  virtual void Write(const char* s, char end) = 0;
  virtual void Write(const char* s, unsigned n, char end) = 0;
  virtual void Read(Text& s, int32_t max, char delim) = 0;
  virtual void Write(const Text& s, char end) = 0;
  virtual void Write(const Text& s, unsigned n, char end) = 0;
  virtual void Write(const int32_t v) = 0;  // decimal
};

// A stream over its text file: CRs dropped when reading, LF written as
// CR LF, NUL bytes fail; failures show as GetStatus() 0, and operations on a
// failed or closed file are the file's internal errors. The caller names and
// opens co_File through the file's own operations.
class ct_FileStream : public ct_TextStream {
 public:
  ct_FileStream() = default;
  ~ct_FileStream() override;

  int GetStatus() const override;
  int64_t GetPos() const override;
  int64_t GetSize() const override;
  int Eos() const override;
  int DelimFound() const override;
  void Seek(int64_t pos) override;
  void SeekRel(int64_t delta) override;
  void SeekEos() override;
  char Look() override;
  void Skip(const char* set) override;
  void Read(char& c) override;
  void Write(const char c) override;
  void Read(unsigned char& c) override;
  void Write(const unsigned char c) override;
  void Read(char* buf, int32_t len, char delim) override;
  void Write(const char* s, char end) override;
  void Write(const char* s, unsigned n, char end) override;
  void Read(Text& s, int32_t max, char delim) override;
  void Write(const Text& s, char end) override;
  void Write(const Text& s, unsigned n, char end) override;
  void Write(const int32_t v) override;

  ct_TextFile co_File;
};
