// ct_BStream: bytes and NUL-terminated strings read and written at a
// position in a growable block that a derived class provides. The position
// is 16 bits wide, so the block holds at most 65,535 bytes.
#pragma once

#include <cstdint>

class ct_BStream {
 public:
  virtual ~ct_BStream();

  unsigned GetPos() const { return us_Pos; }
  void Seek(unsigned pos);
  void Clear();  // size and position 0
  void Read(void* dest, unsigned n);
  void Write(const void* src, unsigned n);  // grows the block as needed
  void Read(char* s);                       // the string at the position, NUL included
  void Write(const char* s);                // s with its NUL

 protected:
  // The block of the derived class.
  virtual unsigned GetBlockSize() const = 0;
  virtual void SetBlockSize(unsigned size) = 0;
  virtual void* GetBlock() = 0;

 private:
  uint16_t us_Pos = 0;
};
