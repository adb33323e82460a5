// gStr: the one string type of the system. A NUL-terminated byte string in
// the code page of its text, its size (length + 1) kept beside it, in a
// buffer of exactly that size: no spare capacity, every change reallocates
// to the new exact size. No character of a string is ever NUL; every change
// checks that as its last step. A bad argument is an internal error, never a
// returned error.
//
// The small members below run inline in the caller; the others are defined
// in str_edit.h, str_shape.h and str_query.h and instantiated once, for
// gStr<Bn_Bl, unsigned>, in the library.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "kelbrin/assert.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/modules.h"

template <class P, class S>
class gStr {
 public:
  // The size field is at most 16 bits wide: a string holds at most 65,534
  // characters whatever the width of S, which is the type of positions and
  // counts in the interface.
  using SizeField = std::conditional_t<(sizeof(S) > sizeof(uint16_t)), uint16_t, S>;
  static constexpr uint32_t kMaxSize = std::numeric_limits<SizeField>::max();
  static constexpr uint32_t kMaxLen = kMaxSize - 1;

  gStr() {
    Resize(1);
    pc_Data[0] = '\0';
  }
  gStr(const gStr& other) {
    Resize(other.us_Size);
    std::memcpy(pc_Data, other.pc_Data, us_Size);
  }
  // The source is left the empty string.
  gStr(gStr&& other) noexcept : us_Size(other.us_Size), pc_Data(other.pc_Data) {
    other.pc_Data = nullptr;
    other.us_Size = 0;
    other.Resize(1);
    other.pc_Data[0] = '\0';
  }
  gStr(const char* p) {
    KB_REQUIRE(p != nullptr, kb::mod::StrH, 56);
    const size_t n = std::strlen(p);
    KB_REQUIRE(n <= kMaxLen, kb::mod::StrH, 56);
    AssignBytes(p, static_cast<uint32_t>(n));
  }
  gStr(const char* p, S n) {
    KB_REQUIRE(p != nullptr && n <= kMaxLen, kb::mod::StrH, 59);
    AssignBytes(p, n);
  }
  // n characters of other from pos; n is cut to what is there.
  gStr(const gStr& other, S pos, S n) {
    KB_REQUIRE(pos <= other.GetLen(), kb::mod::StrH, 65);
    const uint32_t rest = other.GetLen() - pos;
    AssignBytes(other.pc_Data + pos, n < rest ? n : rest);
  }
  // The first n characters of other, which must not be empty.
  gStr(const gStr& other, S n) {
    KB_REQUIRE(other.GetLen() != 0, kb::mod::StrH, 179);
    AssignBytes(other.pc_Data, n < other.GetLen() ? n : other.GetLen());
  }
  ~gStr() { P::Free(pc_Data); }

  gStr& operator=(const gStr& other) {
    Assign(other);
    return *this;
  }
  // The source is left the empty string.
  gStr& operator=(gStr&& other) noexcept {
    if (this != &other) {
      std::swap(us_Size, other.us_Size);
      std::swap(pc_Data, other.pc_Data);
      other.Resize(1);
      other.pc_Data[0] = '\0';
    }
    return *this;
  }

  unsigned GetLen() const { return us_Size - 1u; }
  unsigned GetSize() const { return us_Size; }
  const char* GetStr() const { return pc_Data; }
  // Writable characters, for a caller that fills the bytes Ins or Repl left
  // open. Writing a NUL breaks the string.
  char* GetBuf() { return pc_Data; }

  char operator[](S i) const {
    KB_REQUIRE(i < GetLen(), kb::mod::StrH, 148);
    return pc_Data[i];
  }
  char& operator[](S i) {
    KB_REQUIRE(i < GetLen(), kb::mod::StrH, 148);
    return pc_Data[i];
  }

  // Ends the string at pos.
  void Cut(S pos) {
    KB_REQUIRE(pos <= GetLen(), kb::mod::StrH, 222);
    pc_Data[pos] = '\0';
    Resize(pos + 1u);
  }

  // Insertion forms in front of Ins.
  void Insert(S pos, char c) {
    KB_REQUIRE(pos <= GetLen() && c != '\0', kb::mod::StrH, 239);
    Ins(pos, &c, 1);
  }
  void Insert(S pos, const char* p) {
    KB_REQUIRE(pos <= GetLen() && p != nullptr, kb::mod::StrH, 258);
    Ins(pos, p, static_cast<S>(std::strlen(p)));
  }
  void Insert(S pos, const char* p, S n) {
    KB_REQUIRE(pos <= GetLen() && p != nullptr && strnlen(p, n) == n, kb::mod::StrH, 277);
    Ins(pos, p, n);
  }

  // Replacement forms in front of Repl: n characters at pos become m copies
  // of c, the text p, its first m characters, or the other string.
  void Replace(S pos, S n, char c, S m) {
    KB_REQUIRE(pos <= GetLen(), kb::mod::StrH, 313);
    Repl(pos, n, nullptr, m);
    std::memset(pc_Data + pos, c, m);
  }
  void Replace(S pos, S n, const char* p) {
    KB_REQUIRE(pos <= GetLen() && p != nullptr, kb::mod::StrH, 335);
    Repl(pos, n, p, static_cast<S>(std::strlen(p)));
  }
  void Replace(S pos, S n, const char* p, S m) {
    KB_REQUIRE(pos <= GetLen() && p != nullptr && strnlen(p, m) == m, kb::mod::StrH, 357);
    Repl(pos, n, p, m);
  }
  void Replace(S pos, S n, const gStr& other) {
    KB_REQUIRE(pos <= GetLen(), kb::mod::StrH, 375);
    Repl(pos, n, other.pc_Data, other.GetLen());
  }

  // --- Members of the library ----------------------------------------------

  void Assign(const gStr& other);
  void Assign(const char* p);
  void Assign(const char* p, S n);  // exactly n bytes; a NUL among them is an error
  void Assign(char c);
  void Assign(int32_t v);  // decimal text

  // Appending the string's own buffer (or the string itself) doubles it.
  void Append(const gStr& other);
  void Append(const char* p);
  void Append(const char* p, S n);
  void Append(char c);
  void Append(int32_t v);

  // Opens n bytes at pos and copies p into them; with a null p the caller
  // fills them.
  void Ins(S pos, const char* p, S n);
  // n characters at pos become m characters from p; with a null p (or m 0)
  // the m bytes are left for the caller.
  void Repl(S pos, S n, const char* p, S m);
  void Delete(S pos, S n);  // a count past the end cuts at pos
  void Set(S pos, char c, S n);  // n bytes from pos become c, growing as needed

  void Trunc(const char* set);  // trailing, then leading characters of set
  void TruncLeft(const char* set);
  void TruncRight(const char* set);
  S CountLeft(const char* set) const;
  S CountRight(const char* set) const;

  void GrowRight(S len, char c);
  void GrowLeft(S len, char c);
  void Grow(S len, char c);  // centred; the right side takes the odd character
  void ExpandTab(S width);   // columns are byte offsets in the whole string

  // csens 1 compares bytes exactly (differences of unsigned bytes), 0 through
  // the base case table (-1, 0, 1).
  int CompTo(const gStr& other, int csens) const;
  int CompTo(const char* p, int csens) const;
  int CompTo(const char* p, S n, int csens) const;
  int CompTo(char c, int csens) const;
  // Prefix tests at pos: 0 when the string continues there with the text.
  int CompSub(S pos, const gStr& other, int csens) const;
  int CompSub(S pos, const char* p, int csens) const;
  int CompSub(S pos, const char* p, S n, int csens) const;
  int CompSub(S pos, char c, int csens) const;
  int CompNum(int32_t v) const;  // the string's number against v: -1, 0, 1

  // Offsets from the beginning of the string, -1 when not found. Last looks
  // only at the part from pos to the end.
  int First(char c, S pos, int csens) const;
  int First(const char* p, S pos, int csens) const;
  int First(const gStr& other, S pos, int csens) const;
  int Last(char c, S pos, int csens) const;
  int Last(const char* p, S pos, int csens) const;
  int Last(const gStr& other, S pos, int csens) const;

  int16_t GetHash() const;

 private:
  void Resize(uint32_t size) {
    pc_Data = static_cast<char*>(P::Realloc(pc_Data, static_cast<SizeField>(size)));
    us_Size = static_cast<SizeField>(size);
  }
  // The invariant: exactly size - 1 characters before the first NUL.
  bool Holds() const { return std::strlen(pc_Data) + 1 == us_Size; }
  bool PointsInside(const char* p) const;
  // Replaces the content by n bytes from p (which may point into the buffer).
  void AssignBytes(const char* p, uint32_t n);
  void AppendBytes(const char* p, uint32_t n);

  SizeField us_Size = 0;
  char* pc_Data = nullptr;
};

extern template class gStr<Bn_Bl, unsigned>;

// Builds and drops one empty string; it exists so that the string instance
// is generated in the library.
void StringDummy();

// A string owns its buffer through a plain pointer, so the collections may
// move it as raw bytes.
#include "coll/rules.h"
template <class P, class S>
struct kb::is_relocatable<gStr<P, S>> : std::true_type {};
