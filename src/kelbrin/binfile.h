// ct_BinFile: a named host file read and written through one buffer window
// that always starts at a multiple of the buffer size. Position and size live
// in the object; reads, writes, seeks and size changes work on the window,
// which is written back when it moves or the file is closed.
//
// Every operation records its success in the status (1 ok, 0 failed). After
// a failure every operation that needs status 1 is an internal error, so a
// caller tests the status after each step that can fail and ends with
// ClearError(). Misuse (a closed file, a position outside the file) is an
// internal error too.
//
// Sharing: a read/write or new file holds an advisory write lock on the whole
// file for as long as it is open, so a second writer of the same file fails
// to open it (status 0) as it would on a sharing violation. Read-only opens
// take no lock and are refused nothing.
#pragma once

#include <cstdint>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

class ct_TimeDate;

// Open mode: 0 read/write, any other value read-only.
using fomode = int;

class ct_BinFile {
 public:
  // Size of the window of objects built from now on; a power of two.
  static uint16_t u_BufferSize;
  static unsigned GetBufferSize() { return u_BufferSize; }
  static void SetBufferSize(unsigned size);

  // Closed, no name, status 0.
  ct_BinFile();
  // Closed with the name, then OpenCond(): opened when the file exists,
  // created otherwise.
  ct_BinFile(const char* name, int textMode);
  // An open file is closed (its window written back when the status is 1).
  ~ct_BinFile();
  ct_BinFile(const ct_BinFile&) = delete;
  ct_BinFile& operator=(const ct_BinFile&) = delete;

  void Assign(const char* name);

  void Open(fomode mode);
  void OpenNew();  // creates or empties the file, read/write
  void OpenCond();
  void Close();
  void ClearError();  // closes whatever the status; status 0; never asserts

  int GetStatus() const { return s_Status; }
  int IsOpen() const { return i_Handle >= 0; }
  // The host error number of the last failed file call of the program.
  static int GetErrNo();

  int64_t GetPos() const {
    KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 173);
    return i_Pos;
  }
  int64_t GetSize() const {
    KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 180);
    return i_Size;
  }
  int Eof() const {
    KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 211);
    return i_Pos == i_Size;
  }
  void GetTime(ct_TimeDate& td);
  int SetTime(const ct_TimeDate& td);

  // On the closed, named file.
  int Exist() const;
  int IsReadOnly() const;
  int SetWrite();
  int SetReadOnly();
  int Rename(const char* newName);  // never replaces an existing file
  int Erase();                      // refused for a read-only file

  // Moving inside the window costs nothing; another window is loaded (and
  // the old one written back when it changed).
  void Seek(int64_t pos) {
    KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 249);
    KB_REQUIRE(pos >= 0 && pos <= i_Size, kb::mod::BinFile, 250);
    i_Pos = pos;
    const int64_t window = pos & ~static_cast<int64_t>(u_Capacity - 1);
    if (window != i_Window) LoadWindow(window);
  }
  void ChangeSize(int64_t size);
  void Flush();

  char GetNextChar() const {
    KB_REQUIRE(s_Status == 1 && IsOpen() && i_Pos < i_Size, kb::mod::BinFile, 350);
    return pc_Window[i_Pos - i_Window];
  }
  void Get(char& c);
  void Get(unsigned char& c);
  void Put(const char c);
  void Put(const unsigned char c);
  void Get(void* dest, int64_t n);
  void Put(const void* src, int64_t n);

  // Up to n bytes of the file from offset on, read straight from the host
  // file in one piece whatever the window: for readers that take a whole
  // file in large reads. Position, window and status stay as they are and
  // no byte is checked; the count read, -1 when the file is not open with
  // status 1, has bytes not written back, or the read failed.
  int64_t ReadAhead(int64_t offset, void* dest, int64_t n) const;

 protected:
  int IsTextMode() const { return s_TextMode; }
  void SetTextModeFlag(int on) { s_TextMode = on ? 1 : 0; }
  // The window for readers that scan it in place: the bytes from the
  // position to the end of the window, cut at the end of the file.
  const char* WindowAtPos() const { return pc_Window + (i_Pos - i_Window); }
  int64_t WindowRest() const {
    const int64_t end = i_Window + u_Capacity;
    return (end < i_Size ? end : i_Size) - i_Pos;
  }

 private:
  static constexpr int64_t kAheadBytes = 32768;
  bool AllocBuffer();  // false when there is no memory for the window
  // Fills the window from the bytes read ahead, reading them first when
  // they do not hold it; false when the window is to be read on its own.
  bool WindowFromAhead(int64_t window, size_t n);
  void LoadWindow(int64_t window);
  // Makes fd the open file of `size` bytes, at position 0; when opened is
  // false, closes fd (if any) and keeps the error number instead.
  void TakeHandle(int fd, bool opened, int64_t size);

  char* pc_Buffer = nullptr;
  // Where the loaded window's bytes lie: the buffer, or its place among the
  // bytes read ahead, which then hold the window's changes too.
  char* pc_Window = nullptr;
  uint32_t u_Capacity = 0;  // the size the buffer was made with
  std::string co_Name;
  int i_Handle = -1;
  int16_t s_Status = 0;
  int16_t s_Dirty = 0;
  int16_t s_TextMode = 0;
  int64_t i_Size = 0;
  int64_t i_Window = -1;
  int64_t i_Pos = 0;
  // The bytes read ahead: kAheadBytes from i_AheadStart (-1: none).
  char* pc_Ahead = nullptr;
  int64_t i_AheadStart = -1;
  int64_t i_AheadLen = 0;
};
